/*
 * Converts between Windows-1250 bytes and Unicode through the single 128-entry table kHigh, which
 * both directions share: bytes below 0x80 stand for themselves and higher bytes index the table.
 * Cp1250ToUtf8 maps each byte forward and encodes it with appendUtf8. Utf8ToCp1250 decodes each
 * UTF-8 sequence to a code point and then searches the table backwards through UnicodeToCp1250.
 */
#include "util/cp1250.h"

#include <array>

namespace ktr {

namespace {
// Unicode code points of bytes 0x80..0xFF. The five unassigned bytes map to
// the C1 controls of the same value, as Windows does, so every byte survives a
// round trip.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Picks 1 to 4 bytes by the code point's range; e.g. 0x0800 gives 0xE0 0xA0 0x80. Every input from
// this file comes from a byte or the char16_t table, so at most three bytes are written.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}
}  // namespace

// The high half indexes from zero, e.g. byte 0x80 reads kHigh[0].
char32_t Cp1250ToUnicode(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : char32_t(kHigh[byte - 0x80]); }

// A linear scan of the 128 entries that returns the first match; ASCII returns before the scan.
int UnicodeToCp1250(char32_t cp) {
  if (cp < 0x80) return int(cp);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  // Each byte yields one to three UTF-8 bytes, so the input size is a lower bound.
  out.reserve(bytes.size());
  for (unsigned char b : bytes) appendUtf8(out, Cp1250ToUnicode(b));
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    char32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      len = 4;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives one replacement and ends the conversion.
    if (i + len > utf8.size()) {
      out += replacement;
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = utf8[i + k];
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Resumes at the next byte, so the byte that broke the sequence is read again as a possible
    // lead.
    if (!ok) {
      out += replacement;
      ++i;
      continue;
    }
    i += len;
    int b = UnicodeToCp1250(cp);
    // A well-formed code point with no entry in the code page also becomes the replacement.
    out += b < 0 ? replacement : char(b);
  }
  return out;
}

}  // namespace ktr
