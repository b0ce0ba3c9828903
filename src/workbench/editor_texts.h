#pragma once
// The program editor's texts that core builds at run time, in both languages.

#include "util/language.h"

namespace ktr::editor_texts {

inline constexpr BiText kCaption{"Tworzenie programów ruchu (REREvir) ver.:",
                                 "Creating motion programs (REREvir) ver .:"};
inline constexpr BiText kSaveQuestion{"Wkryto zmiany w aktualnym programie, zapisać?",
                                      "Detected a change in the current program, save?"};
inline constexpr BiText kSaveQuestionCaption{"Program", "Program"};
inline constexpr BiText kOpenTitle{"Otwórz plik programu", "Open program file"};
inline constexpr BiText kSaveTitle{"Zapisz program", "Save program"};
inline constexpr BiText kProgramFilter{"Program ruchu (VOZ) (*.prg)", "Motion program (VOZ) (*.prg)"};
inline constexpr BiText kDateLine{"// Data: ", "// Date:"};
inline constexpr BiText kHintLine{"// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy.",
                                  "// Hint: Press the right mouse button to quickly add command."};
inline constexpr BiText kLoadSettingsQuestion{"Wczytać ustawienia dla sterownika?",
                                              "Load the settings for the controller?"};
inline constexpr BiText kLoadSettingsCaption{"Konfiguracja", "Configuration"};
inline constexpr BiText kNoSettingsFile{"Nie znaleziono pliku konfiguracji sterownika",
                                        "Controller configuration file not found"};
inline constexpr BiText kNoSettingsFileCaption{"Konfiguracja sterownika", "Controller configuration"};
inline constexpr BiText kOpened{"Otwarto program z ", "Opened program from "};
inline constexpr BiText kSaved{"Zapisano do: ", "Saved to: "};
inline constexpr BiText kCompileStart{"Kompilacja: ", "Compilation: "};
inline constexpr BiText kSearchTitle{"Wyszukaj tekst:", "Search text:"};
inline constexpr BiText kReplaceTitle{"Zamień tekst", "Replace text"};
inline constexpr BiText kReplacedCount{"Ok. Ilość zamian: %d", "Ok. Number of replacements: %d"};
inline constexpr BiText kNotFound{"Szukany tekst ''%s'' nie został znaleziony", "The text ''%s'' was not found"};
// The find bar's count: the chosen match and how many there are.
inline constexpr BiText kMatchOf{"%1 z %2", "%1 of %2"};
inline constexpr BiText kNoMatches{"Brak wyników", "No results"};
inline constexpr BiText kConsoleShow{"Pokaż", "Show"};
inline constexpr BiText kConsoleHide{"Ukryj", "Hide"};
inline constexpr BiText kSettingsNotSaved{"Nie zapisano ustawień sterownika do pliku ",
                                          "The controller settings were not saved to the file "};

// A file that is not Windows-1250 program text is refused whole rather than
// opened cut at its first zero byte (and then saved over itself).
inline constexpr BiText kNotProgramText{
    "nie jest tekstem programu w kodowaniu Windows-1250 (zawiera bajty zerowe lub znacznik UTF-16) i nie "
    "został otwarty. Zapisz go jako tekst ANSI (Windows-1250) i otwórz ponownie.",
    "is not program text in the Windows-1250 code page (it holds zero bytes or a UTF-16 mark) and was not "
    "opened. Save it as ANSI (Windows-1250) text and open it again."};
inline constexpr BiText kSourceTooLarge{"jest za duży na program (ponad 4 MB lub 65535 linii) i nie został otwarty.",
                                        "is too large for a program (over 4 MB or 65535 lines) and was not opened."};
inline constexpr BiText kFile{"Plik ", "The file "};
// Why the compiled file of a program named "*.voz" is not written over it.
inline constexpr BiText kIsProgramSource{"to jest plik programu", "it is the program source"};

}  // namespace ktr::editor_texts
