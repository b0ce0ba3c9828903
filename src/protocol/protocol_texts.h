/*
 * Fixed texts that the reply handling and live display put on screen: status-line notes,
 * message-box bodies and captions, the connection caption, drive states and program states. Each
 * BiText lists its Polish text first and its English text second. Entries declared as plain const
 * char* have only a Polish text and no English side. Blanks, colons and full stops at either end
 * belong to the text, so anything appended after a text, such as an axis list or a device name,
 * follows those characters directly.
 */
#pragma once
// Texts the reply dispatcher and the live display show, in Polish and
// English. Texts the controller's firmware family has only in Polish are
// given the same in both.

#include "util/language.h"

namespace ktr::texts {

// Status line after replies.
inline constexpr BiText kSettingsRead{"Ustawienia odczytane ze sterownika", "Settings read from device"};  // IDS_199
inline constexpr BiText kInputSimulation{"Symulacja wejscia", "Input simulation"};                         // IDS_187
inline constexpr BiText kOutputSimulation{"Symulacja wyjścia", "Output simulation"};                       // IDS_188
inline constexpr BiText kUserRegisterSet{"Rejestr użytkownika zapisany", "User register set"};             // IDS_189
// EN on, EN off, drive stop and position reset each have their own acknowledgement pair, shown
// once the controller replies to that request.
inline constexpr BiText kEnableOn{"Wyjście EN aktywowane", "Output EN activated"};                         // IDS_172
inline constexpr BiText kEnableOff{"Wyjście EN zdezaktywowane", "Output EN deactivated"};                  // IDS_173
inline constexpr BiText kDriverStop{"Napęd zatrzymany", "Driver stop"};                                    // IDS_174
inline constexpr BiText kPositionReset{"Pozycja zresetowana", "Position reset"};                           // IDS_175
inline constexpr BiText kMotionParamsSet{"Parametry ruchu ustawione", "Motion parameters set"};            // IDS_176
// This warning prefix ends in a colon, so a list of axis numbers, such as the text AxesText in
// replies.h builds from a mask, can follow it.
inline constexpr BiText kMaxSpeedExceeded{"UWAGA: Przekroczona prędkość maksymalna w osiach: ",
                                          "WARNING: Exceeded the maximum speed of the axes:"};       // IDS_177
inline constexpr BiText kRelativePositionSet{"Pozycja względna zadana", "Relative position set"};    // IDS_180
inline constexpr BiText kAbsolutePositionSet{"Pozycja absolutna zadana", "Absolute position set"};   // IDS_181
inline constexpr BiText kAbsoluteVelocitySet{"Prędkość absolutna zadana", "Absolute velocity set"};  // IDS_182
// Same role as kMaxSpeedExceeded, but for a request whose speed was cut down to the maximum rather
// than only flagged.
inline constexpr BiText kSpeedLimited{"UWAGA: Ograniczono prędkość do maksymalnej w osiach: ",
                                      "WARNING: Limited to a maximum speed of the axes:"};                 // IDS_183
inline constexpr BiText kRelativeVelocitySet{"Prędkość względna zadana", "Relative velocity set"};         // IDS_184
inline constexpr BiText kSettingsSaved{"Ustawienia zapisane w sterowniku", "Settings saved to device "};   // IDS_190
// The English side is the single word Saved, shorter than the Polish text; kStartModeSavedBox
// below pairs its texts the same way.
inline constexpr BiText kStartModeSaved{"Zapisano ustawienia uruchamiania programu", "Saved"};             // IDS_196
inline constexpr BiText kFactoryRestored{"Przywrócono ustawienia fabryczne", "Restore factory settings"};  // IDS_193
// The encoder test texts start with one blank and, as plain strings, read the same whatever
// language is chosen.
inline constexpr const char* kEncoderTestFinished = " Test enkodera zakończony";
inline constexpr const char* kEncoderTestStarted = " Test enkodera rozpoczęty";
// Same Polish wording as kSpeedLimited, kept as a separate Polish-only constant for the homing
// reply.
inline constexpr const char* kHomingSpeedLimited = "UWAGA: Ograniczono prędkość do maksymalnej w osiach: ";
inline constexpr const char* kHomingSet = "Bazowanie zadane";
inline constexpr const char* kRetentiveRead = "Rejestry użytkownika (0..500) odczytane z pamięci nieulotnej.";
// Goes with RetentiveResult::Refused, the result for a save asked for sooner than one second after
// the last.
inline constexpr const char* kRetentiveRefused = "Błąd. Zapis nie może odbywac się częściej niż co 1 sek.";
inline constexpr const char* kRetentiveReset = "Rejestry użytkownika (0..500)  zresetowane do wartości 0.";
inline constexpr const char* kRetentiveSaveFailed = "Błąd zapisu do pamięci nieulotnej.";
inline constexpr const char* kRetentiveSaved = "Rejestry użytkownika (0..500) zapisane do pamięci nieulotnej.";
inline constexpr const char* kRetentiveIdentical =
    "Rejestry użytkownika (0..500) są takie same jak w pamięci nieulotnej.";

// Message boxes after replies.
inline constexpr BiText kOldFirmware{
    "Urządzenie posiada starszę wersję oprogramowania (firmware).\nZaleca się zaktualizowanie oprogramowania "
    "urządzenia.",
    "The device has an older version of the firmware. It is strongly recommended to update it."};  // IDS_170
inline constexpr BiText kOldFirmwareCaption{"Wersja firmware", "Firmware version:"};               // IDS_171
// Message-box bodies end with a full stop, unlike their status-line counterparts such as
// kSettingsRead.
inline constexpr BiText kSettingsReadBox{"Ustawienia odczytane ze sterownika.",
                                         "Settings read from device."};                                       // IDS_200
inline constexpr BiText kSettingsReadCaption{"Odczyt ustawień", "Read settings"};                             // IDS_201
inline constexpr BiText kSettingsSavedBox{"Ustawienia zapisane w sterowniku.", "Settings saved to device."};  // IDS_191
inline constexpr BiText kSaveSettingsCaption{"Zapis ustawień", "Save settings"};                              // IDS_192
inline constexpr BiText kStartModeSavedBox{"Zapisano ustawienia uruchamiania programu.", "Saved"};            // IDS_197
// Body of a box captioned kProgramCaption, for a controller program that is not the same as the
// current one.
inline constexpr BiText kProgramDiffers{
    "Program w pamięci sterownika różni się od aktualnego.",
    "The program in the device memory is different from the current one."};  // IDS_202
inline constexpr BiText kProgramCaption{"Program", "Program"};               // IDS_203
inline constexpr BiText kFactoryRestoredBox{"Przywrócono ustawienia fabryczne.",
                                            "Restore factory settings."};  // IDS_194

// Connection caption of the main window.
inline constexpr BiText kConnectedTo{"Połączono z ", "Connected to "};      // IDS_168
// Caption when no device is connected. kConnectedTo ends with a blank for the name that follows
// it, but this text stands alone.
inline constexpr BiText kNoConnection{"Brak połączenia", "No connection"};  // IDS_124

// Drive state texts (shown with one leading blank).
inline constexpr BiText kDriveOff{"Wyłączony", "Off"};                                     // IDS_298
// A trailing blank on either side of a drive state text shows after the text itself, in addition
// to the leading blank.
inline constexpr BiText kDriveOn{"Włączony", "On"};                                        // IDS_299
inline constexpr BiText kDriveVelocityMode{"Tryb predkosci", "Velocity mode "};            // IDS_300
inline constexpr BiText kDrivePositionMode{"Tryb pozycji ", "Position mode"};              // IDS_301
inline constexpr BiText kDrivePositionReached{"Pozycja osiągnięta ", "Position reached"};  // IDS_302
inline constexpr BiText kDrivePositionError{"Błąd pozycji ", "Position error"};            // IDS_305
inline constexpr BiText kDriveHoming{"Bazowanie ", "Homing"};                              // IDS_303
inline constexpr BiText kDriveOverload{"Przeciążenie ", "Overload"};                       // IDS_306
inline constexpr BiText kDriveCorrection{"Korekcja pozycji ", "Position correction"};      // IDS_304
inline constexpr BiText kDriveLimitL{"Limit L", "Limit L"};
inline constexpr BiText kDriveLimitR{"Limit R", "Limit R"};

// Program states, on the program page and in the editor's test panel.
inline constexpr BiText kProgramStop{"Program wyłączony", "Program STOP"};     // IDS_34
inline constexpr BiText kProgramRun{"Program uruchomiony", "Program RUN"};     // IDS_35
inline constexpr BiText kProgramPause{"Program wstrzymany", "Program PAUSE"};  // IDS_36
// Error state shown in the same places as Stop, Run and Pause.
inline constexpr BiText kProgramFailed{"Błąd programu", "Program error"};

}  // namespace ktr::texts
