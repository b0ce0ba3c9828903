// Arbitrary bytes from the link: once as a serial chunk through the frame
// check, once as a stream through the frame finder (split in two, joined
// with what earlier inputs left), once as a whole HID report, each into the
// reply dispatcher, and the live display painted from whatever status that
// left behind.

#include <cstddef>
#include <cstdint>

#include "link/frame_finder.h"
#include "link/link_frame.h"
#include "protocol/dispatcher.h"
#include "protocol/status_display.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"

namespace {

// Answers like a workbench that has a program to compare, on changing pages.
class BusyHooks : public ktr::DispatchHooks {
 public:
  ktr::MainPage CurrentPage() const override { return static_cast<ktr::MainPage>(page % 5); }
  std::optional<std::uint16_t> RecompileProgram() override { return 0x1234; }
  unsigned page = 0;
};

struct World {
  ktr::FakeClock clock;
  ktr::test::RecordingLink link;
  ktr::StatusLine statusLine{clock};
  ktr::DeviceState state;
  BusyHooks hooks;
  ktr::Dispatcher dispatcher{link, statusLine, state, hooks};
  ktr::StatusDisplay display;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World w;
  static ktr::FrameFinder finder(
      [](const std::uint8_t* frame, std::size_t n) {
        if (auto message = ktr::CheckChunk(frame, n)) w.dispatcher.DispatchReply(message->data(), message->size());
      },
      {});
  if (auto message = ktr::CheckChunk(data, size)) w.dispatcher.DispatchReply(message->data(), message->size());
  finder.Push(data, size / 2);
  finder.Push(data + size / 2, size - size / 2);
  if (size % 3 == 0) finder.DropPartial();
  w.dispatcher.DispatchReply(data, size);

  ktr::DisplayInputs in;
  in.link = ktr::LinkState::Connected;
  in.page = size % 2 ? ktr::MainPage::Control : ktr::MainPage::Program;
  in.displayDecimals = static_cast<int>(size % 7);
  w.display.Tick(w.state, in);
  ++w.hooks.page;
  w.clock.advance(50);
  // The requests the replies started are not looked at: only what the
  // dispatcher survives is.
  w.link.sent.clear();
  w.link.waiting.clear();
  return 0;
}
