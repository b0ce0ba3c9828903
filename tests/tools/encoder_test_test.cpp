/*
 * Checks how an encoder test count is judged and shown. JudgeEncoderTest turns the signed count
 * from one motor turn and the configured resolution into a verdict kind plus measured lines and
 * quadrature. EncoderVerdictView maps a verdict to memo lines, a background and whether to mark
 * the resolution field. EncoderTest keeps that view across Show, Start and Finished; Start also
 * sends one request through the link, which a RecordingLink captures here.
 */
#include "tools/encoder_test.h"

#include <gtest/gtest.h>

#include "link/short_message.h"
#include "param_names.h"
#include "support/recording_link.h"

namespace ktr {
namespace {

using test::RecordingLink;
using Sent = test::RecordingLink::Sent;
using Kind = EncoderVerdict::Kind;

// Lines and quadrature are compared only for the two kinds that report them.
struct VerdictCase {
  std::int16_t count;
  std::uint16_t resolution;
  Kind kind;
  std::int32_t lines;
  std::int32_t quadrature;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << "count " << c.count << " resolution " << c.resolution; }

class EncoderVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(EncoderVerdictTest, JudgesTheCount) {
  const auto& c = GetParam();
  const EncoderVerdict v = JudgeEncoderTest(c.count, c.resolution);
  EXPECT_EQ(v.kind, c.kind);
  if (c.kind == Kind::Correct || c.kind == Kind::ResolutionMismatch) {
    EXPECT_EQ(v.lines, c.lines);
    EXPECT_EQ(v.quadrature, c.quadrature);
  }
}

// The count is rounded to the nearest ten with halves going up: 399 and 404 give 400, 405 gives
// 410, and 1 gives 0. Quadrature is four times that, and the verdict is correct when it lies
// within five of the resolution. Zero means no signal, and any negative count means swapped
// channels. The arithmetic is wider than 16 bits, so 32767 gives 32770 and 131080.
INSTANTIATE_TEST_SUITE_P(Counts, EncoderVerdictTest,
                         ::testing::Values(VerdictCase{399, 1600, Kind::Correct, 400, 1600},
                                           VerdictCase{404, 1600, Kind::Correct, 400, 1600},
                                           VerdictCase{405, 1600, Kind::ResolutionMismatch, 410, 1640},
                                           VerdictCase{1, 1600, Kind::ResolutionMismatch, 0, 0},
                                           VerdictCase{1, 5, Kind::Correct, 0, 0},
                                           VerdictCase{1, 6, Kind::ResolutionMismatch, 0, 0},
                                           // The tolerance is five either way.
                                           VerdictCase{400, 1595, Kind::Correct, 400, 1600},
                                           VerdictCase{400, 1605, Kind::Correct, 400, 1600},
                                           VerdictCase{400, 1594, Kind::ResolutionMismatch, 400, 1600},
                                           VerdictCase{400, 1606, Kind::ResolutionMismatch, 400, 1600},
                                           VerdictCase{0, 1600, Kind::NoSignal, 0, 0},
                                           VerdictCase{-400, 1600, Kind::ChannelsSwapped, 0, 0},
                                           VerdictCase{-1, 0, Kind::ChannelsSwapped, 0, 0},
                                           // Resolutions above 32767 are valid drive settings.
                                           VerdictCase{10000, 40000, Kind::Correct, 10000, 40000},
                                           // The rounded count does not wrap past the 16-bit range.
                                           VerdictCase{32767, 65535, Kind::ResolutionMismatch, 32770, 131080}),
                         ::ktr::test::PrintedName());

// A correct verdict lists the rounded and quadrature values and leaves the field unmarked.
TEST(EncoderVerdictView, CorrectWiringIsGreenWithTheMeasuredResolution) {
  const auto view = EncoderVerdictView(JudgeEncoderTest(399, 1600));
  EXPECT_EQ(view.lines,
            (std::vector<std::string>{"Enkoder podłaczony poprawnie.", "Rzeczywista rozdzielczosc enkodera: 400",
                                      "Rzeczywista rozdzielczosc z kwadraturą (x4): 1600"}));
  EXPECT_EQ(view.background, (Rgb{0xAF, 0xD8, 0x87}));
  EXPECT_FALSE(view.markResolutionField);
}

// A mismatch adds a blank line, a warning and the quadrature value to type in, and marks the
// field.
TEST(EncoderVerdictView, MismatchSuggestsTheQuadratureCountAndMarksTheField) {
  const auto view = EncoderVerdictView(JudgeEncoderTest(405, 1600));
  EXPECT_EQ(view.lines,
            (std::vector<std::string>{"Enkoder podłaczony poprawnie.", "Rzeczywista rozdzielczosc enkodera: 410",
                                      "Rzeczywista rozdzielczosc z kwadraturą (x4): 1640", " ",
                                      "UWAGA: Sprawdz czy poprawnie wprowadzono rozdzielczosc enkodera.",
                                      "Dla silnika połączonego bezpośrednio z enkoderem należy wprowadzić: 1640"}));
  EXPECT_EQ(view.background, (Rgb{0xFF, 0xA5, 0x00}));
  EXPECT_TRUE(view.markResolutionField);
}

// No signal and swapped channels share the mismatch background but never mark the field.
TEST(EncoderVerdictView, NoSignalAndSwappedChannelsAreOrange) {
  const auto none = EncoderVerdictView(JudgeEncoderTest(0, 1600));
  EXPECT_EQ(none.lines, (std::vector<std::string>{"Brak sygnału z enkodera.",
                                                  "Sprawdz podłączenie enkodera do sterownika i zasilanie."}));
  EXPECT_EQ(none.background, (Rgb{0xFF, 0xA5, 0x00}));
  EXPECT_FALSE(none.markResolutionField);

  const auto swapped = EncoderVerdictView(JudgeEncoderTest(-399, 1600));
  EXPECT_EQ(swapped.lines, (std::vector<std::string>{"Błąd podłączenia enkodera", "Zamienione kanały A z B."}));
  EXPECT_EQ(swapped.background, (Rgb{0xFF, 0xA5, 0x00}));
  EXPECT_FALSE(swapped.markResolutionField);
}

// Show writes the four-line introduction with no background. Start sends exactly one confirmed
// message and replaces any earlier verdict, clearing the background and the mark. The AxisParams
// overload of Finished takes the resolution from EncResol, so 405 against 1640 is judged correct.
TEST(EncoderTestWindow, ShowStartAndFinishReplaceTheMemo) {
  EncoderTest test;
  RecordingLink link;

  test.Show();
  EXPECT_EQ(test.View().lines,
            (std::vector<std::string>{"Funkcja testowania pozwala okreslic poprawnosc podłączenia enkodera",
                                      "Enkoder powinien byc sprzegnięty z napędem", " ",
                                      "Po wcisnieciu przycisku START napęd powinien wykonać pełny obrót"}));
  EXPECT_FALSE(test.View().background.has_value());

  test.Finished(405, 1600);  // an orange verdict from an earlier run
  test.Start(link);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], (Sent{RequestKind::Confirmed, CodeByteMessage(144, 0)}));
  EXPECT_EQ(test.View().lines, std::vector<std::string>{"Test rozpoczęty"});
  EXPECT_FALSE(test.View().background.has_value());
  EXPECT_FALSE(test.View().markResolutionField);

  test.Finished(399, 1600);
  EXPECT_EQ(test.View().lines.front(), "Enkoder podłaczony poprawnie.");
  EXPECT_EQ(test.View().lines.size(), 3u);

  AxisParams axis;
  axis.EncResol = 1640;
  test.Finished(405, axis);
  EXPECT_EQ(test.View().background, (Rgb{0xAF, 0xD8, 0x87}));

  test.Show();
  EXPECT_EQ(test.View().lines.size(), 4u);
  EXPECT_FALSE(test.View().background.has_value());
}

}  // namespace
}  // namespace ktr
