/*
 * Checks the command and register help that both the help memo and the generated HTML pages draw
 * from the same entry tables. The tests cover which language words have entries, how lookups trim
 * their input, the line layout of each entry in Polish and English, and whether every example
 * compiles. Command and Register wrap CommandHelp and RegisterHelp, which append lines to a
 * caller's vector. ExamplesCompile runs an entry's examples through CompileProgram with a
 * RecordingSink and compares the stored record count with the lines that should store one.
 * ExpectShippedPage renders each page and compares it byte for byte with the file under docs/.
 */
#include "help/zml_help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "compiler/compile_run.h"
#include "compiler/vocabulary.h"

namespace ktr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Which words of the language carry help; the others show an empty memo.
const std::set<std::string_view> kCommandsWithHelp = {
    "SET",  "IF",        "WAIT",    "END",    "PROGRESET", "ENDIF",    "WHILE",  "ENDWHILE", "SWITCH",
    "CASE", "ENDSWITCH", "DELAY",   "JUMP",   "STOP",      "BRAKE",    "HOME",   "VABS",     "VREL",
    "PABS", "PREL",      "WAITPOS", "RETURN", "PULSE",     "MEM_COPY", "MEM_SET"};
// The number of register entries flagged inMemo must equal the size of this set.
const std::set<std::string_view> kRegistersWithHelp = {
    "OUT",         "OUTPUTS",        "IN",  "INPUTS", "AIN", "MOT",  "STATUS", "VMAX", "VACT",      "POS",
    "LIML",        "LIMR",           "ACC", "DEC",    "ENC", "XENC", "TIMA",   "TIMB", "CFGINT_IN", "CFGINT_MODBUS",
    "CFGINT_TICK", "MEM_RETENT_CTRL"};

// Collects what CommandHelp appends to an empty vector, in Polish unless another language is
// given.
std::vector<std::string> Command(std::string_view text, Language lang = Language::Polish) {
  std::vector<std::string> lines;
  CommandHelp(text, lines, lang);
  return lines;
}
std::vector<std::string> Register(std::string_view text, Language lang = Language::Polish) {
  std::vector<std::string> lines;
  RegisterHelp(text, lines, lang);
  return lines;
}

// A byte test: every UTF-8 multibyte character has its high bit set, so any Polish letter fails
// it.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line "command  - explanation" as the help memo shows examples.
void ExpectExampleLine(const std::string& line) {
  // The separator is two spaces, a dash and a space. The code before it must be non-empty, must
  // neither start nor end with a space and must be ASCII, and some explanation must follow. For
  // "DELAY 2  - wait 2 s", sep is 7 and line[6] is '2'.
  auto sep = line.find("  - ");
  ASSERT_NE(sep, std::string::npos) << line;
  EXPECT_GT(sep, 0u) << line;
  EXPECT_NE(line[0], ' ') << line;
  EXPECT_NE(line[sep - 1], ' ') << line;
  EXPECT_GT(line.size(), sep + 4) << line;
  EXPECT_TRUE(IsAscii(line.substr(0, sep))) << "example code must be plain ZML: " << line;
}

// Each keyword is looked up with a leading space, which CommandHelp trims. Keywords outside
// kCommandsWithHelp must give no lines. The reverse direction is checked too: every help key must
// be a keyword.
TEST(CommandHelpTest, EveryKeywordHasHelpExceptElse) {
  for (const auto& kw : kKeywords) {
    auto lines = Command(std::string(" ") + std::string(kw.name));
    if (kCommandsWithHelp.count(kw.name)) {
      EXPECT_FALSE(lines.empty()) << kw.name;
    } else {
      EXPECT_THAT(lines, IsEmpty()) << kw.name;
    }
  }
  EXPECT_THAT(Command(" ELSE"), IsEmpty());
  // Every key of the help exists in the language.
  for (const auto& entry : CommandHelpEntries())
    for (auto key : entry.keys) EXPECT_TRUE(IsKeyword(key)) << key;
}

// The check runs both ways. A register shows help exactly when it is in kRegistersWithHelp, every
// help entry names a register, and the count of inMemo entries matches the set.
TEST(CommandHelpTest, EveryRegisterWithHelpHasItAndNoOther) {
  for (const auto& reg : kRegisters) {
    auto lines = Register(reg.name);
    EXPECT_EQ(!lines.empty(), kRegistersWithHelp.count(reg.name) == 1) << reg.name;
  }
  for (const auto& entry : RegisterHelpEntries()) EXPECT_TRUE(IsRegisterName(entry.key)) << entry.key;
  EXPECT_EQ(std::count_if(RegisterHelpEntries().begin(), RegisterHelpEntries().end(),
                          [](const RegisterHelpEntry& e) { return e.inMemo; }),
            static_cast<std::ptrdiff_t>(kRegistersWithHelp.size()));
}

// Command lookup trims spaces and tabs around the word but is case-sensitive and matches only the
// whole word. Register lookup trims nothing, so " OUT" and the indexed "OUT1" find no entry.
TEST(CommandHelpTest, LookupTrimsCommandsButNotRegisters) {
  EXPECT_EQ(Command(" SET"), Command("SET"));
  EXPECT_EQ(Command("\tSET  "), Command("SET"));
  EXPECT_THAT(Command("set"), IsEmpty());
  EXPECT_THAT(Command("SET1"), IsEmpty());
  EXPECT_THAT(Command(""), IsEmpty());
  EXPECT_FALSE(Register("OUT").empty());
  EXPECT_THAT(Register(" OUT"), IsEmpty());
  EXPECT_THAT(Register("OUT1"), IsEmpty());
  EXPECT_THAT(Register("out"), IsEmpty());
}

// Help is only ever appended. The first line survives, and lookups that find nothing (register
// "nothing", command ELSE) add no lines.
TEST(CommandHelpTest, LinesAreAppended) {
  std::vector<std::string> lines = {"kept"};
  CommandHelp("DELAY", lines);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines.front(), "kept");
  RegisterHelp("nothing", lines);
  CommandHelp("ELSE", lines);
  EXPECT_EQ(lines.size(), 1 + Command("DELAY").size());
}

// The words of one construct share an entry, except IF and ENDIF, which differ.
TEST(CommandHelpTest, SharedEntries) {
  EXPECT_EQ(Command("WHILE"), Command("ENDWHILE"));
  EXPECT_EQ(Command("SWITCH"), Command("CASE"));
  EXPECT_EQ(Command("SWITCH"), Command("ENDSWITCH"));
  EXPECT_NE(Command("IF"), Command("ENDIF"));
}

// Layout: one or two description lines, a single-space spacer, the heading, then example lines,
// with a tip line last only for SWITCH. A key counts as used when an example starts with it or
// contains it after a space.
TEST(CommandHelpTest, CommandEntriesFollowTheLayout) {
  for (const auto& entry : CommandHelpEntries()) {
    SCOPED_TRACE(std::string(entry.keys.front()));
    auto lines = CommandHelpLines(entry);
    const std::size_t d = entry.description.size();
    ASSERT_TRUE(d == 1 || d == 2);
    for (std::size_t i = 0; i < d; ++i) EXPECT_FALSE(lines[i].empty() || lines[i] == " ");
    ASSERT_GT(lines.size(), d + 2);
    EXPECT_EQ(lines[d], " ");
    EXPECT_EQ(lines[d + 1], "PRZYKŁAD:");
    std::size_t end = lines.size();
    if (entry.keys.front() == "SWITCH") {
      EXPECT_EQ(lines.back(), "TIPS: Function SWITCH cannot be nested");
      --end;
    } else {
      EXPECT_TRUE(entry.tip.empty());
    }
    ASSERT_GT(end, d + 2) << "no example";
    for (std::size_t i = d + 2; i < end; ++i) ExpectExampleLine(lines[i]);
    // Each word the entry explains is shown in use.
    for (auto key : entry.keys) {
      bool used = std::any_of(entry.examples.begin(), entry.examples.end(), [&](const HelpExample& ex) {
        return ex.code.substr(0, key.size()) == key || ex.code.find(" " + std::string(key)) != std::string_view::npos;
      });
      EXPECT_TRUE(used) << key;
    }
  }
}

// Memo layout: description, spacer, parameter line, then an access line that follows the register
// table's readOnly flag. Next comes either a WARTOŚCI: heading with one line per value or a single
// ZAKRES: line, then a spacer, the heading and the examples. Six fixed lines plus one range line
// and one example give the minimum of 8.
TEST(CommandHelpTest, RegisterEntriesFollowTheLayout) {
  for (const auto& entry : RegisterHelpEntries()) {
    if (!entry.inMemo) continue;
    SCOPED_TRACE(std::string(entry.key));
    auto lines = RegisterHelpLines(entry);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_FALSE(lines[0].empty() || lines[0] == " ");
    EXPECT_EQ(lines[1], " ");
    ASSERT_EQ(lines[2].rfind("PAREMETR: ", 0), 0u);
    // FindRegister is tried with true and then with false, so the entry's register is found under
    // either flag value.
    const RegisterInfo* reg = FindRegister(entry.key, true);
    if (!reg) reg = FindRegister(entry.key, false);
    ASSERT_NE(reg, nullptr);
    if (reg->indexed) {
      EXPECT_EQ(lines[2].rfind("PAREMETR: " + std::string(entry.key) + "1...", 0), 0u) << lines[2];
    } else {
      EXPECT_EQ(lines[2], "PAREMETR: ---");
    }
    EXPECT_EQ(lines[3], reg->readOnly ? "DOSTĘP: odczyt" : "DOSTĘP: zapis/odczyt");
    std::size_t i = 4;
    if (lines[i] == "WARTOŚCI:") {
      EXPECT_FALSE(entry.values.empty());
      // Skips the heading and one line per listed value, so that i lands on the spacer.
      i += 1 + entry.values.size();
    } else {
      EXPECT_EQ(lines[i].rfind("ZAKRES: ", 0), 0u) << lines[i];
      EXPECT_GT(lines[i].size(), 8u);
      ++i;
    }
    ASSERT_LT(i + 2, lines.size());
    EXPECT_EQ(lines[i], " ");
    EXPECT_EQ(lines[i + 1], "PRZYKŁAD:");
    for (std::size_t k = i + 2; k < lines.size(); ++k) ExpectExampleLine(lines[k]);
    bool mentioned = std::any_of(entry.examples.begin(), entry.examples.end(), [&](const HelpExample& ex) {
      return ex.code.find(entry.key) != std::string_view::npos;
    });
    EXPECT_TRUE(mentioned) << "no example uses the register";
  }
}

// Pins the full Polish text of one command and one register, so any wording or layout change shows
// up here as well as in the shape tests.
TEST(CommandHelpTest, ExactLinesOfOneEntry) {
  EXPECT_THAT(Command("DELAY"), ElementsAre("Opóźnienie: wstrzymanie programu na podany czas w sekundach.",
                                            "Część ułamkową oddziela się kropką (0.5, nie 0,5).", " ",
                                            "PRZYKŁAD:", "DELAY 0.1  - odczekanie 100 ms", "DELAY 2  - odczekanie 2 s",
                                            "DELAY $R10  - odczekanie czasu zapisanego w rejestrze Modbus $R10"));
  EXPECT_THAT(Register("INPUTS"),
              ElementsAre("Wszystkie wejścia cyfrowe naraz, jako maska bitowa.", " ", "PAREMETR: ---", "DOSTĘP: odczyt",
                          "ZAKRES: 0...65535", " ",
                          "PRZYKŁAD:", "SET $I0 = INPUTS  - zapis stanu wszystkich wejść do rejestru Modbus $I0"));
}

// The memo speaks the language the user chose, with the same code.
TEST(CommandHelpTest, ExactLinesOfOneEntryInEnglish) {
  EXPECT_THAT(
      Command(" DELAY", Language::English),
      ElementsAre("Delay: pauses the program for the given time in seconds.",
                  "The fraction is written after a point (0.5, not 0,5).", " ", "EXAMPLE:", "DELAY 0.1  - wait 100 ms",
                  "DELAY 2  - wait 2 s", "DELAY $R10  - wait the time held in Modbus register $R10"));
  EXPECT_THAT(Register("INPUTS", Language::English),
              ElementsAre("All digital inputs at once, as a bit mask.", " ", "PARAMETER: ---", "ACCESS: read",
                          "RANGE: 0...65535", " ",
                          "EXAMPLE:", "SET $I0 = INPUTS  - store the state of all inputs in Modbus register $I0"));
  EXPECT_THAT(Command("ELSE", Language::English), IsEmpty());
}

// Collects what a run reports, so a failing example shows its console.
class RecordingSink : public CompileSink {
 public:
  // Every error-styled console line and every marked line counts as an error. All console text is
  // kept for the failure message.
  void ConsoleLine(std::string_view utf8, ConsoleStyle style) override {
    text += std::string(utf8) + "\n";
    if (style == ConsoleStyle::Error) ++errors;
  }
  void ClearMarks() override {}
  void MarkErrorLine(int) override { ++errors; }
  void MarkBreakpointLine(int) override {}
  std::string text;
  int errors = 0;
};

// The examples of one entry, written one after another, form a program the
// compiler accepts: a user who copies them gets no error, and every example
// line other than an ordinary label or a definition stores a record.
::testing::AssertionResult ExamplesCompile(std::string_view what, const std::vector<HelpExample>& examples) {
  // A line ending in ':' is a label and one starting with '#' a definition. Neither adds a record
  // unless it is an INT_ or HARDINT_ label. The introduction's 16 lines therefore expect 14
  // records, since MAIN: and #PREDKOSC 200 store nothing.
  std::vector<std::string> program;
  int commands = 0;
  for (const auto& ex : examples) {
    program.emplace_back(ex.code);
    // Interrupt labels store their vector record; other labels and definitions store nothing.
    const bool label = ex.code.back() == ':';
    const bool definition = ex.code.front() == '#';
    if ((!label && !definition) || ex.code.starts_with("INT_") || ex.code.starts_with("HARDINT_")) ++commands;
  }
  CompilerState state;
  CompileOptions options;
  options.isPositionName = [](std::string_view name) { return name == "POS0"; };
  RecordingSink sink;
  const CompileOutcome outcome = CompileProgram(state, program, options, sink);
  // A pass needs all three: an ok outcome, no error seen by the sink, and exactly the expected
  // number of instructions.
  if (outcome.ok && sink.errors == 0 && state.image.instructionCount == commands) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << state.image.instructionCount << " records of " << commands
                                       << "\n"
                                       << sink.text;
}

TEST(HelpExamplesTest, CommandExamplesCompile) {
  for (const auto& entry : CommandHelpEntries()) EXPECT_TRUE(ExamplesCompile(entry.keys.front(), entry.examples));
}

TEST(HelpExamplesTest, RegisterExamplesCompile) {
  for (const auto& entry : RegisterHelpEntries()) EXPECT_TRUE(ExamplesCompile(entry.key, entry.examples));
}

// The forms the page's introduction shows, in one program.
TEST(HelpExamplesTest, IntroductionFormsCompile) {
  EXPECT_TRUE(ExamplesCompile("introduction", {{"#PREDKOSC 200", ""},
                                               {"MAIN:", ""},
                                               {"VABS PREDKOSC", ""},
                                               {"SET $b10 = $B10", ""},
                                               {"SET $I10 = $D10", ""},
                                               {"SET $R10 = -2.5", ""},
                                               {"SET LICZNIK = 0x1F", ""},
                                               {"SET OUT1 = VMAX", ""},
                                               {"SET CFGINT_IN1 = RIS_FALL", ""},
                                               {"SET OUT2 = CLOSE", ""},
                                               {"WAIT STATUS = M_POS_LIM_R", ""},
                                               {"JUMP MAIN", ""},
                                               {"INT_IN1:", ""},
                                               {"RETURN", ""},
                                               {"HARDINT_TICK:", ""},
                                               {"JUMP MAIN", ""}}));
}

// The checker itself must reject a wrong program: writing an input, a comma decimal point, and an
// IF left open each fail.
TEST(HelpExamplesTest, CheckerCatchesAWrongExample) {
  EXPECT_FALSE(ExamplesCompile("input assigned", {{"SET IN1 = 1", "x"}}));
  EXPECT_FALSE(ExamplesCompile("comma decimal", {{"DELAY 0,5", "x"}}));
  EXPECT_FALSE(ExamplesCompile("open IF", {{"IF IN1 = 1", "x"}}));
}

// The help pages shipped in docs/ are generated from the entries. Run the tests
// with KTR_UPDATE_DOCS=1 to rewrite them after changing a text.
void ExpectShippedPage(const char* file, Language lang) {
  // When KTR_UPDATE_DOCS is exactly "1", the page is written before the comparison, so the run
  // refreshes the file and then passes. Any other value only compares. Both streams use binary
  // mode, so line endings are compared as raw bytes.
  const std::string html = RenderLanguageHelpHtml(lang);
  const std::string path = (std::filesystem::path(KTR_SOURCE_DIR) / "docs" / file).string();
  if (const char* update = std::getenv("KTR_UPDATE_DOCS"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << html;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(shipped == html) << "docs/" << file << " is out of date; run with KTR_UPDATE_DOCS=1";
}

TEST(LanguageHelpPageTest, ShippedPageMatchesTheEntries) { ExpectShippedPage("zml_help.html", Language::Polish); }

TEST(LanguageHelpPageTest, ShippedEnglishPageMatchesTheEntries) {
  ExpectShippedPage("zml_help_en.html", Language::English);
}

// Every keyword and every register of the language has its entry on both pages,
// and the words each entry names are shown in its examples.
TEST(LanguageHelpPageTest, PagesCoverEveryCommandAndRegister) {
  // Both languages get the same checks. The key set rejects a word named by two entries and must
  // reach the size of kKeywords, so each keyword has exactly one page entry. Here an example must
  // begin with its key, which is stricter than the memo check.
  for (Language lang : {Language::Polish, Language::English}) {
    SCOPED_TRACE(lang == Language::English ? "English" : "Polish");
    const std::string html = RenderLanguageHelpHtml(lang);
    std::set<std::string_view> keys;
    for (const CommandHelpEntry* entry : DocumentCommandEntries()) {
      ASSERT_FALSE(entry->examples.empty()) << entry->keys.front();
      ASSERT_FALSE(entry->description.empty()) << entry->keys.front();
      for (auto key : entry->keys) {
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        const bool used = std::any_of(entry->examples.begin(), entry->examples.end(),
                                      [&](const HelpExample& ex) { return ex.code.substr(0, key.size()) == key; });
        EXPECT_TRUE(used) << "no example begins with " << key;
      }
    }
    for (const auto& kw : kKeywords) {
      EXPECT_TRUE(keys.count(kw.name)) << "no entry for " << kw.name;
      EXPECT_NE(html.find("id=\"" + LanguageHelpAnchor(kw.name) + "\""), std::string::npos) << kw.name;
    }
    EXPECT_EQ(keys.size(), kKeywords.size());

    // Page register entries must match kRegisters one for one, in order and in readOnly. Each
    // entry has either a range or a list of values, never both and never neither.
    const auto regs = DocumentRegisterEntries();
    ASSERT_EQ(regs.size(), kRegisters.size());
    for (std::size_t i = 0; i < kRegisters.size(); ++i) {
      const RegisterHelpEntry& entry = *regs[i];
      EXPECT_EQ(entry.key, kRegisters[i].name) << "register table order";
      EXPECT_EQ(entry.readOnly, kRegisters[i].readOnly) << entry.key;
      EXPECT_FALSE(entry.description.empty()) << entry.key;
      EXPECT_TRUE(entry.range.empty() != entry.values.empty()) << entry.key;
      const bool used = std::any_of(entry.examples.begin(), entry.examples.end(), [&](const HelpExample& ex) {
        return ex.code.find(entry.key) != std::string_view::npos;
      });
      EXPECT_TRUE(used) << "no example uses " << entry.key;
      EXPECT_NE(html.find("id=\"reg-" + std::string(entry.key) + "\""), std::string::npos) << entry.key;
    }
  }
}

// Every text has its English side, written in plain ASCII; a text written
// once (a range, a parameter) is one that reads the same in both languages.
TEST(LanguageHelpPageTest, EveryTextHasItsEnglishSide) {
  // The Polish and English sides are empty together or not at all, and the English side must be
  // ASCII.
  auto expect = [](const HelpText& t) {
    EXPECT_EQ(t.pl.empty(), t.en.empty()) << t.pl;
    EXPECT_TRUE(IsAscii(t.en)) << t.en;
  };
  for (const auto& entry : CommandHelpEntries()) {
    SCOPED_TRACE(std::string(entry.keys.front()));
    for (const auto& line : entry.description) expect(line);
    for (const auto& ex : entry.examples) expect(ex.explanation);
    expect(entry.tip);
  }
  for (const auto& entry : RegisterHelpEntries()) {
    SCOPED_TRACE(std::string(entry.key));
    expect(entry.description);
    expect(entry.parameter);
    expect(entry.range);
    for (const auto& v : entry.values) expect(v);
    for (const auto& ex : entry.examples) expect(ex.explanation);
  }
}

// Commands get a cmd- anchor and registers a reg- anchor. Words that share an entry point at its
// first word, and ELSE keeps its own anchor even though it has no memo help. An indexed name or a
// lowercase word gets an empty anchor.
TEST(LanguageHelpPageTest, AnchorsOfWords) {
  EXPECT_EQ(LanguageHelpAnchor("SET"), "cmd-SET");
  EXPECT_EQ(LanguageHelpAnchor("ENDWHILE"), "cmd-WHILE");
  EXPECT_EQ(LanguageHelpAnchor("CASE"), "cmd-SWITCH");
  EXPECT_EQ(LanguageHelpAnchor("ELSE"), "cmd-ELSE");
  EXPECT_EQ(LanguageHelpAnchor("OUT"), "reg-OUT");
  EXPECT_EQ(LanguageHelpAnchor("TIM"), "reg-TIM");
  EXPECT_EQ(LanguageHelpAnchor("OUT1"), "");
  EXPECT_EQ(LanguageHelpAnchor("set"), "");
  EXPECT_TRUE(LanguageHelpHasAnchor("komendy"));
  EXPECT_TRUE(LanguageHelpHasAnchor("reg-POWER"));
  EXPECT_FALSE(LanguageHelpHasAnchor("reg-NOTHING"));
  EXPECT_FALSE(LanguageHelpHasAnchor(""));
}

// Example code free of <, > and & must appear verbatim inside a code element. The IF example shows
// that '>' is written as &gt; and never appears raw.
TEST(LanguageHelpPageTest, PageListsEveryEntryAndEscapesCode) {
  const std::string html = RenderLanguageHelpHtml();
  for (const auto& entry : CommandHelpEntries()) {
    EXPECT_NE(html.find("id=\"cmd-" + std::string(entry.keys.front()) + "\""), std::string::npos);
    for (const auto& ex : entry.examples) {
      if (ex.code.find_first_of("<>&") == std::string_view::npos) {
        EXPECT_NE(html.find("<code>" + std::string(ex.code) + "</code>"), std::string::npos) << ex.code;
      }
    }
  }
  for (const auto& entry : RegisterHelpEntries())
    EXPECT_NE(html.find("id=\"reg-" + std::string(entry.key) + "\""), std::string::npos);
  EXPECT_NE(html.find("<code>IF $I20 &gt; 500</code>"), std::string::npos);
  EXPECT_EQ(html.find("$I20 > 500"), std::string::npos);
}

}  // namespace
}  // namespace ktr
