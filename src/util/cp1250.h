#pragma once
// Windows-1250, the 8-bit code page of program sources and of names in the
// controller's records.

#include <string>
#include <string_view>

namespace ktr {

char32_t Cp1250ToUnicode(unsigned char byte);
// The byte for a code point, or -1 when the code page has none.
int UnicodeToCp1250(char32_t cp);
std::string Cp1250ToUtf8(std::string_view bytes);
// Characters the code page cannot hold become `replacement`.
std::string Utf8ToCp1250(std::string_view utf8, char replacement = '?');

}  // namespace ktr
