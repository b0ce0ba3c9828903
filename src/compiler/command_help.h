#pragma once
// Help texts for the editor's command and register lists, and the language
// help page built from the same entries.
//
// A command entry: one or two description lines, " ", "PRZYKŁAD:", then
// example lines "command  - explanation". A register entry: a description
// line, " ", "PAREMETR: ...", "DOSTĘP: ...", "ZAKRES: ..." or "WARTOŚCI:"
// with one line per value, " ", "PRZYKŁAD:" and example lines.
// All texts are UTF-8.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/language.h"

namespace ktr {

struct HelpExample {
  std::string_view code;         // one line of ZML as it would stand in a program
  std::string_view explanation;
};

struct CommandHelpEntry {
  std::vector<std::string_view> keys;         // keywords that show this entry
  std::vector<std::string_view> description;  // one or two lines
  std::vector<HelpExample> examples;
  std::string_view tip;                       // a closing line, empty for most entries
};

struct RegisterHelpEntry {
  std::string_view key;
  std::string_view description;
  std::string_view parameter;  // text after "PAREMETR: "
  bool readOnly = false;
  std::string_view range;               // text after "ZAKRES: "; empty when values are listed
  std::vector<std::string_view> values;  // lines after "WARTOŚCI:"
  std::vector<HelpExample> examples;
};

const std::vector<CommandHelpEntry>& CommandHelpEntries();
const std::vector<RegisterHelpEntry>& RegisterHelpEntries();

// The entry shown for a keyword or register name, nullptr when there is none.
const CommandHelpEntry* FindCommandHelp(std::string_view keyword);
const RegisterHelpEntry* FindRegisterHelp(std::string_view name);

// Appends the help lines of an item of the editor's command list; the item is
// trimmed first (the list shows each keyword after a space). Nothing for a
// word without an entry, "ELSE" among them.
void CommandHelp(std::string_view text, std::vector<std::string>& lines);
// The same for an item of the register list, compared as it stands.
void RegisterHelp(std::string_view text, std::vector<std::string>& lines);

// The lines of one entry.
std::vector<std::string> CommandHelpLines(const CommandHelpEntry& entry);
std::vector<std::string> RegisterHelpLines(const RegisterHelpEntry& entry);

// The same entries in English: the same keys in the same order, the same
// example code, English descriptions and explanations.
const std::vector<CommandHelpEntry>& CommandHelpEntriesEn();
const std::vector<RegisterHelpEntry>& RegisterHelpEntriesEn();

// The entries of the language help page. The page covers every keyword and
// every register: besides the entries above (which the editor's help memo
// shows) it explains ELSE and the registers the memo leaves out. Commands in
// the order of the memo with ELSE after IF; registers in register table order.
std::vector<const CommandHelpEntry*> DocumentCommandEntries(Language lang);
std::vector<const RegisterHelpEntry*> DocumentRegisterEntries(Language lang);

// The language help page (HTML, UTF-8) the help window shows; docs/zml_help.html
// and docs/zml_help_en.html are these pages.
std::string RenderLanguageHelpHtml(Language lang = Language::Polish);

// The anchor of the page's entry for a keyword or register name ("cmd-WHILE"
// for "ENDWHILE", "reg-OUT" for "OUT"), empty for another word.
std::string LanguageHelpAnchor(std::string_view word);
// Whether the page has an element with this id.
bool LanguageHelpHasAnchor(std::string_view anchor);

}  // namespace ktr
