/*
 * Checks StatusHistory and ToneOfStatusText. Add keeps timestamped results oldest first, up to
 * kCapacity; it drops the idle "..." and empty texts and pushes out the oldest entry when full.
 * Each entry carries a tone derived from its text. The parameterised suite checks that tone for
 * Polish and English texts, covering missing replies, range errors, connection loss, recovery and
 * interrupted uploads.
 */
#include "protocol/status_history.h"

#include <gtest/gtest.h>

#include <string>

namespace ktr::test {
namespace {

TEST(StatusHistory, KeepsResultsNewestLastSkipsTheIdleTextAndForgetsTheOldest) {
  StatusHistory h;
  h.Add("10:00:00", "...");
  h.Add("10:00:00", "");
  h.Add("10:00:01", "Ustawienia zapisane w sterowniku");
  h.Add("10:00:02", "Brak odpowiedzi sterownika");
  // The first two texts are skipped, so of four Adds only the last two are kept, the newest last,
  // with its Error tone.
  ASSERT_EQ(h.entries().size(), 2u);
  EXPECT_EQ(h.entries().back(), (StatusEntry{"10:00:02", "Brak odpowiedzi sterownika", StatusTone::Error}));
  // The loop adds kCapacity entries, which pushes out both earlier results. A front of "Wynik 0"
  // and a back of "Wynik 99" mean kCapacity is 100.
  for (int i = 0; i < int(StatusHistory::kCapacity); ++i) h.Add("10:01:00", "Wynik " + std::to_string(i));
  EXPECT_EQ(h.entries().size(), StatusHistory::kCapacity);
  EXPECT_EQ(h.entries().front().text, "Wynik 0");
  EXPECT_EQ(h.entries().back().text, "Wynik 99");
}

struct ToneCase {
  const char* text;
  StatusTone tone;
};

class StatusTones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(StatusTones, ByWhatTheTextSays) { EXPECT_EQ(ToneOfStatusText(GetParam().text), GetParam().tone); }

// Test names are built from the index because the texts contain spaces and punctuation, which
// gtest test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusTones,
    ::testing::Values(
        ToneCase{"Brak odpowiedzi sterownika", StatusTone::Error},
        ToneCase{"No reply from controller", StatusTone::Error},
        ToneCase{"Błąd. Zapis nie może odbywac się częściej niż co 1 sek.", StatusTone::Error},
        ToneCase{"'70000': WORD przyjmuje wartości 0..65535", StatusTone::Error},
        ToneCase{"Wybierz port COM", StatusTone::Warning}, ToneCase{"Rejestr użytkownika zapisany", StatusTone::Good},
        ToneCase{"User register set", StatusTone::Good}, ToneCase{" Test enkodera rozpoczęty", StatusTone::Good},
        ToneCase{"Prędkość absolutna zadana", StatusTone::Good}, ToneCase{"Wyszukiwanie portu", StatusTone::Neutral},
        ToneCase{"Połączenie przerwane o 10:02:03: port /dev/ttyUSB0 zniknął (odłączony kabel lub adapter)",
                 StatusTone::Error},
        ToneCase{"Sterownik nie odpowiada od 10:02:03 (/dev/ttyUSB0 otwarty, brak odpowiedzi)", StatusTone::Error},
        ToneCase{"Controller silent since 10:02:03 (/dev/ttyUSB0 open, no reply)", StatusTone::Error},
        ToneCase{"Połączenie przywrócone o 10:02:09 (/dev/ttyUSB0)", StatusTone::Good},
        ToneCase{"Program wysłany i sprawdzony: 6 rekordów, suma kontrolna 0x1A2B", StatusTone::Good},
        ToneCase{"Przerwano: 3 z 6 rekordów zapisanych; program w sterowniku jest niekompletny.", StatusTone::Warning},
        ToneCase{"Przerwano sprawdzanie po 2 z 6 rekordach; program (6 rekordów) jest zapisany, sterownik "
                 "potwierdził sumę kontrolną.",
                 StatusTone::Warning}),
    [](const ::testing::TestParamInfo<ToneCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace ktr::test
