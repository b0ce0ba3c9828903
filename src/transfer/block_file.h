#pragma once
// The 32004-byte program block in a file: opened for an upload from the main
// window's program page, written after a download.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "transfer/program_transfer.h"
#include "util/language.h"

namespace ktr {

namespace program_file_texts {
inline constexpr const char* kCaption = "Plik programu";
inline constexpr const char* kCannotOpen = "Nie mozna otworzyc pliku";
inline constexpr const char* kUnusable = "Brak linii programu lub program przekracza maksymalny rozmiar.";
}  // namespace program_file_texts

struct ProgramBlockFile {
  ProgramBlockBytes block{};
  std::size_t bytesRead = 0;
  std::uint16_t count = 0;
  std::uint16_t checksum = 0;
  // A whole block with a count of 1..2000: it may be sent.
  bool usable = false;
};

// Reads up to 32004 bytes from the start of path (a compiled file is longer;
// its program block comes first). Nothing when the file cannot be opened.
std::optional<ProgramBlockFile> ReadProgramBlockFile(const std::string& path);
// The same over file bytes already in memory: the block is their first 32004
// bytes, padded with zeros when there are fewer.
ProgramBlockFile ParseProgramBlockFile(std::string_view bytes);

// "Program odczytany z pliku (rozmiar: 3 linii, suma kontrolna: 0x0A1B)".
std::string ProgramReadFromFileText(std::uint16_t count, std::uint16_t checksum);
// "Program odczytany ze sterownika (rozmiar: ...)".
std::string ProgramReadFromDeviceText(std::uint16_t count, std::uint16_t checksum);

// Creates or replaces path with the block; nullopt when written, else the
// error text naming the path (the old file, if any, stays as it was).
std::optional<std::string> WriteProgramBlockFile(const std::string& path, const ProgramBlockBytes& block);

// What an upload of a block sends: its records, count and checksum.
UploadSource UploadSourceFromBlock(const ProgramBlockBytes& block);

// Whether the program a download read (count records of block) is the
// editor's compiled program, for the download box; editor is null when the
// editor has no compiled program.
std::string CompareWithEditorText(const ProgramBlockBytes& block, std::uint16_t count, const UploadSource* editor);

// The checksum the records of a block add up to (over its count records).
std::uint16_t BlockRecordsChecksum(const ProgramBlockBytes& block);

}  // namespace ktr
