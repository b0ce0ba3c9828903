#pragma once
// The console texts of a compile: error and warning lines, the summary and
// the closing lines. All texts are UTF-8.

#include <string>
#include <string_view>

#include "util/language.h"

namespace ktr {

// "BŁĄD 17 Nierozpoznana zmienna" for a result code (bit 0x80 ignored);
// "BŁĄD: Niezidentyfikowany błąd" for a code without a message. In English
// "ERROR 17 Unknown variable".
std::string CompileErrorMessage(int code, Language lang = Language::Polish);
// "Linia 7 : BŁĄD 17 Nierozpoznana zmienna" for the 0-based line index 6; in
// English "Line 7 : ERROR 17 Unknown variable".
std::string CompileErrorLine(int code, int lineIndex, Language lang = Language::Polish);
// "Linia 3 : UWAGA Ustawiono zmienną : "NOWA"" (English "Line 3 : WARNING
// Variable set : "NOWA"") for code 10 (with or without
// bit 0x8000); the name is Windows-1250 and printed as UTF-8. For code 11 the
// name is the input or output and count how many the controller has:
// "Linia 4 : UWAGA Podłączony sterownik nie ma wyjścia OUT5 (wyjścia 1...2)",
// in English "WARNING The connected controller has no output OUT5 (outputs
// 1...2)". Any other code gives the line prefix with an empty message.
std::string CompileWarningLine(int code, int lineIndex, std::string_view nameCp1250, Language lang = Language::Polish,
                               int count = 0);
// The warning line without its "Linia n : " prefix.
std::string CompileWarningMessage(int code, std::string_view nameCp1250, Language lang = Language::Polish,
                                  int count = 0);

// The closing line of a failed compile (the Polish one with its trailing blanks).
std::string CompileFailureLine(Language lang = Language::Polish);
// "Rozmiar programu: komendy 25/2000, zmienne 3/128, etykiety 2/128".
std::string CompileSummaryLine(Language lang, int instructions, int instructionLimit, int variables, int variableLimit,
                               int labels);
std::string CompileSuccessLine(Language lang);
// The compiled file could not be written: "BŁĄD: " before the writer's error
// ("BŁĄD: Nie można zapisać pliku /p/robot.voz: Permission denied").
std::string CompiledFileNotWrittenLine(Language lang, std::string_view error);

}  // namespace ktr
