#pragma once
// The encoder wiring test: the controller turns the motor by one revolution
// and counts the encoder pulses; this model starts the test and turns the
// count into a verdict in plain words for the memo of the test window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/blocks.h"
#include "protocol/rgb.h"

namespace ktr {

class LinkSender;

// What the test window's memo shows.
struct EncoderTestView {
  std::vector<std::string> lines;
  // nullopt: the normal window background.
  std::optional<Rgb> background;
  // The drive tab's encoder-resolution field is to be marked orange: the
  // configured resolution does not match the measured one.
  bool markResolutionField = false;
};

// The numbers of a finished test.
struct EncoderVerdict {
  enum class Kind { NoSignal, ChannelsSwapped, ResolutionMismatch, Correct };
  Kind kind = Kind::NoSignal;
  std::int32_t lines = 0;       // the count rounded to a multiple of ten
  std::int32_t quadrature = 0;  // lines x 4
};

// Judges a test result: count = pulses counted in one revolution (negative
// when counted backwards), configuredResolution = the drive block's EncResol.
EncoderVerdict JudgeEncoderTest(std::int16_t count, std::uint16_t configuredResolution);

class EncoderTest {
 public:
  // The instructions shown whenever the window is opened.
  void Show();
  // START: sends the test request and shows that the test runs.
  void Start(LinkSender& link);
  // The test-finished reply; evaluated whether or not the window is visible.
  void Finished(std::int16_t count, std::uint16_t configuredResolution);
  // Judged against the drive block as last read, filled or loaded, not
  // against an unsaved edit on the page.
  void Finished(std::int16_t count, const AxisParams& axis) { Finished(count, axis.EncResol); }

  const EncoderTestView& View() const { return view_; }

 private:
  EncoderTestView view_;
};

// The memo text and colours of a verdict.
EncoderTestView EncoderVerdictView(const EncoderVerdict& verdict);

}  // namespace ktr
