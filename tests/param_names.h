#pragma once
// Readable names for parameterised tests. CTest lists every case by its
// generated name and by what PrintTo prints for its parameter; without both it
// shows "0", "1", ... and the parameter's raw bytes.
//
//   void PrintTo(const MyCase& c, std::ostream* os) { *os << c.name; }
//   INSTANTIATE_TEST_SUITE_P(Table, MyTest, ::testing::Values(...), test::PrintedName());

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ktr::test {

// A test-name fragment of free text: ASCII letters and digits are kept, every
// run of other characters becomes one "_"; at most 48 characters.
inline std::string NameFragment(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += '_';
    gap = false;
    out += c;
    if (out.size() >= 48) break;
  }
  return out;
}

// Name generator: the case's position, then what PrintTo prints for it. The
// position keeps names unique when two cases print alike.
struct PrintedName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    const std::string fragment = NameFragment(::testing::PrintToString(info.param));
    return std::to_string(info.index) + (fragment.empty() ? "" : "_" + fragment);
  }
};

}  // namespace ktr::test
