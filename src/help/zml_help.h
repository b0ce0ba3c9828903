#pragma once
// Help for the ZML language: one table of entries with the Polish and the
// English text side by side, from which the editor's help memo, the hints
// panel, the hover texts and the language help page are built.
//
// A command's memo: one or two description lines, " ", "PRZYKŁAD:", then
// example lines "command  - explanation". A register's memo: a description
// line, " ", "PAREMETR: ...", "DOSTĘP: ...", "ZAKRES: ..." or "WARTOŚCI:"
// with one line per value, " ", "PRZYKŁAD:" and example lines.
// All texts are UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "util/language.h"

namespace ktr {

// One help text in both languages; a text that reads the same in both (a
// range such as "0...65535") is written once.
struct HelpText {
  std::string_view pl;
  std::string_view en;

  constexpr HelpText() = default;
  constexpr HelpText(const char* both) : pl(both), en(both) {}
  constexpr HelpText(std::string_view polish, std::string_view english) : pl(polish), en(english) {}

  std::string_view In(Language lang) const { return lang == Language::English ? en : pl; }
  bool empty() const { return pl.empty(); }
};

struct HelpExample {
  std::string_view code;  // one line of ZML as it would stand in a program, the same in both languages
  HelpText explanation;
};

struct CommandHelpEntry {
  std::vector<std::string_view> keys;  // keywords that show this entry
  std::vector<HelpText> description;   // one or two lines
  std::vector<HelpExample> examples;
  HelpText tip;        // a closing line, empty for most entries
  bool inMemo = true;  // false: only the language help page explains it (ELSE)
};

struct RegisterHelpEntry {
  std::string_view key;
  HelpText description;
  HelpText parameter;  // text after "PAREMETR: "
  bool readOnly = false;
  HelpText range;                // text after "ZAKRES: "; empty when values are listed
  std::vector<HelpText> values;  // lines after "WARTOŚCI:"
  std::vector<HelpExample> examples;
  bool inMemo = true;  // false: a register the memo leaves out and the page explains
};

// Every entry: commands in the memo's order with ELSE after IF; registers
// with a memo entry in the memo's order, then the others.
const std::vector<CommandHelpEntry>& CommandHelpEntries();
const std::vector<RegisterHelpEntry>& RegisterHelpEntries();

// The memo's entry for a keyword or register name, nullptr when the memo
// shows nothing for it.
const CommandHelpEntry* FindCommandHelp(std::string_view keyword);
const RegisterHelpEntry* FindRegisterHelp(std::string_view name);

// Appends the memo lines of an item of the editor's command list; the item is
// trimmed first (the list shows each keyword after a space). Nothing for a
// word without an entry, "ELSE" among them.
void CommandHelp(std::string_view text, std::vector<std::string>& lines, Language lang = Language::Polish);
// The same for an item of the register list, compared as it stands.
void RegisterHelp(std::string_view text, std::vector<std::string>& lines, Language lang = Language::Polish);

// The memo lines of one entry.
std::vector<std::string> CommandHelpLines(const CommandHelpEntry& entry, Language lang = Language::Polish);
std::vector<std::string> RegisterHelpLines(const RegisterHelpEntry& entry, Language lang = Language::Polish);

// The entries of the language help page: every keyword and every register.
// Commands in the memo's order with ELSE after IF; registers in register
// table order.
std::vector<const CommandHelpEntry*> DocumentCommandEntries();
std::vector<const RegisterHelpEntry*> DocumentRegisterEntries();

// The language help page (HTML, UTF-8) the help window shows; docs/zml_help.html
// and docs/zml_help_en.html are these pages.
std::string RenderLanguageHelpHtml(Language lang = Language::Polish);

// The anchor of the page's entry for a keyword or register name ("cmd-WHILE"
// for "ENDWHILE", "reg-OUT" for "OUT"), empty for another word.
std::string LanguageHelpAnchor(std::string_view word);
// Whether the page has an element with this id.
bool LanguageHelpHasAnchor(std::string_view anchor);

}  // namespace ktr
