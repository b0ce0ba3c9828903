/*
 * Implements a language server for ZML source over JSON messages. Handle takes one parsed message
 * and returns the messages to send back, which the caller frames. Dispatch enforces the protocol's
 * lifecycle: initialize first, requests refused after shutdown, and exit accepted at any time. It
 * keeps each open document as an LspText keyed by URI. Every open and change converts the lines
 * from UTF-8 to CP1250, recompiles the whole document and publishes its diagnostics. Completion
 * also recompiles to read variables and labels, while hover, definition and symbols rescan the
 * lines with FindZmlSymbols.
 */
#include "lsp/zml_language_server.h"

#include <algorithm>

#include "app/app_config.h"
#include "compiler/in_memory_compile.h"
#include "compiler/vocabulary.h"
#include "help/zml_help.h"
#include "lsp/zml_symbols.h"
#include "util/cp1250.h"
#include "workbench/zml_assist.h"

namespace ktr {

using nlohmann::json;

namespace {

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;

// Protocol enumerations used here.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kCompletionProperty = 10;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionVariable = 6;
constexpr int kCompletionConstant = 21;
constexpr int kCompletionReference = 18;
constexpr int kSymbolFunction = 12;
constexpr int kSymbolEvent = 24;
constexpr int kSymbolConstant = 14;

// A response echoes the request's id exactly as it was received.
json Response(const json& id, json result) {
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json ErrorResponse(const json& id, int code, std::string message) {
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", std::move(message)}}}};
}

json Notification(std::string method, json params) {
  return json{{"jsonrpc", "2.0"}, {"method", std::move(method)}, {"params", std::move(params)}};
}

json PositionJson(const TextPosition& p) { return json{{"line", p.line}, {"character", p.character}}; }
json RangeJson(const TextRange& r) { return json{{"start", PositionJson(r.start)}, {"end", PositionJson(r.end)}}; }

// Anything but an object gives 0, and so does a missing field.
TextPosition PositionFrom(const json& j) {
  TextPosition p;
  if (j.is_object()) {
    p.line = j.value("line", 0);
    p.character = j.value("character", 0);
  }
  return p;
}

// The range of a whole line, as the diagnostics mark it.
TextRange LineRange(const std::vector<std::string>& lines, int line) {
  // A line outside the text gets an empty range at column 0; otherwise the end is the line's full
  // length in UTF-16 units.
  const int end = line >= 0 && std::size_t(line) < lines.size()
                      ? LspText::Utf16Column(lines[std::size_t(line)], lines[std::size_t(line)].size())
                      : 0;
  return TextRange{{line, 0}, {line, end}};
}

TextRange SymbolRange(const std::vector<std::string>& lines, const ZmlSymbol& s) {
  // The symbol scan gives byte offsets, which are turned into the client's UTF-16 columns.
  const std::string& line = lines[std::size_t(s.line)];
  return TextRange{{s.line, LspText::Utf16Column(line, std::size_t(s.startByte))},
                   {s.line, LspText::Utf16Column(line, std::size_t(s.endByte))}};
}

// A register written with its index ("OUT5", "$R100") is looked up without it.
std::string WithoutIndex(std::string word) {
  while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
  return word;
}

// Joins the lines with LF to form a hover's plain-text value.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

}  // namespace

ZmlLanguageServer::ZmlLanguageServer(CompileOptions options)
    : options_(std::move(options)), compiler_(std::make_unique<InMemoryCompiler>()) {}

ZmlLanguageServer::~ZmlLanguageServer() = default;
ZmlLanguageServer::ZmlLanguageServer(ZmlLanguageServer&&) noexcept = default;
ZmlLanguageServer& ZmlLanguageServer::operator=(ZmlLanguageServer&&) noexcept = default;

// The id is null because a message that cannot be parsed has no readable id.
json ZmlLanguageServer::ParseError() { return ErrorResponse(nullptr, kParseError, "The message is not JSON"); }

std::vector<json> ZmlLanguageServer::Handle(const json& message) {
  // Parameters of the wrong shape answer with an error; they never end the server.
  try {
    // A json exception raised while reading badly shaped parameters becomes an Invalid params
    // error for a request; a notification gets no answer.
    return Dispatch(message);
  } catch (const json::exception& e) {
    std::vector<json> out;
    if (message.is_object() && message.contains("id"))
      out.push_back(ErrorResponse(message["id"], kInvalidParams, std::string("Invalid params: ") + e.what()));
    return out;
  }
}

std::vector<json> ZmlLanguageServer::Dispatch(const json& message) {
  std::vector<json> out;
  // Only a request gets an error here. A message carrying result or error, or one that is not an
  // object, is dropped.
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // A response to a request of ours (none are sent) or nonsense.
    if (message.is_object() && message.contains("id") && !message.contains("result") && !message.contains("error"))
      out.push_back(ErrorResponse(message["id"], kInvalidRequest, "No method"));
    return out;
  }
  const std::string method = message["method"];
  // A message with an id is a request and is answered; one without an id is a notification.
  const bool isRequest = message.contains("id");
  const json id = isRequest ? message["id"] : json();
  const json params = message.value("params", json::object());

  // exit is accepted in every state, before initialize and after shutdown alike.
  if (method == "exit") {
    exit_ = true;
    return out;
  }
  if (method == "initialize") {
    // A second initialize is answered too, and it recomputes the language.
    initialized_ = true;
    out.push_back(Response(id, Initialize(params)));
    return out;
  }
  // Before initialize, requests get an error and notifications are dropped.
  if (!initialized_) {
    if (isRequest) out.push_back(ErrorResponse(id, kServerNotInitialized, "initialize first"));
    return out;
  }
  // After shutdown every request is refused, including a second shutdown. Notifications still
  // update the documents.
  if (shutdown_ && isRequest) {
    out.push_back(ErrorResponse(id, kInvalidRequest, "The server is shutting down"));
    return out;
  }
  if (method == "shutdown") {
    shutdown_ = true;
    out.push_back(Response(id, nullptr));
    return out;
  }

  const json doc = params.value("textDocument", json::object());
  const std::string uri = doc.is_object() ? doc.value("uri", std::string()) : std::string();
  if (method == "textDocument/didOpen") {
    // Opening a URI that is already open replaces its text and version.
    Document& d = documents_[uri];
    d.text.Set(doc.value("text", std::string()));
    d.version = doc.value("version", 0);
    out.push_back(Diagnostics(uri, d));
    return out;
  }
  if (method == "textDocument/didChange") {
    auto it = documents_.find(uri);
    // A change for a URI that is not open is ignored.
    if (it == documents_.end()) return out;
    Document& d = it->second;
    // Changes are applied in order, each against the text the previous one left. A change without
    // a range replaces the whole text.
    for (const json& change : params.value("contentChanges", json::array())) {
      const std::string text = change.value("text", std::string());
      if (change.contains("range"))
        d.text.Replace(TextRange{PositionFrom(change["range"]["start"]), PositionFrom(change["range"]["end"])}, text);
      else
        d.text.Set(text);
    }
    // The version stays as it was when the client sends none.
    d.version = doc.value("version", d.version);
    out.push_back(Diagnostics(uri, d));
    return out;
  }
  if (method == "textDocument/didClose") {
    documents_.erase(uri);
    // Publishing an empty list clears the closed document's diagnostics in the client.
    out.push_back(Notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}}));
    return out;
  }
  if (!isRequest) return out;  // other notifications ($/cancelRequest, didSave, ...) need nothing

  // A request for a document that is not open is answered with an empty list or null, not an
  // error.
  auto it = documents_.find(uri);
  const TextPosition at = PositionFrom(params.value("position", json::object()));
  if (method == "textDocument/completion") {
    out.push_back(Response(id, it == documents_.end() ? json::array() : Completion(it->second, at)));
  } else if (method == "textDocument/hover") {
    out.push_back(Response(id, it == documents_.end() ? json() : Hover(it->second, at)));
  } else if (method == "textDocument/definition") {
    out.push_back(Response(id, it == documents_.end() ? json() : Definition(uri, it->second, at)));
  } else if (method == "textDocument/documentSymbol") {
    out.push_back(Response(id, it == documents_.end() ? json::array() : Symbols(it->second)));
  } else {
    out.push_back(ErrorResponse(id, kMethodNotFound, "Unknown method " + method));
  }
  return out;
}

json ZmlLanguageServer::Initialize(const json& params) {
  const std::string locale = params.is_object() ? params.value("locale", std::string()) : std::string();
  // A locale starting with "en" selects English, and any other locale or none selects Polish. The
  // choice also goes into the compile options, so compiler messages follow it.
  language_ = locale.rfind("en", 0) == 0 ? Language::English : Language::Polish;
  options_.language = language_;
  // Sync kind 2 is the protocol's incremental sync, matching the ranged edits Replace applies.
  // "utf-16" matches the columns LspText counts.
  return json{{"capabilities",
               {{"positionEncoding", "utf-16"},
                {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
                {"completionProvider", {{"triggerCharacters", json::array({"$", "#"})}}},
                {"hoverProvider", true},
                {"definitionProvider", true},
                {"documentSymbolProvider", true}}},
              {"serverInfo", {{"name", "zml-lsp"}, {"version", kProgramVersion}}}};
}

json ZmlLanguageServer::Diagnostics(const std::string& uri, const Document& doc) {
  // The options are copied in before each compile, since Initialize can change the language after
  // construction.
  compiler_->options() = options_;
  const InMemoryCompileResult& r = compiler_->CompileLines([&] {
    std::vector<std::string> cp1250;
    cp1250.reserve(doc.text.lines().size());
    for (const std::string& l : doc.text.lines()) cp1250.push_back(Utf8ToCp1250(l));
    return cp1250;
  }());
  json list = json::array();
  // The compiler reports only a line for each diagnostic, so each one marks the whole line.
  for (const CompileDiagnostic& d : r.diagnostics) {
    list.push_back({{"range", RangeJson(LineRange(doc.text.lines(), d.line))},
                    {"severity", d.severity == DiagnosticSeverity::Error ? kSeverityError : kSeverityWarning},
                    {"code", d.code},
                    {"source", "zml"},
                    {"message", d.message}});
  }
  return Notification("textDocument/publishDiagnostics",
                      {{"uri", uri}, {"version", doc.version}, {"diagnostics", std::move(list)}});
}

json ZmlLanguageServer::Completion(const Document& doc, const TextPosition& at) {
  const std::string prefix = doc.text.PrefixAt(at);
  compiler_->options() = options_;
  std::vector<std::string> cp1250;
  for (const std::string& l : doc.text.lines()) cp1250.push_back(Utf8ToCp1250(l));
  // The returned result is not kept. The compile fills the compiler's context, from which the
  // variables and labels are read below.
  compiler_->CompileLines(cp1250);
  const CompilerContext& ctx = compiler_->context();
  std::vector<std::string> variables;
  for (const std::string& v : ctx.variables.names()) variables.push_back(Cp1250ToUtf8(v));
  const std::vector<std::string> labels = ctx.labels.NamesUtf8();
  std::vector<std::string> definitions;
  for (const ZmlSymbol& s : FindZmlSymbols(doc.text.lines(), options_.retentive))
    if (s.kind == ZmlSymbol::Kind::Definition) definitions.push_back(s.name);

  // Definitions from the symbol scan are added when they start with the prefix and are not already
  // offered. The final list is sorted.
  std::vector<std::string> words = CompletionWords(prefix, variables, labels);
  for (const std::string& d : definitions)
    if (d.starts_with(prefix) && std::find(words.begin(), words.end(), d) == words.end()) words.push_back(d);
  std::sort(words.begin(), words.end());

  json items = json::array();
  for (const std::string& w : words) {
    // The kind is tried in order: keyword or motion word, register, label, variable. Anything
    // else, definitions included, stays a constant.
    int kind = kCompletionConstant;
    if (IsKeyword(w) || IsMotionWord(w))
      kind = kCompletionKeyword;
    else if (IsRegisterName(w))
      kind = kCompletionProperty;
    else if (std::find(labels.begin(), labels.end(), w) != labels.end())
      kind = kCompletionReference;
    else if (std::find(variables.begin(), variables.end(), w) != variables.end())
      kind = kCompletionVariable;
    json item{{"label", w}, {"kind", kind}};
    if (kind == kCompletionKeyword) {
      // A keyword's detail is the first line of its help description in the server's language; it
      // is left out when there is no such line.
      const std::string tip = [&] {
        const CommandHelpEntry* e = FindCommandHelp(w);
        return e && !e->description.empty() ? std::string(e->description.front().In(language_)) : std::string();
      }();
      if (!tip.empty()) item["detail"] = tip;
    }
    items.push_back(std::move(item));
  }
  return items;
}

json ZmlLanguageServer::Hover(const Document& doc, const TextPosition& at) {
  TextRange range;
  const std::string word = doc.text.WordAt(at, &range);
  if (word.empty()) return nullptr;
  std::vector<std::string> lines;
  // Lookups go in order: command help, register help for the word, register help for the word
  // without trailing digits, then the first symbol with exactly that name.
  if (const CommandHelpEntry* c = FindCommandHelp(word)) {
    lines = CommandHelpLines(*c, language_);
  } else if (const RegisterHelpEntry* r = FindRegisterHelp(word)) {
    lines = RegisterHelpLines(*r, language_);
  } else if (const RegisterHelpEntry* ri = FindRegisterHelp(WithoutIndex(word))) {
    lines = RegisterHelpLines(*ri, language_);
  } else {
    for (const ZmlSymbol& s : FindZmlSymbols(doc.text.lines(), options_.retentive)) {
      if (s.name != word) continue;
      // A definition is shown in its source form with its value; a label is shown with its line
      // counted from 1.
      if (s.kind == ZmlSymbol::Kind::Definition)
        lines.push_back("#" + s.name + " " + s.value);
      else
        lines.push_back((language_ == Language::English ? "Label, line " : "Etykieta, linia ") +
                        std::to_string(s.line + 1));
      break;
    }
  }
  if (lines.empty()) return nullptr;
  // The hover carries the word's range so the client can highlight it.
  return json{{"contents", {{"kind", "plaintext"}, {"value", JoinLines(lines)}}}, {"range", RangeJson(range)}};
}

json ZmlLanguageServer::Definition(const std::string& uri, const Document& doc, const TextPosition& at) {
  std::string word = doc.text.WordAt(at);
  // A leading "#" is dropped before matching symbol names, so a lone "#" leaves an empty word and
  // no result.
  if (word.starts_with("#")) word.erase(0, 1);
  if (word.empty()) return nullptr;
  // The answer is the first symbol with that name, and its range covers just the name.
  for (const ZmlSymbol& s : FindZmlSymbols(doc.text.lines(), options_.retentive))
    if (s.name == word) return json{{"uri", uri}, {"range", RangeJson(SymbolRange(doc.text.lines(), s))}};
  return nullptr;
}

json ZmlLanguageServer::Symbols(const Document& doc) {
  json list = json::array();
  for (const ZmlSymbol& s : FindZmlSymbols(doc.text.lines(), options_.retentive)) {
    // Labels map to Function, interrupt labels to Event, and everything else to Constant.
    const int kind = s.kind == ZmlSymbol::Kind::Label            ? kSymbolFunction
                     : s.kind == ZmlSymbol::Kind::InterruptLabel ? kSymbolEvent
                                                                 : kSymbolConstant;
    // range covers the whole line, while selectionRange covers just the name.
    const json range = RangeJson(LineRange(doc.text.lines(), s.line));
    json symbol{{"name", s.name},
                {"kind", kind},
                {"range", range},
                {"selectionRange", RangeJson(SymbolRange(doc.text.lines(), s))}};
    if (s.kind == ZmlSymbol::Kind::Definition) symbol["detail"] = s.value;
    list.push_back(std::move(symbol));
  }
  return list;
}

}  // namespace ktr
