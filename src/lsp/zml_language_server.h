#pragma once
// A ZML language server (Language Server Protocol 3.17) on the compiler the
// workbench checks programs with: diagnostics on open and change with the
// same lines and texts as zmlc, completion, hover help, go to definition and
// the labels as document symbols. Messages in, messages out; the transport
// (standard input and output) is the caller's.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "lsp/lsp_text.h"
#include "util/language.h"

namespace ktr {

class InMemoryCompiler;

class ZmlLanguageServer {
 public:
  // options: limits, retentive codes and position names the programs are
  // checked with (zmlc's own by default).
  explicit ZmlLanguageServer(CompileOptions options = {});
  ~ZmlLanguageServer();
  ZmlLanguageServer(ZmlLanguageServer&&) noexcept;
  ZmlLanguageServer& operator=(ZmlLanguageServer&&) noexcept;

  // One message from the client; returns what to send back (the response to
  // a request, diagnostics after a change), in order.
  std::vector<nlohmann::json> Handle(const nlohmann::json& message);

  // After "exit": the process ends with this status (0 after "shutdown").
  bool exitRequested() const { return exit_; }
  int exitCode() const { return shutdown_ ? 0 : 1; }
  Language language() const { return language_; }

  // The answer to a message that could not be parsed.
  static nlohmann::json ParseError();

 private:
  struct Document {
    LspText text;
    int version = 0;
  };

  std::vector<nlohmann::json> Dispatch(const nlohmann::json& message);
  nlohmann::json Initialize(const nlohmann::json& params);
  nlohmann::json Diagnostics(const std::string& uri, const Document& doc);
  nlohmann::json Completion(const Document& doc, const TextPosition& at);
  nlohmann::json Hover(const Document& doc, const TextPosition& at);
  nlohmann::json Definition(const std::string& uri, const Document& doc, const TextPosition& at);
  nlohmann::json Symbols(const Document& doc);

  CompileOptions options_;
  std::unique_ptr<InMemoryCompiler> compiler_;
  std::map<std::string, Document> documents_;
  Language language_ = Language::Polish;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_ = false;
};

}  // namespace ktr
