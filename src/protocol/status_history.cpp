/*
 * Classifies status-line texts into tones and keeps a bounded list of them. ToneOfStatusText
 * matches the text, after trimming leading blanks, against Polish and English phrases in a fixed
 * order: error, then warning, then good. A text matching several groups takes the earliest one.
 * Add stores the text with its tone and drops the oldest entries past kCapacity.
 */
#include "protocol/status_history.h"

#include "util/text_parse.h"

namespace ktr {

namespace {

bool StartsWithAny(std::string_view t, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (t.starts_with(p)) return true;
  return false;
}

bool ContainsAny(std::string_view t, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts)
    if (t.find(p) != std::string_view::npos) return true;
  return false;
}

}  // namespace

StatusTone ToneOfStatusText(std::string_view text) {
  const std::string_view t = TrimLeftBlanks(text);
  // Error also matches words anywhere in the text, so "Value outside range" is Error even without
  // a leading error word.
  if (StartsWithAny(t, {"Błąd", "Error", "Brak", "No reply", "No connection", "Nie ", "Not ", "Failed",
                        "Połączenie przerwane", "Link lost", "Sterownik nie odpowiada", "Controller silent"}) ||
      ContainsAny(t, {"nie jest", "is not", "poza zakresem", "outside", "przyjmuje wartości", "takes values",
                      "nie wybrano", "not chosen", "no register type", "odmowa", "refused"}))
    return StatusTone::Error;
  if (StartsWithAny(t, {"UWAGA", "Uwaga", "Warning", "Wybierz", "Choose", "Przekroczono", "Exceeded", "Przerwano",
                        "Cancelled", "Verification cancelled", "Download cancelled"}))
    return StatusTone::Warning;
  // Good words match anywhere, including as word stems: "zapisan" matches both "zapisany" and
  // "zapisano", and " set" needs a blank before it.
  if (ContainsAny(
          t, {"zapisan", "zadan", "odczytan", "wysłan", "zatrzyman", "zresetowan", "rozpoczęty", "zakończony", " saved",
              " set", " read", " sent", " stopped", " reset", "started", "finished", "przywrócon", "restored"}))
    return StatusTone::Good;
  return StatusTone::Neutral;
}

Rgb ToneColour(StatusTone tone) {
  switch (tone) {
    case StatusTone::Good:
      return Rgb{0, 110, 0};
    case StatusTone::Warning:
      return Rgb{170, 95, 0};
    case StatusTone::Error:
      return Rgb{190, 0, 0};
    case StatusTone::Neutral:
      break;
  }
  // Neutral and any value outside the enum give black.
  return Rgb{0, 0, 0};
}

void StatusHistory::Add(std::string time, std::string text) {
  if (text.empty() || text == "...") return;
  const StatusTone tone = ToneOfStatusText(text);
  // With kCapacity 100, the 101st entry pushes out the oldest one.
  entries_.push_back(StatusEntry{std::move(time), std::move(text), tone});
  while (entries_.size() > kCapacity) entries_.pop_front();
}

}  // namespace ktr
