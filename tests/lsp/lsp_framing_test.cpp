/*
 * Checks LspFrameReader, which takes raw bytes through Feed and hands out whole message bodies
 * through Next, against streams built by FrameLspMessage. Bodies must come out intact however the
 * stream is split, and malformed headers must put the reader into a failed state.
 */
#include "lsp/lsp_framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace ktr {
namespace {

TEST(LspFraming, BodiesComeWholeWhateverTheSplit) {
  // Three frames, where the second frame's headers start with an extra Content-Type line and its
  // body holds a two-byte UTF-8 character, so the length must count bytes.
  const std::string stream = FrameLspMessage(R"({"a":1})") + "Content-Type: application/vscode-jsonrpc\r\n" +
                             FrameLspMessage(R"({"ż":2})").substr(0) + FrameLspMessage("{}");
  // Every split point of the stream, and byte by byte.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    // A fresh reader for each cut, fed in two parts with bodies drained after each part, so a
    // split inside a header or inside the multi-byte character must still yield whole bodies.
    LspFrameReader reader;
    std::vector<std::string> bodies;
    reader.Feed(std::string_view(stream).substr(0, cut));
    while (auto b = reader.Next()) bodies.push_back(*b);
    reader.Feed(std::string_view(stream).substr(cut));
    while (auto b = reader.Next()) bodies.push_back(*b);
    ASSERT_FALSE(reader.failed()) << cut;
    ASSERT_EQ(bodies.size(), 3u) << cut;
    EXPECT_EQ(bodies[0], R"({"a":1})");
    EXPECT_EQ(bodies[1], R"({"ż":2})");
    EXPECT_EQ(bodies[2], "{}");
  }
  LspFrameReader bytewise;
  int count = 0;
  for (char c : stream) {
    bytewise.Feed(std::string_view(&c, 1));
    while (bytewise.Next()) ++count;
  }
  EXPECT_EQ(count, 3);
}

TEST(LspFraming, BadHeadersStopTheReader) {
  // Non-numeric, missing, overlong and negative lengths must each fail the reader without yielding
  // a body.
  for (const char* bad : {"Content-Length: x\r\n\r\n{}", "Content-Type: a\r\n\r\n{}",
                          "Content-Length: 99999999999\r\n\r\n", "Content-Length: -2\r\n\r\n{}"}) {
    LspFrameReader reader;
    reader.Feed(bad);
    EXPECT_FALSE(reader.Next().has_value()) << bad;
    EXPECT_TRUE(reader.failed()) << bad;
  }
  // Header names match whatever their case.
  LspFrameReader lowercase;
  lowercase.Feed("content-length: 2\r\n\r\n{}");
  EXPECT_EQ(lowercase.Next(), "{}");
}

}  // namespace
}  // namespace ktr
