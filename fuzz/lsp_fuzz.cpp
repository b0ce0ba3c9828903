// zml-lsp's input from arbitrary bytes: the frame reader over any chunking,
// then every body as JSON into the server. The server must answer or stay
// silent, never crash, and every answer must be JSON it can frame.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "lsp/lsp_framing.h"
#include "lsp/zml_language_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the chunk size, the rest is the stream.
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  ktr::LspFrameReader reader;
  ktr::ZmlLanguageServer server;
  // Opened from the start, so bodies reach the document requests too.
  server.Handle({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", nlohmann::json::object()}});
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    reader.Feed(stream.substr(at, chunk));
    while (auto body = reader.Next()) {
      const nlohmann::json message = nlohmann::json::parse(*body, nullptr, false);
      if (message.is_discarded()) continue;
      for (const nlohmann::json& reply : server.Handle(message)) {
        const std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (ktr::FrameLspMessage(text).size() < text.size()) std::abort();
      }
      if (server.exitRequested()) return 0;
    }
    if (reader.failed()) return 0;
  }
  return 0;
}
