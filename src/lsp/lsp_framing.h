#pragma once
// The protocol's base layer: each message is "Content-Length: N" (and maybe
// other header lines), a blank line, then N bytes of JSON. The reader takes
// the input in whatever pieces it arrives and hands out whole bodies.

#include <optional>
#include <string>
#include <string_view>

namespace ktr {

class LspFrameReader {
 public:
  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole body, nullopt until one has arrived. A header without a
  // usable Content-Length makes the reader fail for good: the stream cannot
  // be resynchronised.
  std::optional<std::string> Next();
  bool failed() const { return failed_; }

 private:
  std::string buffer_;
  bool failed_ = false;
};

std::string FrameLspMessage(std::string_view body);

}  // namespace ktr
