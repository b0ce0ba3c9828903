// upload, download, run, stop, pause, step, step-back, break, watch.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/app_config.h"
#include "cli/ktr_commands.h"
#include "cli/ktr_output.h"
#include "cli/ktr_session.h"
#include "cli/ktr_steps.h"
#include "params/blocks.h"
#include "protocol/replies.h"
#include "protocol/requests_program.h"
#include "transfer/block_file.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_source.h"
#include "transfer/program_transfer.h"
#include "util/text_parse.h"
#include "workbench/run_control.h"
#include "workbench/watch_list.h"

namespace ktr::cli {
namespace {

// s is taken by value and lowercased, so "PROG.PRG" matches ".prg". The tail must already be
// lowercase.
bool EndsWith(std::string s, const std::string& tail) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The transfer's log: lines for people, "log" in JSON.
void PrintLog(const ProgramTransfer& t) {
  // Output::Line prints nothing in JSON mode, so the same text ends up either on the screen or in
  // the "log" field.
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : t.log()) {
    Output::Line(ProgramTransfer::LineText(line));
    log.push_back(ProgramTransfer::LineText(line));
  }
  Output::Set("log", log);
}

// A one-line progress bar while the output is a terminal.
class ProgressBar {
 public:
  // Drawn only on a terminal and outside JSON mode, so piped or JSON output never holds carriage
  // returns.
  ProgressBar() : tty_(::isatty(STDOUT_FILENO) == 1 && !Output::Json()) {}
  void Show(const char* phase, int percent) {
    if (!tty_) return;
    constexpr int kWidth = 40;
    // For example, 55% gives 55*40/100 = 22 '#' and 18 spaces. The clamp keeps the bar within 40
    // columns, while the printed number stays raw.
    const int filled = std::clamp(percent, 0, 100) * kWidth / 100;
    std::printf("\r%-12s [%s%s] %3d%%", phase, std::string(std::size_t(filled), '#').c_str(),
                std::string(std::size_t(kWidth - filled), ' ').c_str(), percent);
    std::fflush(stdout);
    shown_ = true;
  }
  void End() {
    // The newline is added only after a bar was drawn, so the next line does not overwrite it.
    if (shown_) std::printf("\n");
    shown_ = false;
  }

 private:
  bool tty_;
  bool shown_ = false;
};

std::string StateText(const StatusRecord& status) {
  // An unknown state code shows as "? (N)" instead of failing.
  if (const auto look = LookOfProgramState(status)) return look->text;
  return "? (" + std::to_string(status.programState()) + ")";
}

// "state: ...  record: R" and, with a program, "  line: L" (1-based).
std::string StateLine(const StatusRecord& status, const CompiledProgram* program) {
  std::string s = "state: " + StateText(status) + "  record: " + std::to_string(status.currentInstruction());
  if (program && status.currentInstruction() < kMaxRecords) {
    const int line = program->RecordLine(status.currentInstruction());
    if (line >= 0) s += "  line: " + std::to_string(line + 1);
  }
  return s;
}

// The same as fields: state, state_code, record and line (when known).
nlohmann::json StateJson(const StatusRecord& status, const CompiledProgram* program) {
  nlohmann::json j{{"state", StateText(status)},
                   {"state_code", int(status.programState())},
                   {"record", int(status.currentInstruction())}};
  if (program && status.currentInstruction() < kMaxRecords) {
    const int line = program->RecordLine(status.currentInstruction());
    if (line >= 0) j["line"] = line + 1;
  }
  return j;
}

bool ParseLine(const std::string& text, int* line) {
  const std::optional<int> v = ParseInteger<int>(text, {}, 1);
  // On failure *line is left as it was.
  if (v) *line = *v;
  return v.has_value();
}

}  // namespace

SourceLimits LimitsOf(const DeviceState& state) {
  SourceLimits limits;
  // Without a readable identity, the device-dependent limits keep their defaults, while the
  // retentive codes always come from configuration.
  if (const auto id = DeviceIdentity::FromBytes(state.identity)) {
    limits.instructions = id->ProgramMemoryCommands();
    limits.variables = id->ProgramVariableCount();
    limits.inputs = id->digitalInputs;
    limits.outputs = id->digitalOutputs;
  }
  limits.retentive = ConfiguredRetentiveCodes();
  return limits;
}

std::optional<CompiledProgram> CompileOrSay(const std::string& path, const SourceLimits& limits) {
  auto program = CompiledProgram::CompileFile(path, limits);
  // No program means the file could not be read. A program that is not ok failed to compile, and
  // its console lines go to standard error before the complaint.
  if (!program) {
    Output::Complain("ktr: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  if (!program->ok()) {
    for (const auto& line : program->console()) std::fprintf(stderr, "%s\n", line.c_str());
    Output::Complain("ktr: %s does not compile\n", path.c_str());
    return std::nullopt;
  }
  return program;
}

std::string Hex16(unsigned value) {
  char buf[16];
  // Masked to 16 bits: 0x1ABCD prints as "0xABCD".
  std::snprintf(buf, sizeof buf, "0x%04X", value & 0xFFFFu);
  return buf;
}

int RunUpload(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  // Operands are checked before any Session exists, so usage errors never open the port.
  if (args.words.size() != 2) {
    Output::Complain("ktr: upload needs one PROGRAM.prg or PROGRAM.voz\n");
    return kExitUsage;
  }
  const std::string& path = args.words[1];
  // A .prg is compiled only after connecting, because its limits come from the device. A .voz is
  // read and checked now.
  const bool source = EndsWith(path, ".prg");
  if (!source && !EndsWith(path, ".voz")) {
    Output::Complain("ktr: %s is neither a .prg nor a .voz file\n", path.c_str());
    return kExitUsage;
  }
  std::optional<CompiledFile> file;
  if (!source) {
    file = ReadCompiledFile(path);
    if (!file) {
      Output::Complain("ktr: %s: %s\n", path.c_str(), program_file_texts::kCannotOpen);
      return kExitUsage;
    }
    if (!file->usable) {
      Output::Complain("ktr: %s: %s\n", path.c_str(), program_file_texts::kUnusable);
      return kExitUsage;
    }
    if (args.positions && !file->hasPositions) {
      Output::Complain("ktr: %s holds no positions (only a whole compiled file does)\n", path.c_str());
      return kExitUsage;
    }
  }

  Session s;
  LinkTransferPort linkPort(s.link(), s.state());
  ProgramTransfer transfer(linkPort, s.timers());
  std::optional<CompiledProgram> program;
  ProgressBar bar;
  unsigned sentCount = 0;
  unsigned sentChecksum = 0;
  // Transfer replies from the session are passed straight to the transfer object, which drives the
  // upload.
  s.onTransferReply = [&](const std::uint8_t* m, std::size_t n) { transfer.TransferReply(m, n); };
  transfer.onProgress = [&] {
    // The two verify steps show their own label, so a user can tell read-back from sending.
    const bool verifying =
        transfer.step() == TransferStep::VerifyStart || transfer.step() == TransferStep::VerifyRecord;
    bar.Show(verifying ? "weryfikacja" : "wysyłanie", transfer.progress());
  };
  transfer.onFinished = [&] {
    bar.End();
    PrintLog(transfer);
    Output::Set("records", sentCount);
    Output::Set("checksum", Hex16(sentChecksum));
    // "verified" is true only for a successful transfer with verification left on.
    Output::Set("verified", transfer.outcome() == TransferOutcome::Succeeded && !args.noVerify);
    if (transfer.outcome() == TransferOutcome::Succeeded) {
      s.Finish(kExitOk);
    } else {
      s.Fail("ktr: " + transfer.errorText());
    }
  };
  s.ConnectThen(*port, args.baud, [&] {
    // The transfer repeats its own steps and ends with its own error.
    s.onNoReply = [] {};
    UploadSource src;
    if (source) {
      // Compiled here because LimitsOf needs the identity read while connecting.
      program = CompileOrSay(path, LimitsOf(s.state()));
      if (!program) return s.Finish(kExitUsage);
      src = program->Upload();
      if (args.positions && src.positionCount == 0) {
        return s.Fail(std::string("ktr: ") + Tr(BiText{"Brak pozycji do wysłania", "No positions to send"}),
                      kExitUsage);
      }
    } else {
      src = file->source;
    }
    UploadOptions options;
    options.sendPositions = args.positions;
    options.verify = !args.noVerify;
    // Count and checksum are copied before src is moved into StartUpload, because onFinished
    // reports them later.
    sentCount = src.count;
    sentChecksum = src.checksum;
    const TransferOutcome started = transfer.StartUpload(std::move(src), options);
    // Anything other than Running means the upload failed at once, so the log is printed here
    // since onFinished may never run.
    if (started != TransferOutcome::Running) {
      PrintLog(transfer);
      s.Fail("ktr: " + transfer.errorText());
    }
  });
  return s.Run();
}

int RunDownload(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  if (args.words.size() != 2) {
    Output::Complain("ktr: download needs one FILE.voz to write\n");
    return kExitUsage;
  }
  const std::string& path = args.words[1];
  Session s;
  LinkTransferPort linkPort(s.link(), s.state());
  ProgramTransfer transfer(linkPort, s.timers());
  ProgressBar bar;
  s.onTransferReply = [&](const std::uint8_t* m, std::size_t n) { transfer.TransferReply(m, n); };
  transfer.onProgress = [&] { bar.Show("pobieranie", transfer.progress()); };
  transfer.onFinished = [&] {
    bar.End();
    PrintLog(transfer);
    // Nothing is written to the file unless the download produced a result.
    if (!transfer.downloadResult()) return s.Fail("ktr: " + transfer.errorText());
    Output::Line(ProgramReadFromDeviceText(transfer.downloadCount(), transfer.downloadChecksum()));
    Output::Set("records", transfer.downloadCount());
    Output::Set("checksum", Hex16(transfer.downloadChecksum()));
    // A file that cannot be written ends with the usage exit code, not a device failure.
    if (const auto error = WriteProgramBlockFile(path, transfer.block())) return s.Fail("ktr: " + *error, kExitUsage);
    Output::Set("file", path);
    s.Finish(kExitOk);
  };
  s.ConnectThen(*port, args.baud, [&] {
    s.onNoReply = [] {};
    transfer.StartDownload();
  });
  return s.Run();
}

int RunProgramControl(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  const std::string& command = args.words[0];
  if (args.words.size() != 1) {
    Output::Complain("ktr: %s takes no operands\n", command.c_str());
    return kExitUsage;
  }
  Session s;
  RunControl rc(s.sender());
  std::optional<CompiledProgram> program;
  // run, stop and pause expect a reply echoing their code. For the step commands, status replies
  // are counted straight away.
  const bool confirmed = command == "run" || command == "stop" || command == "pause";
  // Every command other than run, stop, pause and step is sent as step back.
  const std::uint8_t code = command == "run"     ? Code(MessageCode::ProgramRun)
                            : command == "stop"  ? Code(MessageCode::ProgramStop)
                            : command == "pause" ? Code(MessageCode::ProgramPause)
                            : command == "step"  ? Code(MessageCode::ProgramStepForward)
                                                 : Code(MessageCode::ProgramStepBack);
  bool sent = false;
  bool answered = false;
  int statusAfter = 0;
  s.onReply = [&](const std::uint8_t* m, std::size_t n) {
    // Replies that arrive while connecting, before the command goes out, are ignored.
    if (!sent) return;
    // Only the first echo counts. For run it carries the checksum of the program in the device,
    // which is compared with --program when one was compiled.
    if (m[0] == code && !answered) {
      answered = true;
      if (code == Code(MessageCode::ProgramRun)) {
        if (const auto sum = ReadProgramRunReply(m, n)) {
          Output::Line("checksum: " + Hex16(*sum));
          Output::Set("checksum", Hex16(*sum));
          if (program && program->checksum() != *sum)
            Output::Warning(Tr(BiText{"Program w pamięci sterownika różni się od aktualnego.",
                                      "The program in the device memory is different from the "
                                      "current one."}));
        }
      }
      return;
    }
    // The state two status replies after the command has been carried out.
    if (m[0] == Code(MessageCode::StatusPoll) && (answered || !confirmed) && ++statusAfter == 2) {
      const StatusRecord& status = s.state().status;
      Output::Line(StateLine(status, program ? &*program : nullptr));
      const nlohmann::json fields = StateJson(status, program ? &*program : nullptr);
      for (const auto& [key, value] : fields.items()) Output::Set(key, value);
      s.Finish(kExitOk);
    }
  };
  s.ConnectThen(*port, args.baud, [&] {
    if (args.program) {
      program = CompileOrSay(*args.program, LimitsOf(s.state()));
      if (!program) return s.Finish(kExitUsage);
    }
    sent = true;
    if (command == "run") {
      // Start returns a message when it refuses to run, and the command fails with that message
      // after the caption.
      if (const auto box = rc.Start(s.startModeIndex)) {
        return s.Fail(std::string(Tr(run_texts::kStartCaption)) + " " + *box);
      }
    } else if (command == "stop") {
      rc.Stop();
    } else if (command == "pause") {
      rc.Pause(args.stopTimers);
    } else if (command == "step") {
      rc.StepForward();
    } else {
      rc.StepBack();
    }
    // The deadline is set only once the command has gone out.
    s.SetDeadline(s.ReplyDeadlineMs(3000), Tr(kNoReplyText));
  });
  return s.Run();
}

int RunBreak(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  int line = 0;
  // --clear takes no line; otherwise a line and --program are both required.
  if (args.clear) {
    if (args.words.size() != 1) {
      Output::Complain("ktr: break --clear takes no line\n");
      return kExitUsage;
    }
  } else if (args.words.size() != 2 || !ParseLine(args.words[1], &line) || !args.program) {
    Output::Complain("ktr: break needs LINE (1-based) and --program PROGRAM.prg, or --clear\n");
    return kExitUsage;
  }
  Session s;
  RunControl rc(s.sender());
  bool sent = false;
  s.onReply = [&](const std::uint8_t* m, std::size_t) {
    // The first Breakpoint reply after sending ends the command.
    if (sent && m[0] == Code(MessageCode::Breakpoint)) s.Finish(kExitOk);
  };
  s.ConnectThen(*port, args.baud, [&] {
    if (args.clear) {
      rc.ClearBreakpoint();
      Output::Line("breakpoint: cleared");
      Output::Set("breakpoint", "cleared");
    } else {
      const auto program = CompileOrSay(*args.program, LimitsOf(s.state()));
      if (!program) return s.Finish(kExitUsage);
      // Asking for a line past the end is rejected before anything is sent.
      if (line > program->lineCount()) {
        return s.Fail("ktr: the program has " + std::to_string(program->lineCount()) + " lines", kExitUsage);
      }
      const auto record = rc.SetBreakpoint(line - 1, program->lineMap());
      if (!record) {
        return s.Fail("ktr: no instruction on or after line " + std::to_string(line), kExitUsage);
      }
      const int at = program->RecordLine(int(*record));
      Output::Line("breakpoint: line " + std::to_string(at + 1) + " record " + std::to_string(*record));
      Output::Set("line", at + 1);
      Output::Set("record", unsigned(*record));
    }
    // Set only after the request was issued, so that earlier Breakpoint replies cannot finish the
    // command.
    sent = true;
    s.SetDeadline(s.ReplyDeadlineMs(3000), Tr(kNoReplyText));
  });
  return s.Run();
}

int RunWatch(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  if (args.words.size() < 2) {
    Output::Complain("ktr: watch needs at least one NAME\n");
    return kExitUsage;
  }
  const std::vector<std::string> names(args.words.begin() + 1, args.words.end());
  // The number of names is limited to kWatchRowsMax rows.
  if (names.size() > std::size_t(kWatchRowsMax)) {
    Output::Complain("ktr: at most %d names can be watched\n", kWatchRowsMax);
    return kExitUsage;
  }
  const int decimals = DisplayDecimals(args);
  Session s;
  // Watch runs until interrupted, so an interrupt counts as success.
  s.interruptExitCode = kExitOk;
  std::optional<CompiledProgram> program;
  WatchList list;
  bool statusSeen = false;
  int printed = 0;
  s.onReply = [&](const std::uint8_t* m, std::size_t) {
    // Nothing is printed until the connect step has set up the watch table.
    if (!s.watchPolling) return;
    if (m[0] == Code(MessageCode::StatusPoll)) statusSeen = true;
    // An item is printed for each watch read once at least one status reply has arrived, so the
    // state fields are filled.
    if (m[0] != Code(MessageCode::WatchRead) || !statusSeen) return;
    std::string line = StateLine(s.state().status, program ? &*program : nullptr);
    nlohmann::json item = StateJson(s.state().status, program ? &*program : nullptr);
    // The values come in row order, with '.' as the decimal separator whatever the locale.
    const auto values = list.ValueTexts(s.state().watchValues, decimals, '.');
    for (std::size_t r = 0; r < list.rows().size(); ++r) {
      line += "  " + list.rows()[r] + "=" + values[r];
      item["values"][list.rows()[r]] = values[r];
    }
    Output::StreamItem(line, item);
    // With --count the watch ends after that many items; without it, it runs until interrupted.
    if (args.count && ++printed >= *args.count) s.Finish(kExitOk);
  };
  s.ConnectThen(*port, args.baud, [&] {
    if (args.program) {
      program = CompileOrSay(*args.program, LimitsOf(s.state()));
      if (!program) return s.Finish(kExitUsage);
    }
    // Without --program the variable table is empty.
    const VariableTable& vars = program ? program->variables() : EmptyVariableTable();
    for (const auto& name : names) {
      // The complaint does not stop the watch.
      if (list.Add(name, vars) && list.entryOfRow(int(list.rows().size()) - 1) < 0)
        Output::Complain("ktr: %s is neither a register nor a variable of the program\n", name.c_str());
    }
    // The table is handed to the session first, and polling is switched on after it.
    s.watchTable = list.table();
    s.watchPolling = true;
  });
  return s.Run();
}

}  // namespace ktr::cli
