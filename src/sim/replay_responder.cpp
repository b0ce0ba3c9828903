/*
 * Sorts the recorded replies into one queue per message code when built, then answers each request
 * by its first byte: the next queued reply, or the last one again once that queue is empty.
 */
#include "sim/replay_responder.h"

namespace ktr {

ReplayResponder::ReplayResponder(const std::vector<RecordedMessage>& recording) {
  for (const RecordedMessage& m : recording)
    if (!m.out && m.answers && !m.message.empty()) codes_[m.message[0]].replies.push_back(m.message);
}

std::vector<std::vector<std::uint8_t>> ReplayResponder::Answer(const std::uint8_t* request, std::size_t n) {
  if (n == 0) return {};
  const auto it = codes_.find(request[0]);
  if (it == codes_.end()) return {};
  Code& code = it->second;
  // A code is in codes_ only if it had at least one reply, so the first Answer for it always fills
  // last before last is returned.
  if (!code.replies.empty()) {
    code.last = std::move(code.replies.front());
    code.replies.pop_front();
  }
  return {code.last};
}

std::size_t ReplayResponder::Remaining() const {
  std::size_t n = 0;
  for (const auto& [c, code] : codes_) n += code.replies.size();
  return n;
}

}  // namespace ktr
