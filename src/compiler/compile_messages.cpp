#include "compiler/compile_messages.h"

#include "compiler/compile_codes.h"
#include "util/cp1250.h"

namespace ktr {

namespace {

const char* ErrorText(int c) {
  switch (c) {
    case kErrBadDefinition:
      return "Błędna definicja (sprawdź czy nie zawiera nazw etykiet lub nazw i znaków zastrzeżonych)";
    case kErrProgramTooLarge:
      return "Przekroczony rozmiar programu (2000 linii)";
    case kErrUnknownCommand:
      return "Nierozpoznana funkcja";
    case kErrTrailingText:
      return "Niezdefiniowane znaki za komendą";
    case kErrForbiddenCharacter:
      return "Niedozwolony znak w nazwie";
    case kErrReservedName:
      return "Zarezerwowana nazwa dla zmiennej";
    case kErrUnknownVariable:
      return "Nierozpoznana zmienna";
    case kErrNumericLabel:
      return "Etykieta nie może być liczbą";
    case kErrBadLabelName:
      return "Zastrzeżona lub błędna nazwa etykiety";
    case kErrLabelAtEnd:
      return "Etykieta nie może kończyć programu";
    case kErrDuplicateLabel:
      return "Wielokrotne wystąpienie tej samej etykiety";
    case kErrTooManyLabels:
      return "Przekroczona liczba etykiet (Maks. 128)";
    case kErrBadJumpLabel:
      return "Błędna lub nieistniejąca etykieta skoku";
    case kErrBadSet:
      return "Błędna komenda funkcji SET";
    case kErrArgumentCount:
      return "Za mała lub za duza ilośc argumentów";
    case kErrTooManyVariables:
      return "Przekroczona liczba zmiennych (Maks. 128)";
    case kErrNumberTooLarge:
      return "Przekroczona wartość liczbowa. Maksymalna wartość to (+/-)16777216";
    case kErrBadModbusAddress:
      return "Błędny adres rejestru MODBUS";
    case kErrSetWithoutEquals:
      return "Niewłaściwy operator funkcji SET - powinien  być \"=\" ";
    case kErrBadComparison:
      return "Niewłaściwy operator funkcji IF - powinien  być \"=\" lub \"<\" lub \">\" ";
    case kErrVariableNamedLikePosition:
      return "Nazwa zmiennej nie może być taka sama jak nazwa istniejącej pozycji";
    case kErrReadOnly:
      return "Uzyta zmienna jest tylko do odczytu ";
    case kErrIfWithoutEndif:
      return "Brak końca warunku IF - ENDIF";
    case kErrWhileWithoutEndwhile:
      return "Brak końca warunku WHILE - ENDWHILE";
    case kErrIfElseEndif:
      return "Błąd IF - ELSE - ENDIF";
    case kErrExtraEndwhile:
      return "Nadmiarowy koniec warunku WHILE - ENDWHILE";
    case kErrDecimalSeparator:
      return "Użyty niewłaściwy separator dziesiętny (',' zamiast '.')";
    case kErrTokenTooLong:
      return "Przekroczona długość zmiennej";
    case kErrNestedSwitch:
      return "Błąd warunku SWITCH - ENDSWITCH";
    case kErrFractionalArgument:
      return "Argument nie może być wartością zmiennoprzecinkową";
    case kErrReturnInHardInt:
      return "Etykieta przerwania typu HARDINT_ nie może być zakończona komendą RETURN";
    case kErrBadFirstArgument:
      return "Błędny pierwszy argument funkcji";
    default:
      return nullptr;
  }
}

std::string LinePrefix(int lineIndex) { return "Linia " + std::to_string(lineIndex + 1) + " : "; }

}  // namespace

std::string CompileErrorMessage(int code) {
  const int c = code & ~kErrorFlag;
  if (const char* text = ErrorText(c)) return "BŁĄD " + std::to_string(c) + " " + text;
  return "BŁĄD: Niezidentyfikowany błąd";
}

std::string CompileErrorLine(int code, int lineIndex) { return LinePrefix(lineIndex) + CompileErrorMessage(code); }

std::string CompileWarningMessage(int code, std::string_view nameCp1250, Language lang, int count) {
  const int c = code & ~kWarningFlag;
  if (c == kNewVariable) return "UWAGA Ustawiono zmienną : \"" + Cp1250ToUtf8(nameCp1250) + "\"";
  if (c == kNoSuchInputOutput) {
    const bool output = nameCp1250.starts_with("OUT");
    const std::string name = Cp1250ToUtf8(nameCp1250);
    const std::string range = " 1..." + std::to_string(count) + ")";
    if (lang == Language::English)
      return "WARNING The connected controller has no " + std::string(output ? "output " : "input ") + name + " (" +
             (output ? "outputs" : "inputs") + range;
    return "UWAGA Podłączony sterownik nie ma " + std::string(output ? "wyjścia " : "wejścia ") + name + " (" +
           (output ? "wyjścia" : "wejścia") + range;
  }
  return {};
}

std::string CompileWarningLine(int code, int lineIndex, std::string_view nameCp1250, Language lang, int count) {
  return LinePrefix(lineIndex) + CompileWarningMessage(code, nameCp1250, lang, count);
}

std::string CompileFailureLine() { return "Kompilacja zakończona BŁĘDEM" + std::string(74, ' '); }

std::string CompileSummaryLine(Language lang, int instructions, int instructionLimit, int variables, int variableLimit,
                               int labels) {
  const bool en = lang == Language::English;
  std::string s = en ? "Program size: commands " : "Rozmiar programu: komendy ";
  s += std::to_string(instructions) + "/" + std::to_string(instructionLimit);
  s += en ? ", variables " : ", zmienne ";
  s += std::to_string(variables) + "/" + std::to_string(variableLimit);
  s += en ? ", labels " : ", etykiety ";
  s += std::to_string(labels) + "/128";
  return s;
}

std::string CompileSuccessLine(Language lang) {
  return lang == Language::English ? "Compilation completed SUCCESSFULLY" : "Kompilacja zakończona SUKCESEM";
}

std::string CompiledFileNotWrittenLine(Language lang, std::string_view error) {
  return (lang == Language::English ? "ERROR: " : "BŁĄD: ") + std::string(error);
}

}  // namespace ktr
