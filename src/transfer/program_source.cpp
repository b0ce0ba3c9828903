/*
 * Compiles a source file into a program whose compile state sits behind a pointer to an
 * implementation, or parses a compiled file's bytes, and turns either into the upload source the
 * transfer sends. A compile reads the file, splits it into lines and sets the compile options from
 * the caller's limits and the default position table. A sink gathers the compiler's console lines,
 * and the kept compile state then answers for checksum, line map, variables and record lines. A
 * parsed file gives its program block, plus the position block when the bytes reach the whole
 * compiled-file size.
 */
#include "transfer/program_source.h"

#include <cstring>

#include "compiler/compile_run.h"
#include "transfer/block_file.h"
#include "util/file_io.h"
#include "util/le_bytes.h"
#include "util/text_lines.h"
#include "workbench/position_table.h"

namespace ktr {

namespace {
// Appends every console line it is given to the referenced vector, which must outlive the sink.
class CollectingSink : public NullCompileSink {
 public:
  explicit CollectingSink(std::vector<std::string>& lines) : lines_(lines) {}
  void ConsoleLine(std::string_view utf8, ConsoleStyle) override { lines_.emplace_back(utf8); }

 private:
  std::vector<std::string>& lines_;
};

// Nothing when the read fails; a readable empty file gives an empty string.
std::optional<std::string> ReadAll(const std::string& path) {
  FileRead file = ReadWholeFile(path);
  if (!file.ok()) return std::nullopt;
  return std::move(file.bytes);
}
}  // namespace

std::vector<std::string> SplitSourceLines(const std::string& text) {
  const std::vector<std::string_view> views = SplitTextLines(text);
  return std::vector<std::string>(views.begin(), views.end());
}

struct CompiledProgram::Impl {
  CompilerState state;
  std::vector<std::string> lines;
  std::vector<std::string> console;
  bool ok = false;
};

CompiledProgram::CompiledProgram(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CompiledProgram::CompiledProgram(CompiledProgram&&) noexcept = default;
CompiledProgram& CompiledProgram::operator=(CompiledProgram&&) noexcept = default;
CompiledProgram::~CompiledProgram() = default;

// Only a failed read gives nothing; a failed compile still returns a program, with ok() false and
// its console lines kept.
std::optional<CompiledProgram> CompiledProgram::CompileFile(const std::string& path, const SourceLimits& limits) {
  const auto text = ReadAll(path);
  if (!text) return std::nullopt;
  auto impl = std::make_unique<Impl>();
  impl->lines = SplitSourceLines(*text);
  const PositionTable positions = MakeDefaultPositionTable();
  CompileOptions options;
  options.verbose = true;
  options.limits.instructions = limits.instructions;
  options.limits.variables = limits.variables;
  options.limits.inputs = limits.inputs;
  options.limits.outputs = limits.outputs;
  options.retentive = limits.retentive;
  UsePositionTable(options, positions);
  CollectingSink sink(impl->console);
  // The sink writes into impl->console, which lives in the heap Impl moved into the result, so the
  // lines outlive this call.
  impl->ok = CompileProgram(impl->state, impl->lines, options, sink).ok;
  return CompiledProgram(std::move(impl));
}

const VariableTable& EmptyVariableTable() {
  static const VariableTable empty;
  return empty;
}

bool CompiledProgram::ok() const { return impl_->ok; }
const std::vector<std::string>& CompiledProgram::console() const { return impl_->console; }
std::uint16_t CompiledProgram::checksum() const { return impl_->state.image.checksum; }
const RecordLineMap& CompiledProgram::lineMap() const { return impl_->state.lineMap; }
const VariableTable& CompiledProgram::variables() const { return impl_->state.ctx.variables; }
int CompiledProgram::lineCount() const { return int(impl_->lines.size()); }

// A record outside 0..kMaxRecords-1 gives -1 instead of reading past the map.
int CompiledProgram::RecordLine(int record) const {
  return record >= 0 && record < kMaxRecords ? impl_->state.lineMap.recordToLine[std::size_t(record)] : -1;
}

UploadSource CompiledProgram::Upload() const {
  UploadSource s = UploadSource::FromImage(impl_->state.image);
  const Impl* impl = impl_.get();
  // The lambda holds a raw pointer to the Impl, so the returned source must not call recordLine
  // after this program is destroyed; moving the program leaves the Impl where it is.
  s.recordLine = [impl](int record) {
    return record >= 0 && record < kMaxRecords ? impl->state.lineMap.recordToLine[std::size_t(record)] : -1;
  };
  return s;
}

std::optional<CompiledFile> ReadCompiledFile(const std::string& path) {
  const auto bytes = ReadAll(path);
  if (!bytes) return std::nullopt;
  return ParseCompiledFile(*bytes);
}

CompiledFile ParseCompiledFile(std::string_view bytes) {
  const ProgramBlockFile program = ParseProgramBlockFile(bytes);
  CompiledFile f;
  f.block = program.block;
  f.count = program.count;
  f.usable = program.usable;
  f.source = UploadSourceFromBlock(f.block);
  // Only a whole compiled file carries the position block, right after the program block; shorter
  // bytes keep the positions UploadSourceFromBlock gave.
  if (bytes.size() >= kCompiledFileSize) {
    ProgramImage image;
    // Only the position block of this image is filled, so FromImage decodes it exactly as for a
    // compile; the program fields it reads are not used.
    std::memcpy(image.positionBlock.data(), bytes.data() + kProgramBlockSize, kPositionBlockBytes);
    const UploadSource withPositions = UploadSource::FromImage(image);
    f.source.positionCount = withPositions.positionCount;
    f.source.positionChecksum = withPositions.positionChecksum;
    f.source.positions = withPositions.positions;
    f.hasPositions = f.source.positionCount > 0;
  }
  return f;
}

}  // namespace ktr
