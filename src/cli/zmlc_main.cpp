// zmlc: compiles a ZML program file as the workbench's compile button does and
// writes the compiled file beside it.
//
//   zmlc [--instructions N] [--variables N] [--quiet] [--listing] PROGRAM.prg
//
// Standard output carries exactly the compiler's console lines (UTF-8), and
// with --listing one line per record after them. Exit status: 0 compiled and
// written, 1 the program has errors, 2 usage or file error (message on
// standard error): a source that cannot be read or is larger than any program,
// or a compiled file that cannot be written.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"
#include "compiler/compile_run.h"
#include "compiler/source_limits.h"
#include "util/cp1250.h"
#include "util/file_io.h"
#include "util/text_lines.h"
#include "util/text_parse.h"
#include "workbench/position_table.h"
#include "workbench/program_file.h"

namespace {

using namespace ktr;

constexpr const char* kUsage =
    "usage: zmlc [--instructions N] [--variables N] [--quiet] [--listing] PROGRAM.prg\n"
    "  --instructions N  instruction limit (default 2000; 0 or more than 2000 means 2000)\n"
    "  --variables N     variable limit (default 128; 0 means 128)\n"
    "  --quiet           no summary and closing lines\n"
    "  --listing         after the console lines, one line per compiled record\n"
    "  -h, --help        this text\n"
    "  --                ends the options (a program whose name begins with -)\n";

struct Arguments {
  int instructions = 0;
  int variables = 0;
  bool quiet = false;
  bool listing = false;
  std::string program;
};

std::optional<int> ParseCount(std::string_view text) { return ParseInteger<int>(text, kDigitsOnly, 0); }

// Returns an error text, or empty on success.
std::string ParseArguments(int argc, char** argv, Arguments& args, bool& help) {
  bool programSeen = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        optionsEnded = true;
        continue;
      }
      if (a == "--help" || a == "-h") {
        help = true;
        return {};
      }
      if (a == "--quiet") {
        args.quiet = true;
        continue;
      }
      if (a == "--listing") {
        args.listing = true;
        continue;
      }
      std::string_view name = a;
      std::optional<std::string_view> value;
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      if (name == "--instructions" || name == "--variables") {
        if (!value) {
          if (i + 1 >= argc) return std::string(name) + " needs a number";
          value = std::string_view(argv[++i]);
        }
        const auto n = ParseCount(*value);
        if (!n) return std::string(name) + ": not a count: " + std::string(*value);
        (name == "--instructions" ? args.instructions : args.variables) = *n;
        continue;
      }
      return "unknown option: " + std::string(a);
    }
    if (programSeen) return "only one program file may be given";
    args.program = std::string(a);
    programSeen = true;
  }
  if (!programSeen) return "no program file given";
  return {};
}

struct SourceRead {
  std::optional<std::string> text;
  std::string error;  // why there is no text
};

// The whole file, read up to one byte past the largest source a program can
// have: a larger file (or a device that never ends) is refused, not slurped.
SourceRead ReadSource(const std::string& path) {
  SourceRead out;
  FileRead file = ReadWholeFile(path, kMaxSourceBytes + 1);
  if (!file.ok()) {
    out.error = std::move(file.error);
  } else if (!SourceWithinLimits(file.bytes)) {
    out.error = path + " is too large for a program (more than " + std::to_string(kMaxSourceBytes) + " bytes or " +
                std::to_string(kMaxSourceLines) + " lines); not compiled";
  } else {
    out.text = std::move(file.bytes);
  }
  return out;
}

class StdoutSink : public CompileSink {
 public:
  void ConsoleLine(std::string_view utf8, ConsoleStyle) override {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
  }
  void ClearMarks() override {}
  void MarkErrorLine(int) override {}
  void MarkBreakpointLine(int) override {}
  // A compiled file that was not written is an error of the run, not a console line.
  void CompiledFileError(std::string_view utf8) override {
    std::fflush(stdout);
    std::cerr << "zmlc: " << utf8 << "\n";
  }
};

void PrintListing(const CompilerState& state, const std::vector<std::string_view>& lines) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < state.image.instructionCount; ++r) {
    const int line = state.lineMap.recordToLine[std::size_t(r)];
    std::string out = std::to_string(r);
    out.insert(0, out.size() < 4 ? 4 - out.size() : 0, ' ');
    std::string ln = std::to_string(line + 1);
    out += std::string(ln.size() < 6 ? 6 - ln.size() : 1, ' ') + ln + " ";
    for (std::uint8_t b : state.image.records[std::size_t(r)].bytes) {
      out += ' ';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
    out += "  ";
    if (line >= 0 && std::size_t(line) < lines.size()) out += Cp1250ToUtf8(lines[std::size_t(line)]);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  bool help = false;
  if (const std::string error = ParseArguments(argc, argv, args, help); !error.empty()) {
    std::cerr << "zmlc: " << error << "\n" << kUsage;
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }

  const SourceRead source = ReadSource(args.program);
  if (!source.text) {
    std::cerr << "zmlc: " << source.error << "\n";
    return 2;
  }
  const std::vector<std::string_view> lines = SplitTextLines(*source.text);

  const PositionTable positions = MakeDefaultPositionTable();
  CompileOptions options;
  options.verbose = !args.quiet;
  options.limits.instructions = args.instructions;
  options.limits.variables = args.variables;
  options.retentive = ConfiguredRetentiveCodes();
  options.language = Language::Polish;
  UsePositionTable(options, positions);
  options.writeCompiledFile = CompiledFileBeside(args.program);
  options.breakpointLine = -1;

  auto state = std::make_unique<CompilerState>();
  StdoutSink sink;
  const CompileOutcome outcome = CompileProgram(*state, lines, options, sink);
  if (args.listing) PrintListing(*state, lines);
  std::fflush(stdout);
  if (!outcome.ok) return 1;
  return outcome.fileError.empty() ? 0 : 2;
}
