#pragma once
// The lines a running program executed in the last second, for the editor's
// trail tint: every execution line reported is remembered with its time and
// forgotten one second later.

#include <cstdint>
#include <deque>
#include <vector>

namespace ktr {

class LineTrail {
 public:
  static constexpr std::int64_t kWindowUs = 1'000'000;

  void Visit(int line, std::int64_t nowUs);
  // Lines visited within the window before nowUs, each once, most recent first.
  std::vector<int> Lines(std::int64_t nowUs);
  void Clear() { visits_.clear(); }

 private:
  struct Entry {
    int line;
    std::int64_t atUs;
  };
  std::deque<Entry> visits_;
};

}  // namespace ktr
