/*
 * Checks the conversion between UTF-8 and the one-byte Windows-1250 code page in both directions,
 * on Polish text, on all 256 byte values, and on input that has no mapping.
 */
#include "util/cp1250.h"

#include <gtest/gtest.h>

namespace ktr {
namespace {

TEST(Cp1250, PolishLettersRoundTrip) {
  const std::string utf8 = "Zażółć gęślą jaźń ĄĘŚĆŻŹŁŃÓ";
  const std::string bytes = Utf8ToCp1250(utf8);
  // Each of the 27 characters, the letters with diacritics included, becomes exactly one byte.
  EXPECT_EQ(bytes.size(), 27u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xBF);  // ż
  EXPECT_EQ(Cp1250ToUtf8(bytes), utf8);
}

TEST(Cp1250, EveryByteSurvivesARoundTripAndForeignCharactersAreReplaced) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp1250("a\xE2\x98\x83"
                         "b"),
            "a?b");                        // snowman
  EXPECT_EQ(Utf8ToCp1250("a\xC5"), "a?");  // cut sequence
}

}  // namespace
}  // namespace ktr
