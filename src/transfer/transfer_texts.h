#pragma once
// Texts of the transfer window's log and message boxes.

#include "util/language.h"

namespace ktr::transfer_texts {

inline constexpr BiText kSendingProgram{" >> Wysyłanie programu:", " >> Sending program:"};            // IDS_9
inline constexpr BiText kNotCompiled{"Program nieskompilowany", "Program not compiled"};               // IDS_11
inline constexpr BiText kSendingPositions{">> Wysyłanie pozycji:", ">> Sending positions:"};           // IDS_12
inline constexpr BiText kNoPositions{"Brak pozycji do wysłania", "No positions to send"};              // IDS_13
inline constexpr BiText kSavingConfig{">> Zapisywanie konfiguracji:", ">> Saving configuration:"};     // IDS_14
inline constexpr BiText kSavingConfigAfter{">> Zapisywanie konfiguracji", ">> Saving configuration"};  // IDS_17
inline constexpr BiText kProgrammingFinished{"====== Programowanie zakonczone ======",
                                             "====== Programming finished ======"};  // IDS_18
inline constexpr BiText kChecksumError{"Błąd sumy kontrolnej. Spróbuj ponownie",
                                       "Checksum error. Try again"};  // IDS_19
inline constexpr BiText kCommunicationError{"Błąd programowania (komunikacja przerwana).",
                                            "Programming error (communication interrupted)"};  // IDS_24
inline constexpr BiText kWindowCaption{"Programowanie sterownika", "Device programming"};

// Boxes of the upload start (no translation in the window).
inline constexpr const char* kNoLinkBox = "Brak połączenia ze sterownikiem.";
inline constexpr const char* kNoLinkCaption = "Połączenie";
inline constexpr const char* kOldFirmwareBox = "Wrong firmware version. Please update DOZ440 firmware.";
inline constexpr const char* kOldFirmwareCaption = "Warning";

// Download.
inline constexpr const char* kNoProgramInDevice = ">> Brak programu w pamięci sterownika";
inline constexpr const char* kDownloadStarted = ">> Pobieranie rozpoczęte";
inline constexpr const char* kDownloadFinished = "==== Pobieranie zakonczone ====";
inline constexpr const char* kProgramFileCaption = "Plik programu";

// The read-back after an upload and the check of a downloaded program.
inline constexpr BiText kVerifying{" >> Weryfikacja programu:", " >> Verifying program:"};
inline constexpr BiText kVerifyHeaderMismatch{
    "Błąd weryfikacji: sterownik przechowuje inny program (liczba rekordów lub suma kontrolna różna od wysłanej).",
    "Verification error: the device holds another program (record count or checksum differs from the one sent)."};
// Followed by the record number, then kVerifyRecordLine and the line number.
inline constexpr BiText kVerifyRecordMismatch{"Błąd weryfikacji: różni się rekord ",
                                              "Verification error: differs in record "};
inline constexpr BiText kVerifyRecordLine{", linia programu ", ", program line "};
inline constexpr BiText kDownloadChecksumWrong{
    "Błąd: pobrane rekordy nie zgadzają się z sumą kontrolną zgłoszoną przez sterownik.",
    "Error: the downloaded records do not match the checksum reported by the device."};
inline constexpr BiText kDownloadCountWrong{"Błąd: sterownik zgłasza niepoprawną liczbę rekordów.",
                                            "Error: the device reports an invalid record count."};

}  // namespace ktr::transfer_texts
