/*
 * Builds the compiler's console texts, in Polish or English, from result codes and counts. A
 * private table pairs each error number with its two texts. CompileErrorMessage strips the error
 * bit and looks the number up, and the *Line variants put a 1-based line prefix before the
 * message. Warning texts exist only for codes 10 and 11, and the Windows-1250 name they carry is
 * converted to UTF-8. The failure, summary, success and file-error lines are built from fixed
 * texts plus the numbers and strings the caller passes.
 */
#include "compiler/compile_messages.h"

#include "compiler/compile_codes.h"
#include "util/cp1250.h"

namespace ktr {

namespace {

// One table row: the error number without bit 0x80, then its Polish and English texts.
struct ErrorText {
  int code;
  const char* pl;
  const char* en;
};

// The Polish texts are the controller tools' own, typos included; the English
// ones say the same.
constexpr ErrorText kErrorTexts[] = {
    {kErrBadDefinition, "Błędna definicja (sprawdź czy nie zawiera nazw etykiet lub nazw i znaków zastrzeżonych)",
     "Bad definition (check that it holds no label names or reserved names and characters)"},
    {kErrProgramTooLarge, "Przekroczony rozmiar programu (2000 linii)", "Program size exceeded (2000 lines)"},
    {kErrUnknownCommand, "Nierozpoznana funkcja", "Unknown function"},
    {kErrTrailingText, "Niezdefiniowane znaki za komendą", "Undefined characters after the command"},
    {kErrForbiddenCharacter, "Niedozwolony znak w nazwie", "Character not allowed in a name"},
    {kErrReservedName, "Zarezerwowana nazwa dla zmiennej", "Reserved name used for a variable"},
    {kErrUnknownVariable, "Nierozpoznana zmienna", "Unknown variable"},
    {kErrNumericLabel, "Etykieta nie może być liczbą", "A label cannot be a number"},
    {kErrBadLabelName, "Zastrzeżona lub błędna nazwa etykiety", "Reserved or bad label name"},
    {kErrLabelAtEnd, "Etykieta nie może kończyć programu", "A label cannot end the program"},
    {kErrDuplicateLabel, "Wielokrotne wystąpienie tej samej etykiety", "The same label appears more than once"},
    {kErrTooManyLabels, "Przekroczona liczba etykiet (Maks. 128)", "Too many labels (max. 128)"},
    {kErrBadJumpLabel, "Błędna lub nieistniejąca etykieta skoku", "Bad or missing jump label"},
    {kErrBadSet, "Błędna komenda funkcji SET", "Bad SET command"},
    {kErrArgumentCount, "Za mała lub za duza ilośc argumentów", "Too few or too many arguments"},
    {kErrTooManyVariables, "Przekroczona liczba zmiennych (Maks. 128)", "Too many variables (max. 128)"},
    {kErrNumberTooLarge, "Przekroczona wartość liczbowa. Maksymalna wartość to (+/-)16777216",
     "Number too large. The largest value is (+/-)16777216"},
    {kErrBadModbusAddress, "Błędny adres rejestru MODBUS", "Bad MODBUS register address"},
    {kErrSetWithoutEquals, "Niewłaściwy operator funkcji SET - powinien  być \"=\" ",
     "Wrong operator in SET - it should be \"=\""},
    {kErrBadComparison, "Niewłaściwy operator funkcji IF - powinien  być \"=\" lub \"<\" lub \">\" ",
     "Wrong operator in IF - it should be \"=\", \"<\" or \">\""},
    {kErrVariableNamedLikePosition, "Nazwa zmiennej nie może być taka sama jak nazwa istniejącej pozycji",
     "A variable cannot have the name of an existing position"},
    {kErrReadOnly, "Uzyta zmienna jest tylko do odczytu ", "The variable used is read-only"},
    {kErrIfWithoutEndif, "Brak końca warunku IF - ENDIF", "IF without its end - ENDIF"},
    {kErrWhileWithoutEndwhile, "Brak końca warunku WHILE - ENDWHILE", "WHILE without its end - ENDWHILE"},
    {kErrIfElseEndif, "Błąd IF - ELSE - ENDIF", "IF - ELSE - ENDIF error"},
    {kErrExtraEndwhile, "Nadmiarowy koniec warunku WHILE - ENDWHILE", "ENDWHILE without its WHILE"},
    {kErrDecimalSeparator, "Użyty niewłaściwy separator dziesiętny (',' zamiast '.')",
     "Wrong decimal separator (',' instead of '.')"},
    {kErrTokenTooLong, "Przekroczona długość zmiennej", "Variable too long"},
    {kErrNestedSwitch, "Błąd warunku SWITCH - ENDSWITCH", "SWITCH - ENDSWITCH error"},
    {kErrFractionalArgument, "Argument nie może być wartością zmiennoprzecinkową",
     "The argument cannot be a fractional value"},
    {kErrReturnInHardInt, "Etykieta przerwania typu HARDINT_ nie może być zakończona komendą RETURN",
     "A HARDINT_ interrupt label cannot end with RETURN"},
    {kErrBadFirstArgument, "Błędny pierwszy argument funkcji", "Bad first argument of the function"},
};

// Linear search that returns the first row with that number, or nullptr when no row has it.
const ErrorText* FindErrorText(int c) {
  for (const ErrorText& t : kErrorTexts)
    if (t.code == c) return &t;
  return nullptr;
}

std::string LinePrefix(int lineIndex, Language lang) {
  return (lang == Language::English ? "Line " : "Linia ") + std::to_string(lineIndex + 1) + " : ";
}

}  // namespace

std::string CompileErrorMessage(int code, Language lang) {
  // Clears only bit 0x80, so AsLineError(17) (0x91) becomes 17, and a code that already lacks the
  // bit passes through unchanged.
  const int c = code & ~kErrorFlag;
  const bool en = lang == Language::English;
  if (const ErrorText* text = FindErrorText(c))
    return (en ? "ERROR " : "BŁĄD ") + std::to_string(c) + " " + (en ? text->en : text->pl);
  // Any number without a row gets this text, which shows no number. For example,
  // kUnidentifiedResult 254 masks to 126, which has no row.
  return en ? "ERROR: Unidentified error" : "BŁĄD: Niezidentyfikowany błąd";
}

std::string CompileErrorLine(int code, int lineIndex, Language lang) {
  return LinePrefix(lineIndex, lang) + CompileErrorMessage(code, lang);
}

std::string CompileWarningMessage(int code, std::string_view nameCp1250, Language lang, int count) {
  // Clears bit 0x8000, so 10 and kNewVariableWarning (0x800A) both select the new-variable text.
  const int c = code & ~kWarningFlag;
  if (c == kNewVariable)
    return (lang == Language::English ? "WARNING Variable set : \"" : "UWAGA Ustawiono zmienną : \"") +
           Cp1250ToUtf8(nameCp1250) + "\"";
  if (c == kNoSuchInputOutput) {
    // The noun depends only on the name: a name that starts with "OUT" counts as an output, and
    // any other name counts as an input.
    const bool output = nameCp1250.starts_with("OUT");
    const std::string name = Cp1250ToUtf8(nameCp1250);
    // count is the number of inputs or outputs the controller has. With count 2, the text ends in
    // " (wyjścia 1...2)" or " (outputs 1...2)".
    const std::string range = " 1..." + std::to_string(count) + ")";
    if (lang == Language::English)
      return "WARNING The connected controller has no " + std::string(output ? "output " : "input ") + name + " (" +
             (output ? "outputs" : "inputs") + range;
    return "UWAGA Podłączony sterownik nie ma " + std::string(output ? "wyjścia " : "wejścia ") + name + " (" +
           (output ? "wyjścia" : "wejścia") + range;
  }
  // Any other warning code gives an empty message, and CompileWarningLine still puts the line
  // prefix in front of it.
  return {};
}

std::string CompileWarningLine(int code, int lineIndex, std::string_view nameCp1250, Language lang, int count) {
  // Unlike CompileErrorLine, no bit is checked here, so the caller must pass a warning code.
  return LinePrefix(lineIndex, lang) + CompileWarningMessage(code, nameCp1250, lang, count);
}

std::string CompileFailureLine(Language lang) {
  if (lang == Language::English) return "Compilation completed with ERRORS";
  // The Polish failure line is padded with 74 trailing blanks, and the English one has none.
  return "Kompilacja zakończona BŁĘDEM" + std::string(74, ' ');
}

std::string CompileSummaryLine(Language lang, int instructions, int instructionLimit, int variables, int variableLimit,
                               int labels) {
  const bool en = lang == Language::English;
  std::string s = en ? "Program size: commands " : "Rozmiar programu: komendy ";
  // The instruction and variable limits come from the caller as effective limits, while the label
  // limit below is fixed at 128.
  s += std::to_string(instructions) + "/" + std::to_string(instructionLimit);
  s += en ? ", variables " : ", zmienne ";
  s += std::to_string(variables) + "/" + std::to_string(variableLimit);
  s += en ? ", labels " : ", etykiety ";
  // The count is printed as given, so a value above 128 shows as, for example, "129/128".
  s += std::to_string(labels) + "/128";
  return s;
}

std::string CompileSuccessLine(Language lang) {
  return lang == Language::English ? "Compilation completed SUCCESSFULLY" : "Kompilacja zakończona SUKCESEM";
}

std::string CompiledFileNotWrittenLine(Language lang, std::string_view error) {
  // The writer's error text is appended unchanged after "ERROR: " or "BŁĄD: ", with no line
  // prefix, because a file error belongs to no program line.
  return (lang == Language::English ? "ERROR: " : "BŁĄD: ") + std::string(error);
}

}  // namespace ktr
