#pragma once
// The status line's recent results. The line itself clears after 3 s; the
// history keeps what it said (with the time and a colour by kind) so a
// result that came and went can still be read.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "protocol/rgb.h"

namespace ktr {

enum class StatusTone {
  Neutral,  // a plain result
  Good,     // something done as asked
  Warning,  // done, but with a reservation
  Error,    // not done
};

// The tone of a status text, from how the workbench's texts begin and what
// they say ("Błąd ...", "Brak odpowiedzi ...", "... zapisany").
StatusTone ToneOfStatusText(std::string_view text);
// Text colour of a tone in the history and on the status line.
Rgb ToneColour(StatusTone tone);

struct StatusEntry {
  std::string time;  // "HH:MM:SS"
  std::string text;
  StatusTone tone = StatusTone::Neutral;
  bool operator==(const StatusEntry&) const = default;
};

class StatusHistory {
 public:
  static constexpr std::size_t kCapacity = 100;

  // Adds an entry, newest last; the idle text "..." and empty texts are not
  // results and are not kept.
  void Add(std::string time, std::string text);
  const std::deque<StatusEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::deque<StatusEntry> entries_;
};

}  // namespace ktr
