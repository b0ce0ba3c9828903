#pragma once
// A program for the command line: a ZML source compiled with the connected
// controller's limits, or a compiled/downloaded block file taken as it is.
//
// The compiler's tables stay behind this header (their names overlap the
// protocol's request names), so the link side can use a compiled program.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/program_transfer.h"
#include "util/retentive_codes.h"

namespace ktr {

struct RecordLineMap;
class VariableTable;

// Lines of a source file: CR LF, LF or CR end a line.
std::vector<std::string> SplitSourceLines(const std::string& text);

struct SourceLimits {
  int instructions = 0;  // 0: the default
  int variables = 0;
  int inputs = 0;  // digital inputs and outputs; 0: not known
  int outputs = 0;
  RetentiveCodes retentive;
};

class CompiledProgram {
 public:
  // Reads and compiles path (nothing is written beside it). Nothing when the
  // file cannot be read; ok() says whether the compile succeeded.
  static std::optional<CompiledProgram> CompileFile(const std::string& path, const SourceLimits& limits);

  CompiledProgram(CompiledProgram&&) noexcept;
  CompiledProgram& operator=(CompiledProgram&&) noexcept;
  ~CompiledProgram();

  bool ok() const;
  // The compiler's console lines (UTF-8).
  const std::vector<std::string>& console() const;
  // What an upload sends; record lines from the compile's map.
  UploadSource Upload() const;
  std::uint16_t checksum() const;
  // 0-based source line of a record, -1 when unknown.
  int RecordLine(int record) const;
  const RecordLineMap& lineMap() const;
  const VariableTable& variables() const;
  int lineCount() const;

 private:
  struct Impl;
  explicit CompiledProgram(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A table without variables (watching registers without a program).
const VariableTable& EmptyVariableTable();

// A compiled file (*.voz): the program block, and the position block when
// the file is a whole compiled file (36094 bytes).
struct CompiledFile {
  ProgramBlockBytes block{};
  std::uint16_t count = 0;
  bool usable = false;
  bool hasPositions = false;
  UploadSource source;
};
std::optional<CompiledFile> ReadCompiledFile(const std::string& path);
// The same over file bytes already in memory.
CompiledFile ParseCompiledFile(std::string_view bytes);

}  // namespace ktr
