/*
 * Drives ZmlLanguageServer directly through Handle, passing JSON-RPC messages as json values and
 * reading back the list of messages it returns, with no transport in between. The fixture performs
 * the initialize handshake, opens one document at a fixed URI and sends position-based requests.
 * Diagnostics are compared with the console lines the compiler prints for the same text, so server
 * and compiler must agree on lines and messages. Hover, definition, completion and symbol requests
 * are checked against known positions in kProgram.
 */
#include "lsp/zml_language_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "compiler/compile_run.h"
#include "util/cp1250.h"
#include "util/text_lines.h"

namespace ktr {
namespace {

using nlohmann::json;

constexpr const char* kUri = "file:///robot.prg";
constexpr const char* kProgram =
    "#SPEED 200\n"
    "START:\n"
    "SET A = 1\n"
    "SET B = NIC\n"
    "VABS SPEED\n"
    "IF A = 1\n"
    "JUMP START\n"
    "INT_IN1:\n"
    "RETURN\n"
    "END";

class Server : public ::testing::Test {
 protected:
  // Sends a request with a fresh id and expects exactly one reply. When none comes it returns null
  // json, and the EXPECT has already recorded the failure.
  json Request(const std::string& method, json params) {
    const auto out = server_.Handle({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    EXPECT_EQ(out.size(), 1u) << method;
    return out.empty() ? json() : out.front();
  }
  // Notifications carry no id. The server may return nothing, or after document changes a
  // publishDiagnostics message, and all returned messages are passed on.
  std::vector<json> Notify(const std::string& method, json params) {
    return server_.Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // Sends initialize, optionally with a locale that picks the language of the server's texts, then
  // the initialized notification. Requests sent before this get an error, as Lifecycle checks.
  void Start(const char* locale = nullptr) {
    json params{{"processId", nullptr}, {"capabilities", json::object()}};
    if (locale) params["locale"] = locale;
    const json r = Request("initialize", params);
    ASSERT_TRUE(r["result"]["capabilities"]["hoverProvider"].get<bool>());
    Notify("initialized", json::object());
  }
  // Opening a document must produce exactly one message, its diagnostics.
  json Open(const std::string& text) {
    const auto out = Notify("textDocument/didOpen",
                            {{"textDocument", {{"uri", kUri}, {"languageId", "zml"}, {"version", 1}, {"text", text}}}});
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? json() : out.front();
  }
  json At(const std::string& method, int line, int character) {
    return Request(method,
                   {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}});
  }

  // The server is held through a pointer, so a test can assign a new instance in place while
  // server_ still refers to the same object.
  std::unique_ptr<ZmlLanguageServer> fresh_ = std::make_unique<ZmlLanguageServer>();
  ZmlLanguageServer& server_ = *fresh_;
  int id_ = 0;
};

// What zmlc prints for the text, as {0-based line, message}.
std::vector<std::pair<int, std::string>> ZmlcProblems(const std::string& text, Language lang) {
  // Collects each console line the compiler prints, through the one override on NullCompileSink.
  struct Sink : NullCompileSink {
    std::vector<std::string> lines;
    void ConsoleLine(std::string_view line, ConsoleStyle) override { lines.emplace_back(line); }
  } sink;
  CompileOptions options;
  options.verbose = false;
  options.language = lang;
  CompilerState state;
  // The compiler gets CP1250 text, so the UTF-8 program is converted before it is split into
  // lines.
  const std::string cp = Utf8ToCp1250(text);
  CompileProgram(state, SplitTextLines(cp), options, sink);
  std::vector<std::pair<int, std::string>> out;
  for (const std::string& l : sink.lines) {
    // Each printed line is read as a first word, a space, the 1-based line number, " : " and then
    // the message. For example "X 7 : msg" gives {6, "msg"}.
    const std::size_t sep = l.find(" : ");
    const std::size_t number = l.find(' ');
    out.emplace_back(std::stoi(l.substr(number + 1, sep - number - 1)) - 1, l.substr(sep + 3));
  }
  return out;
}

// Gives the start line and message of each diagnostic in the order published, the same shape
// ZmlcProblems returns.
std::vector<std::pair<int, std::string>> Published(const json& notification) {
  std::vector<std::pair<int, std::string>> out;
  for (const json& d : notification["params"]["diagnostics"])
    out.emplace_back(d["range"]["start"]["line"].get<int>(), d["message"].get<std::string>());
  return out;
}

TEST_F(Server, DiagnosticsAreZmlcsLinesAndTextsInTheClientsLanguage) {
  for (const char* locale : {"pl", "en-GB"}) {
    *fresh_ = ZmlLanguageServer();
    Start(locale);
    const json n = Open(kProgram);
    EXPECT_EQ(n["method"], "textDocument/publishDiagnostics");
    EXPECT_EQ(n["params"]["uri"], kUri);
    // A locale beginning with e is expected to give English texts, and any other locale Polish.
    const Language lang = locale[0] == 'e' ? Language::English : Language::Polish;
    const auto expected = ZmlcProblems(kProgram, lang);
    ASSERT_GE(expected.size(), 3u);  // a warning, an unknown variable, an open IF
    EXPECT_EQ(Published(n), expected) << locale;
    // In LSP, severity 2 is Warning and 1 is Error.
    EXPECT_EQ(n["params"]["diagnostics"][0]["severity"], 2);  // "SET A = 1" makes a variable
    EXPECT_EQ(n["params"]["diagnostics"][1]["severity"], 1);
  }
}

TEST_F(Server, EditsBringFreshDiagnostics) {
  Start();
  Open("SET A = NIC\nEND");
  // Replace "NIC" by "1" with a ranged change.
  auto out =
      Notify("textDocument/didChange",
             {{"textDocument", {{"uri", kUri}, {"version", 2}}},
              {"contentChanges",
               {{{"range", {{"start", {{"line", 0}, {"character", 8}}}, {"end", {{"line", 0}, {"character", 11}}}}},
                 {"text", "1"}}}}});
  ASSERT_EQ(out.size(), 1u);
  // After the ranged edit, the list must equal a fresh compile of the edited text, and the
  // notification carries the version sent with the change.
  EXPECT_EQ(Published(out[0]), ZmlcProblems("SET A = 1\nEND", Language::Polish));
  EXPECT_EQ(out[0]["params"]["version"], 2);
  // A whole-text change.
  out = Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                          {"contentChanges", {{{"text", "JUMP NOWHERE\nEND"}}}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_THAT(Published(out[0]),
              ::testing::ElementsAre(::testing::Pair(0, "BŁĄD 25 Błędna lub nieistniejąca etykieta skoku")));
  // Closing the document publishes an empty list, so the client can clear its markers.
  out = Notify("textDocument/didClose", json::object({{"textDocument", {{"uri", kUri}}}}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0]["params"]["diagnostics"].empty());
}

// The labels of the completion items, in the order the server returned them.
std::vector<std::string> Labels(const json& response) {
  std::vector<std::string> out;
  for (const json& item : response["result"]) out.push_back(item["label"]);
  return out;
}

TEST_F(Server, CompletionOffersWordsOfTheLanguageAndOfTheProgram) {
  Start();
  Open(std::string(kProgram) + "\nEN\nSP\nST\nA");
  EXPECT_THAT(Labels(At("textDocument/completion", 10, 2)),
              ::testing::IsSupersetOf({"END", "ENDIF", "ENDSWITCH", "ENDWHILE"}));
  EXPECT_THAT(Labels(At("textDocument/completion", 11, 2)), ::testing::Contains("SPEED"));
  const json start = At("textDocument/completion", 12, 2);
  EXPECT_THAT(Labels(start), ::testing::IsSupersetOf({"START", "STATUS", "STOP"}));
  for (const json& item : start["result"]) {
    // LSP completion kinds: 18 is Reference, 14 Keyword and 10 Property. START is also a label of
    // kProgram.
    const std::map<std::string, int> kinds{{"START", 18}, {"STOP", 14}, {"STATUS", 10}};
    if (auto k = kinds.find(item["label"]); k != kinds.end()) {
      EXPECT_EQ(item["kind"], k->second) << k->first;
    }
  }
  EXPECT_THAT(Labels(At("textDocument/completion", 13, 1)), ::testing::Contains("A"));
}

TEST_F(Server, HoverShowsTheHelpEntryInTheClientsLanguage) {
  Start("en");
  Open(kProgram);
  const json jump = At("textDocument/hover", 6, 2);
  const std::string text = jump["result"]["contents"]["value"];
  EXPECT_THAT(text, ::testing::HasSubstr("JUMP"));
  EXPECT_THAT(text, ::testing::HasSubstr("EXAMPLE"));
  EXPECT_EQ(jump["result"]["range"]["start"]["character"], 0);
  EXPECT_EQ(jump["result"]["range"]["end"]["character"], 4);
  // A definition shows its value; nothing under blanks.
  EXPECT_EQ(At("textDocument/hover", 4, 7)["result"]["contents"]["value"], "#SPEED 200");
  EXPECT_TRUE(At("textDocument/hover", 2, 7)["result"].is_null());
}

TEST_F(Server, HoverInPolishByDefaultAndForIndexedRegisters) {
  Start();
  // Without a locale the help is Polish. A hover on the indexed register OUT5 must still find help
  // that names OUT.
  Open("SET OUT5 = 1\nWHILE IN2 = 0\nENDWHILE");
  const std::string out5 = At("textDocument/hover", 0, 5)["result"]["contents"]["value"];
  EXPECT_THAT(out5, ::testing::HasSubstr("PRZYKŁAD"));
  EXPECT_THAT(out5, ::testing::HasSubstr("OUT"));
  EXPECT_THAT(std::string(At("textDocument/hover", 1, 2)["result"]["contents"]["value"]),
              ::testing::HasSubstr("WHILE"));
}

TEST_F(Server, DefinitionOfLabelsAndDefinitions) {
  Start();
  Open(kProgram);
  const json label = At("textDocument/definition", 6, 7);  // JUMP START
  EXPECT_EQ(label["result"]["uri"], kUri);
  EXPECT_EQ(label["result"]["range"]["start"]["line"], 1);
  EXPECT_EQ(label["result"]["range"]["start"]["character"], 0);
  EXPECT_EQ(label["result"]["range"]["end"]["character"], 5);
  const json speed = At("textDocument/definition", 4, 7);  // VABS SPEED
  // A #-definition's range starts at character 1, after the # sign.
  EXPECT_EQ(speed["result"]["range"]["start"]["line"], 0);
  EXPECT_EQ(speed["result"]["range"]["start"]["character"], 1);
  EXPECT_TRUE(At("textDocument/definition", 2, 4)["result"].is_null());  // A is a variable
}

TEST_F(Server, SymbolsAreTheLabelsAndDefinitions) {
  Start();
  // A label inside a block comment is no label.
  Open(std::string(kProgram) + "\n/*\nHIDDEN:\n*/");
  std::vector<std::pair<std::string, int>> symbols;
  const json response = Request("textDocument/documentSymbol", json::object({{"textDocument", {{"uri", kUri}}}}));
  for (const json& s : response["result"]) symbols.emplace_back(s["name"], s["kind"]);
  // LSP symbol kinds: 14 is Constant, 12 Function and 24 Event. Symbols come in document order,
  // and HIDDEN, inside the block comment, must not appear.
  EXPECT_EQ(symbols, (std::vector<std::pair<std::string, int>>{{"SPEED", 14}, {"START", 12}, {"INT_IN1", 24}}));
}

TEST_F(Server, Lifecycle) {
  // Before initialize, every request gets -32002, the LSP error for a server that is not yet
  // initialized.
  const auto early = server_.Handle({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/hover"}});
  ASSERT_EQ(early.size(), 1u);
  EXPECT_EQ(early[0]["error"]["code"], -32002);
  Start();
  // An unknown method gets -32601, method not found. $/cancelRequest is a notification and
  // produces nothing.
  EXPECT_EQ(Request("workspace/symbol", json::object())["error"]["code"], -32601);
  EXPECT_TRUE(Notify("$/cancelRequest", json::object({{"id", 1}})).empty());
  // Parameters of the wrong shape get an error, and the server goes on.
  EXPECT_EQ(Request("textDocument/hover", json::array({1, 2}))["error"]["code"], -32602);
  EXPECT_TRUE(Request("textDocument/hover", {{"textDocument", 5}, {"position", "x"}})["result"].is_null());
  // Requests about a document never opened answer empty.
  EXPECT_TRUE(At("textDocument/hover", 0, 0)["result"].is_null());
  // After shutdown, further requests get -32600, invalid request. Only the exit notification ends
  // the server, with code 0 because shutdown came first.
  EXPECT_TRUE(Request("shutdown", nullptr)["result"].is_null());
  EXPECT_EQ(Request("textDocument/hover", json::object())["error"]["code"], -32600);
  EXPECT_FALSE(server_.exitRequested());
  Notify("exit", nullptr);
  EXPECT_TRUE(server_.exitRequested());
  EXPECT_EQ(server_.exitCode(), 0);

  // An exit with no shutdown before it gives exit code 1.
  ZmlLanguageServer abrupt;
  abrupt.Handle({{"jsonrpc", "2.0"}, {"method", "exit"}});
  EXPECT_EQ(abrupt.exitCode(), 1);
}

}  // namespace
}  // namespace ktr
