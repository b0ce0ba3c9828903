/*
 * Runs the encoder wiring test and words its outcome. JudgeEncoderTest rounds the pulse count and
 * sorts it into one of four kinds. EncoderVerdictView turns each kind into memo lines, a
 * background colour and the mark-field flag. EncoderTest holds the current view, which Show, Start
 * and Finished each replace whole: instructions first, then the running notice, then the verdict.
 */
#include "tools/encoder_test.h"

#include <cstdlib>

#include "link/link_api.h"
#include "protocol/requests_motion.h"

namespace ktr {

EncoderVerdict JudgeEncoderTest(std::int16_t count, std::uint16_t configuredResolution) {
  EncoderVerdict v;
  // The count brought to the nearest multiple of ten, halves upward. Held in
  // 32 bits: counts from 32765 up round past the 16-bit range.
  const std::int32_t a = count;
  // The rounding works as follows. A count of 1003 gives (1008/10)*10 = 1000 lines and 4000 with
  // quadrature. A count of -1003 gives -990, because integer division truncates.
  v.lines = ((a + 5) / 10) * 10;
  v.quadrature = v.lines * 4;
  // The raw count is tested, not the rounded lines. A count of 1 to 4 rounds to 0 lines, yet it is
  // judged against the resolution instead of reported as no signal.
  if (a == 0) {
    v.kind = EncoderVerdict::Kind::NoSignal;
  } else if (a < 0) {
    v.kind = EncoderVerdict::Kind::ChannelsSwapped;
  } else if (std::abs(v.quadrature - std::int32_t(configuredResolution)) > 5) {
    v.kind = EncoderVerdict::Kind::ResolutionMismatch;
  } else {
    v.kind = EncoderVerdict::Kind::Correct;
  }
  return v;
}

EncoderTestView EncoderVerdictView(const EncoderVerdict& verdict) {
  EncoderTestView view;
  const std::string n = std::to_string(verdict.lines);
  const std::string q = std::to_string(verdict.quadrature);
  switch (verdict.kind) {
    case EncoderVerdict::Kind::NoSignal:
      view.lines = {"Brak sygnału z enkodera.", "Sprawdz podłączenie enkodera do sterownika i zasilanie."};
      view.background = colors::kOrange;
      break;
    case EncoderVerdict::Kind::ChannelsSwapped:
      view.lines = {"Błąd podłączenia enkodera", "Zamienione kanały A z B."};
      view.background = colors::kOrange;
      break;
    case EncoderVerdict::Kind::ResolutionMismatch:
      view.lines = {"Enkoder podłaczony poprawnie.",
                    "Rzeczywista rozdzielczosc enkodera: " + n,
                    "Rzeczywista rozdzielczosc z kwadraturą (x4): " + q,
                    " ",
                    "UWAGA: Sprawdz czy poprawnie wprowadzono rozdzielczosc enkodera.",
                    "Dla silnika połączonego bezpośrednio z enkoderem należy wprowadzić: " + q};
      view.background = colors::kOrange;
      // This is the only verdict that asks the drive tab to colour its resolution field.
      view.markResolutionField = true;
      break;
    case EncoderVerdict::Kind::Correct:
      view.lines = {"Enkoder podłaczony poprawnie.", "Rzeczywista rozdzielczosc enkodera: " + n,
                    "Rzeczywista rozdzielczosc z kwadraturą (x4): " + q};
      view.background = colors::kLightGreen;
      break;
  }
  return view;
}

void EncoderTest::Show() {
  view_ = EncoderTestView{};
  view_.lines = {"Funkcja testowania pozwala okreslic poprawnosc podłączenia enkodera",
                 "Enkoder powinien byc sprzegnięty z napędem", " ",
                 "Po wcisnieciu przycisku START napęd powinien wykonać pełny obrót"};
}

void EncoderTest::Start(LinkSender& link) {
  // The request is sent before the view changes, so the memo reads "Test rozpoczęty" only after
  // Send has been called.
  Send(link, BuildEncoderTestStart());
  view_ = EncoderTestView{};
  view_.lines = {"Test rozpoczęty"};
}

// The verdict replaces whatever the memo shows, even if the window was reopened in between.
void EncoderTest::Finished(std::int16_t count, std::uint16_t configuredResolution) {
  view_ = EncoderVerdictView(JudgeEncoderTest(count, configuredResolution));
}

}  // namespace ktr
