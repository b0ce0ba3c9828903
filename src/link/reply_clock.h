#pragma once
// How long the link waits for a reply before it sends a request again or
// gives it up, learnt from the line. Every exchange is noted: when its
// request went out (and went out again), and the messages of its code that
// came back. The wait follows the longest recent reply time with a margin,
// never shorter than the floor of 100 ms, never longer than the ceiling.
//
// A request sent more than once and answered once is ambiguous: the reply may
// answer any of the transmissions. Replies come back in the order the
// requests were heard, so:
//   - the first reply of an exchange is timed from the latest transmission it
//     can answer, and each further reply of the same code (the answers to the
//     repeats, arriving late) moves that back by one transmission: on a slow
//     line the first reply ends up timed from the first transmission, on a
//     line that loses replies from the repeat that brought it;
//   - a reply is counted for the newest exchange it can belong to: one whose
//     latest transmission left at least three quarters of the shortest recent
//     reply time before it; an older exchange still waiting is the one
//     answered only when the newer one was sent too recently;
//   - once a reply is counted for an exchange, every older exchange is past
//     answering.
// The search's probes are timed from the first probe: the link is not up yet,
// and a first estimate too long costs nothing on a clean line.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace ktr {

class ReplyClock {
 public:
  static constexpr std::int64_t kFloorUs = 100'000;
  static constexpr std::int64_t kCeilingUs = 1'000'000;
  // The wait is the longest recent reply time plus a quarter plus this.
  static constexpr std::int64_t kMarginUs = 20'000;
  static constexpr std::size_t kWindow = 16;

  // A new exchange: its first transmission left at nowUs.
  void Started(std::uint8_t code, std::int64_t nowUs, bool probe = false);
  // The exchange started last went out again.
  void Repeated(std::int64_t nowUs);
  // A message with this code came in whole at nowUs.
  void Received(std::uint8_t code, std::int64_t nowUs);
  // A new line: nothing learnt so far holds.
  void Reset();

  // How long to wait for a reply before a request goes out again.
  std::int64_t WaitUs() const;
  int WaitMs() const { return int((WaitUs() + 999) / 1000); }
  // Reply times learnt so far (the most recent kWindow).
  std::size_t Samples() const { return samples_.size(); }
  std::int64_t LongestUs() const;
  std::int64_t ShortestUs() const;

 private:
  struct Exchange {
    std::uint8_t code = 0;
    std::vector<std::int64_t> sends;
    std::int64_t firstReplyUs = -1;
    std::size_t replies = 0;
    bool probe = false;
  };
  void Sample(std::int64_t us);

  std::deque<Exchange> exchanges_;  // oldest first
  std::vector<std::int64_t> samples_;
  std::size_t next_ = 0;
};

}  // namespace ktr
