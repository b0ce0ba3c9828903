/*
 * Holds the transfer window's texts in both languages and builds the texts that carry numbers.
 * Fixed texts are BiText pairs. The upload-start boxes and the download log use plain Polish-only
 * strings instead. The builder functions call detail::Polish() each time they run, so a text
 * follows the language current when it is built, not when the window opened. Counts are shown as
 * "done of total" and checksums as four uppercase hex digits.
 */
#pragma once
// Texts of the transfer window's log and message boxes.

#include <cstdint>
#include <cstdio>
#include <string>

#include "util/language.h"

namespace ktr::transfer_texts {

// Each pair holds the Polish text first and the English one second; the leading spaces and >>
// markers belong to the log line and are kept as written.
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

namespace detail {
// The language is read anew on every call, so a switch takes effect for the next text built.
inline bool Polish() { return CurrentLanguage() == Language::Polish; }
// Example: OfCount(3, 10) gives "3 z 10" and OfCountEn(3, 10) gives "3 of 10"; nothing checks the
// range, so a done above count is printed as it is.
inline std::string OfCount(int done, int count) { return std::to_string(done) + " z " + std::to_string(count); }
inline std::string OfCountEn(int done, int count) { return std::to_string(done) + " of " + std::to_string(count); }
// A uint16 has at most four hex digits, so "FFFF" plus the terminator fits the eight-byte buffer;
// smaller values are zero-padded, e.g. 10 becomes "000A".
inline std::string Hex4(std::uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", unsigned(v));
  return text;
}
}  // namespace detail

// The status line's account of a finished upload.
inline std::string UploadResultText(int records, std::uint16_t checksum, bool verified) {
  // The checksum gets a 0x prefix, e.g. 4660 gives 0x1234. When verified is false, the text says
  // the checksum was confirmed but the program was not read back, so it claims no verification
  // that did not run.
  const std::string sum = "0x" + detail::Hex4(checksum);
  if (detail::Polish())
    return verified ? "Program wysłany i sprawdzony: " + std::to_string(records) + " rekordów, suma kontrolna " + sum
                    : "Program wysłany: " + std::to_string(records) + " rekordów, suma kontrolna " + sum +
                          " potwierdzona (bez sprawdzenia odczytem)";
  return verified
             ? "Program sent and verified: " + std::to_string(records) + " records, checksum " + sum
             : "Program sent: " + std::to_string(records) + " records, checksum " + sum + " confirmed (not read back)";
}

// What the controller holds after "Przerwij".
inline std::string UploadCancelledText(int written, int count) {
  // This text always says the controller's program is incomplete, whatever the values of written
  // and count.
  return detail::Polish() ? "Przerwano: " + detail::OfCount(written, count) +
                                " rekordów zapisanych; program w sterowniku jest niekompletny."
                          : "Cancelled: " + detail::OfCountEn(written, count) +
                                " records written; the controller's program is incomplete.";
}
inline std::string VerifyCancelledText(int read, int count) {
  // Used when the read-back is cancelled. It says the program is written and its checksum
  // confirmed, and repeats the full count in brackets, e.g. "after 40 of 120 records; the program
  // (120 records)".
  return detail::Polish()
             ? "Przerwano sprawdzanie po " + detail::OfCount(read, count) + " rekordach; program (" +
                   std::to_string(count) + " rekordów) jest zapisany, sterownik potwierdził sumę kontrolną."
             : "Verification cancelled after " + detail::OfCountEn(read, count) + " records; the program (" +
                   std::to_string(count) + " records) is written and its checksum confirmed by the controller.";
}
// Unlike VerifyCancelledText, this gives no read-back count, only the program's size.
inline std::string CancelledAfterProgramText(int count) {
  return detail::Polish() ? "Przerwano; program (" + std::to_string(count) +
                                " rekordów) jest zapisany, sterownik potwierdził sumę kontrolną."
                          : "Cancelled; the program (" + std::to_string(count) +
                                " records) is written and its checksum confirmed by the controller.";
}
inline std::string DownloadCancelledText(int read, int count) {
  // A zero count leaves out the "after N of M" part; either way the text says the controller's
  // program is unchanged.
  if (count == 0)
    return detail::Polish() ? "Przerwano pobieranie; program w sterowniku bez zmian."
                            : "Download cancelled; the controller's program is unchanged.";
  return detail::Polish()
             ? "Przerwano pobieranie po " + detail::OfCount(read, count) + " rekordach; program w sterowniku bez zmian."
             : "Download cancelled after " + detail::OfCountEn(read, count) +
                   " records; the controller's program is unchanged.";
}

// The progress bar's text: percent, then the pace and the time left once known.
inline std::string ProgressText(int percent, double recordsPerSecond, int secondsLeft) {
  std::string text = std::to_string(percent) + "%";
  // A pace of zero or less, or a negative time left, means there is no estimate, and only the
  // percent is shown, e.g. "42%".
  if (recordsPerSecond <= 0 || secondsLeft < 0) return text;
  char left[16];
  // Example: percent 42, pace 12.6 and 125 seconds give "42% · 13 records/s · 2:05 left"; the pace
  // is rounded by adding 0.5 before truncating.
  std::snprintf(left, sizeof left, "%d:%02d", secondsLeft / 60, secondsLeft % 60);
  const std::string rate = std::to_string(int(recordsPerSecond + 0.5));
  return text + (detail::Polish() ? " · " + rate + " rekordów/s · zostało " + left
                                  : " · " + rate + " records/s · " + left + " left");
}

}  // namespace ktr::transfer_texts
