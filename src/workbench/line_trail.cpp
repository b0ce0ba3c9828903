/*
 * Keeps visits in time order in a deque: expiry pops from the front, and Lines walks from the
 * back.
 */
#include "workbench/line_trail.h"

#include <algorithm>

namespace ktr {

void LineTrail::Visit(int line, std::int64_t nowUs) { visits_.push_back({line, nowUs}); }

std::vector<int> LineTrail::Lines(std::int64_t nowUs) {
  while (!visits_.empty() && nowUs - visits_.front().atUs > kWindowUs) visits_.pop_front();
  std::vector<int> out;
  for (auto it = visits_.rbegin(); it != visits_.rend(); ++it)
    if (std::find(out.begin(), out.end(), it->line) == out.end()) out.push_back(it->line);
  return out;
}

}  // namespace ktr
