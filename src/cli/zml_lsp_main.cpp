// zml-lsp: the ZML language server on standard input and output, for editors
// that speak the Language Server Protocol.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/app_config.h"
#include "lsp/lsp_framing.h"
#include "lsp/zml_language_server.h"
#include "workbench/position_table.h"

namespace {

constexpr const char* kUsage =
    "Usage: zml-lsp [--stdio]\n"
    "The ZML language server: speaks the Language Server Protocol on standard input and output.\n"
    "  --stdio     talk over standard input and output (the default and only transport)\n"
    "  -h, --help  show this help\n";

// Writes all of `bytes` to standard output. It resumes after partial writes and retries when a
// signal interrupts write. It returns false on an error or a zero-byte write, and the caller then
// exits with 1.
bool WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments are checked in order. Help seen first prints usage and exits 0. Any argument other
  // than --stdio or a help flag exits 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg != "--stdio") {
      std::cerr << "zml-lsp: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  // Programs are checked as zmlc checks them: configured retentive codes and
  // the default position table.
  static const ktr::PositionTable positions = ktr::MakeDefaultPositionTable();
  ktr::CompileOptions options;
  options.verbose = false;
  options.retentive = ktr::ConfiguredRetentiveCodes();
  ktr::UsePositionTable(options, positions);
  ktr::ZmlLanguageServer server(options);

  ktr::LspFrameReader reader;
  char chunk[65536];
  while (!server.exitRequested()) {
    // One read may end mid-frame or hold several frames, so the frame reader buffers bytes until
    // whole message bodies are ready.
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the client went away
    reader.Feed(std::string_view(chunk, std::size_t(n)));
    while (auto body = reader.Next()) {
      // Parsing without exceptions turns malformed JSON into a discarded value. That value gets
      // the server's parse-error reply and does not end the loop.
      const nlohmann::json message = nlohmann::json::parse(*body, nullptr, false);
      const std::vector<nlohmann::json> replies =
          message.is_discarded() ? std::vector<nlohmann::json>{ktr::ZmlLanguageServer::ParseError()}
                                 : server.Handle(message);
      for (const nlohmann::json& reply : replies)
        if (!WriteAll(ktr::FrameLspMessage(reply.dump()))) return 1;
      // Messages still buffered after an exit request are left unanswered.
      if (server.exitRequested()) break;
    }
    if (reader.failed()) {
      std::cerr << "zml-lsp: a message header without a valid Content-Length; the stream cannot go on\n";
      return 1;
    }
  }
  // If input ends or read fails before an exit request, the server exits with 1.
  return server.exitRequested() ? server.exitCode() : 1;
}
