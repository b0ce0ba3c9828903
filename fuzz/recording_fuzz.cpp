// A line recording from arbitrary bytes, as ktr-sim --replay and the
// connection window read one: read, decode for the list, play back every
// request, and write what was read again to check it reads back the same.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "link/frame_recorder.h"
#include "protocol/recording_rows.h"
#include "sim/replay_responder.h"
#include "util/fake_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto recording = ktr::ReadRecording(text);
  if (!recording) return 0;
  const auto rows = ktr::DecodeRecording(*recording);
  if (rows.size() != recording->size()) std::abort();

  ktr::ReplayResponder replay(*recording);
  ktr::FakeClock clock;
  std::ostringstream again;
  ktr::FrameRecorder recorder(again, clock);
  for (const ktr::RecordedMessage& m : *recording) {
    if (!m.out) continue;
    recorder.Sent(m.message.data(), m.message.size(), m.repeat);
    for (const auto& reply : replay.Answer(m.message.data(), m.message.size())) {
      if (reply.empty() || reply[0] != m.message[0]) std::abort();  // a reply of another code
      recorder.Received(reply.data(), reply.size(), true);
    }
  }
  // The recorder's own lines always read back.
  const auto reread = ktr::ReadRecording(again.str());
  if (!reread) std::abort();
  return 0;
}
