// config read|write|factory, reg read|write|retentive.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "cli/ktr_commands.h"
#include "cli/ktr_output.h"
#include "cli/ktr_session.h"
#include "cli/ktr_steps.h"
#include "link/connection_view.h"
#include "params/config_diff.h"
#include "params/config_exchange.h"
#include "params/settings_file.h"
#include "params/user_registers.h"
#include "protocol/protocol_texts.h"
#include "protocol/replies.h"
#include "util/file_io.h"

namespace ktr::cli {
namespace {

// "Ustawienia odczytane: PATH" for people; the file and the text in JSON.
void SayFileDone(const std::string& text, const std::string& path) {
  // The text and path are printed as one line and also stored as two separate JSON fields.
  Output::Line(text + ": " + path);
  Output::Set("file", path);
  Output::Set("message", text);
}

void SayMessage(const std::string& text) {
  Output::Line(text);
  Output::Set("message", text);
}

// Prints the synopsis as a complaint and returns kExitUsage, so a caller can write return
// Usage(...) in one step.
int Usage(const char* text) {
  Output::Complain("ktr: usage: %s\n", text);
  return kExitUsage;
}

// --- config ---

int ConfigRead(const Args& args, const std::string& port, const std::string& path) {
  // The lambda captures s and path by reference, so it has to run before this function returns,
  // that is, inside s.Run() below.
  Session s;
  // The connection has just read the whole configuration; it is saved as read.
  s.ConnectThen(port, args.baud, [&] {
    // A negative start mode index is clamped to 0, so the saved file always names start mode 0 or
    // higher.
    const int activate = std::max(s.startModeIndex, 0);
    const ControllerConfig config = ConfigFromDeviceState(s.state(), activate);
    // SaveSettingsFile returns an error text only on failure; a file that cannot be written ends
    // with kExitUsage (2), like any other bad file argument.
    if (const auto error = SaveSettingsFile(path, config, activate)) {
      return s.Fail("ktr: " + path + ": " + *error, kExitUsage);
    }
    SayFileDone(Tr(texts::kSettingsRead), path);
    s.Finish(kExitOk);
  });
  return s.Run();
}

// Writes the file and says so once the controller was checked to hold it.
int ConfigWrite(const Args& args, const std::string& port, const std::string& path) {
  // The file is read here only so that an unreadable path fails with exit 2 before the port is
  // opened; WriteSettingsThen loads the path again by itself.
  const FileRead file = ReadWholeFile(path);
  if (!file.ok()) {
    Output::Complain("ktr: %s\n", file.error.c_str());
    return kExitUsage;
  }
  Session s;
  s.ConnectThen(port, args.baud, [&] {
    // std::nullopt keeps the start mode the settings file holds instead of overriding it.
    WriteSettingsThen(s, path, std::nullopt, [&](const ControllerConfig&) {
      SayFileDone(Tr(texts::kSettingsSaved), path);
      s.Finish(kExitOk);
    });
  });
  return s.Run();
}

int ConfigFactory(const Args& args, const std::string& port) {
  Session s;
  s.ConnectThen(port, args.baud, [&] {
    // On failure r.text becomes the failure message; on success the same text is printed as the
    // result.
    s.exchange().RestoreFactory([&](const ChainResult& r) {
      if (!r.ok) return s.Fail(r.text);
      SayMessage(r.text);
      s.Finish(kExitOk);
    });
  });
  return s.Run();
}

// --- reg ---

struct RegSpec {
  // The address is kept as typed because it is also what the poll slots are filled with; RegRead
  // parses it again when printing.
  std::string address;  // as typed, checked
  int type = 0;
};

int RegRead(const Args& args, const std::string& port) {
  std::vector<RegSpec> specs;
  // Operands start after "reg read". A word without a colon makes find return npos, so substr
  // takes the whole word and the type stays index 0; "100:real" gives address "100" and the index
  // of REAL.
  for (std::size_t i = 2; i < args.words.size(); ++i) {
    const std::string& w = args.words[i];
    const std::size_t colon = w.find(':');
    RegSpec spec;
    spec.address = w.substr(0, colon);
    if (!ParseUserRegAddress(spec.address)) {
      Output::Complain("ktr: bad register address %s\n", spec.address.c_str());
      return kExitUsage;
    }
    if (colon != std::string::npos) {
      const auto type = ParseRegType(w.substr(colon + 1));
      if (!type) {
        Output::Complain("ktr: bad register type %s (WORD, INT, DINT or REAL)\n", w.substr(colon + 1).c_str());
        return kExitUsage;
      }
      spec.type = *type;
    }
    specs.push_back(spec);
  }
  // No operands at all is a usage error; this is checked only after every given operand has been
  // validated.
  if (specs.empty()) return Usage("ktr reg read ADDR[:TYPE]... --port PATH");

  const int decimals = DisplayDecimals(args);
  Session s;
  // Batching example: with 20 registers and 14 slots, the first poll asks for specs 0..13; the
  // second has first = 14, so slots 0..5 get specs 14..19 and slots 6..13 repeat specs[14].
  std::size_t first = 0;  // first register of the batch being polled
  nlohmann::json registers = nlohmann::json::array();
  auto askFor = [&] {
    // The poll reads fourteen registers at a time; spare slots repeat the
    // batch's first address.
    for (int k = 0; k < kUserRegSlots; ++k) {
      const std::size_t i = first + std::size_t(k);
      s.userRegAddressTexts[std::size_t(k)] = specs[i < specs.size() ? i : first].address;
    }
    // Each batch arms a fresh deadline, derived by the session from 3000 ms, which carries the
    // no-reply text.
    s.SetDeadline(s.ReplyDeadlineMs(3000), Tr(kNoReplyText));
  };
  // Replies are ignored while the link is not up. Only slots that map to real operands are
  // printed, so the padding slots never produce output.
  s.onUserRegs = [&](const UserRegValues& values) {
    if (!s.link().LinkUp()) return;
    const std::size_t end = std::min(specs.size(), first + kUserRegSlots);
    for (std::size_t i = first; i < end; ++i) {
      const auto& slot = values.slots[i - first];
      const UserRegDisplay shown =
          FormatUserRegSlot(std::span<const std::uint8_t, 4>(slot), specs[i].type, decimals, '.');
      // The dereference holds because every address was validated by ParseUserRegAddress in the
      // loop above.
      const unsigned address = unsigned(*ParseUserRegAddress(specs[i].address));
      Output::Line(std::to_string(address) + ": " + shown.text);
      registers.push_back({{"address", address},
                           {"type", std::string(kUserRegTypeItems[std::size_t(specs[i].type)])},
                           {"value", shown.text}});
    }
    first = end;
    // "registers" is rewritten with the whole list after each batch, so the JSON holds every
    // register read so far.
    Output::Set("registers", registers);
    // Once the last batch has been printed the session finishes; otherwise the next batch is
    // requested.
    if (first >= specs.size()) return s.Finish(kExitOk);
    askFor();
  };
  s.ConnectThen(port, args.baud, [&] {
    // The slot addresses are filled in before the page switches to the user registers.
    askFor();
    s.page = MainPage::UserRegs;
  });
  return s.Run();
}

int RegWrite(const Args& args, const std::string& port) {
  // Exactly five words: reg write ADDR TYPE VALUE. A negative VALUE has to follow "--", or
  // ParseArgs takes it for an option.
  if (args.words.size() != 5) return Usage("ktr reg write ADDR TYPE VALUE --port PATH");
  const std::string& address = args.words[2];
  const auto type = ParseRegType(args.words[3]);
  if (!type) {
    Output::Complain("ktr: bad register type %s (WORD, INT, DINT or REAL)\n", args.words[3].c_str());
    return kExitUsage;
  }
  // Address and value are both checked before any port is opened. AddressInvalid reports the
  // address; every other status except Send means the value does not fit the type. Both end with
  // exit 2.
  const UserRegWriteOutcome out = BuildUserRegisterWrite(address, *type, args.words[4]);
  if (out.status == UserRegWriteStatus::AddressInvalid) {
    Output::Complain("ktr: bad register address: %s\n", out.errorText.c_str());
    return kExitUsage;
  }
  if (out.status != UserRegWriteStatus::Send) {
    Output::Complain("ktr: %s is not a %s value\n", args.words[4].c_str(),
                     std::string(kUserRegTypeItems[std::size_t(*type)]).c_str());
    return kExitUsage;
  }
  Session s;
  s.ConnectThen(port, args.baud, [&] {
    // The reply bytes are not looked at; the printed result is whatever the session's status line
    // shows after the reply.
    s.Request(out.request, [&](const std::vector<std::uint8_t>&) {
      SayMessage(s.statusLine().text());
      s.Finish(kExitOk);
    });
  });
  return s.Run();
}

int RegRetentive(const Args& args, const std::string& port) {
  // Exactly three words: reg retentive plus one action.
  if (args.words.size() != 3) return Usage("ktr reg retentive read|save|reset --port PATH");
  const std::string& what = args.words[2];
  RetentiveAction action;
  if (what == "read") {
    action = RetentiveAction::Read;
  } else if (what == "save") {
    action = RetentiveAction::Save;
  } else if (what == "reset") {
    action = RetentiveAction::Reset;
  } else {
    return Usage("ktr reg retentive read|save|reset --port PATH");
  }
  // The request is built once, before connecting, from the action and ConfiguredRetentiveCodes().
  const Request request = BuildRetentiveRegs(action, ConfiguredRetentiveCodes());
  Session s;
  s.ConnectThen(port, args.baud, [&] {
    s.Request(request, [&](const std::vector<std::uint8_t>& reply) {
      const auto result = ReadRetentiveReply(reply.data(), reply.size());
      // value_or(0) only gives r a value. Both done and known also require result, so a missing
      // result is never accepted, even if 0 equals one of the listed enumerators.
      const auto r = RetentiveResult(result.value_or(0));
      const bool done = result && (r == RetentiveResult::ReadFromMemory || r == RetentiveResult::Reset ||
                                   r == RetentiveResult::Saved || r == RetentiveResult::AlreadyIdentical);
      if (done) {
        SayMessage(s.statusLine().text());
        return s.Finish(kExitOk);
      }
      // Refusals (too frequent saves, a failed save) and answers the firmware
      // does not define: the latter mean the action codes do not match it.
      const bool known = result && (r == RetentiveResult::Refused || r == RetentiveResult::SaveFailed);
      // For an undefined answer the raw byte reply[1] is quoted, or -1 when the reply has no
      // second byte.
      s.Fail(known ? s.statusLine().text()
                   : "ktr: the controller refused the action (answer " +
                         std::to_string(reply.size() > 1 ? int(reply[1]) : -1) +
                         "); check the Retentive codes in config.ini");
    });
  });
  return s.Run();
}

}  // namespace

// Only the byte images of the axis, inputs, analog and rs485 blocks and startMode.Activate are
// compared; no other member of ControllerConfig is looked at.
bool SameConfig(const ControllerConfig& a, const ControllerConfig& b) {
  return a.axis.ToBytes() == b.axis.ToBytes() && a.inputs.ToBytes() == b.inputs.ToBytes() &&
         a.analog.ToBytes() == b.analog.ToBytes() && a.rs485.ToBytes() == b.rs485.ToBytes() &&
         a.startMode.Activate == b.startMode.Activate;
}

// The write order is fixed: the file is loaded into configPage, the start mode is optionally
// overridden, and every block is test-filled on a copy. Then the drive block, the I/O blocks and
// the start mode are sent, the configuration is read back and compared, and only then is done
// called.
void WriteSettingsThen(Session& s, const std::string& path, std::optional<int> startMode,
                       std::function<void(const ControllerConfig& written)> done) {
  // The chain's steps outlive this call; what they share lives with them.
  struct Step {
    Session& s;
    std::string path;
    std::function<void(const ControllerConfig&)> done;
    ControllerConfig wanted;
  };
  // Each chained lambda holds this shared_ptr, so Step outlives this call while the asynchronous
  // callbacks run.
  const auto step = std::make_shared<Step>(Step{s, path, std::move(done), {}});
  // fail(stage) builds a handler that fails the session with the stage name appended. It does
  // nothing when r.ok, so callers call it only on failure.
  auto fail = [session = &s](const char* what) {
    return [session, what](const ChainResult& r) {
      if (!r.ok) session->Fail(r.text + " (" + what + ")");
    };
  };

  // The extra startModeIndex check is needed because SameConfig sees the index only after
  // clamping: an index of -1 against a wanted mode of 0 passes SameConfig but fails here.
  auto verify = [step] {
    step->s.exchange().ReadFromDevice([step](const ChainResult& r) {
      Session& s = step->s;
      if (!r.ok) return s.Fail(r.text + " (odczyt kontrolny)");
      if (!SameConfig(ConfigFromDeviceState(s.state(), std::max(s.startModeIndex, 0)), step->wanted) ||
          s.startModeIndex != int(step->wanted.startMode.Activate)) {
        return s.Fail("ktr: the controller holds other settings than were written");
      }
      step->done(step->wanted);
    });
  };
  auto writeStartMode = [step, fail, verify] {
    Session& s = step->s;
    const bool sent = s.exchange().SaveStartModeToDevice(s.configPage, [fail, verify](const ChainResult& r) {
      if (!r.ok) return fail("tryb uruchamiania")(r);
      verify();
    });
    // A false return means nothing was sent. The !s.finished() guard keeps a second Fail from
    // following one that already ended the session.
    if (!sent && !s.finished()) s.Fail("ktr: " + step->path + ": no start mode; nothing more written", kExitUsage);
  };
  auto writeIo = [step, fail, writeStartMode] {
    Session& s = step->s;
    const FillResult io = s.exchange().SaveIoToDevice(s.configPage, '.', [fail, writeStartMode](const ChainResult& r) {
      if (!r.ok) return fail("bloki wejść/komunikacji")(r);
      writeStartMode();
    });
    // When SaveIoToDevice gives no refusal text, a fixed message stands in.
    if (!io.ok() && !s.finished())
      s.Fail("ktr: " + step->path + ": " + (io.refusal.empty() ? "I/O blocks not taken" : io.refusal));
  };

  ConfigPage& page = s.configPage;
  // A file that cannot be loaded ends with exit 2 before anything is sent.
  if (const auto error = s.exchange().LoadFromFile(path, page, '.')) {
    return s.Fail("ktr: " + path + ": " + *error, kExitUsage);
  }
  // --start-mode overrides the file's run-program mode on the page, before wanted is built from
  // it.
  if (startMode) page.Rb_RunProgramMode = *startMode;
  // Nothing is sent unless every block can be taken from the page whole.
  ConfigPage probe = page;
  // wanted starts as the controller's current state with the page's start mode; the fills below
  // then overwrite its axis, analog, rs485 and inputs blocks.
  step->wanted = ConfigFromDeviceState(s.state(), std::max(page.Rb_RunProgramMode, 0));
  ControllerConfig& wanted = step->wanted;
  const FillResult drive = FillDriveFromPage(probe, wanted.axis, '.');
  // The I/O blocks are tried only when the drive block filled; otherwise the loop below returns on
  // drive first, so the default FillResult is never examined.
  const FillResult io =
      drive.ok() ? FillIoFromPage(probe, wanted.analog, wanted.rs485, wanted.inputs, '.') : FillResult{};
  for (const FillResult* r : {&drive, &io}) {
    if (r->ok()) continue;
    return s.Fail("ktr: " + path + ": the value for " + std::string(r->control) + " cannot be used; nothing written",
                  kExitUsage);
  }
  // A field coloured orange was limited to the text shown. This is only a warning; the write still
  // goes ahead.
  for (const EditFieldRef& f : kConfigEditFields) {
    const EditField& field = probe.*f.field;
    if (field.colour == FieldColour::Orange) {
      Output::Warning("ktr: " + std::string(f.control) + " limited to " + field.text);
    }
  }
  // The chain starts with the drive block. A refusal that comes back synchronously fails the
  // session, unless it has already finished.
  const FillResult sent = s.exchange().SaveDriveToDevice(page, '.', [fail, writeIo](const ChainResult& r) {
    if (!r.ok) return fail("blok napędu")(r);
    writeIo();
  });
  if (!sent.ok() && !s.finished()) s.Fail("ktr: " + path + ": " + sent.refusal);
}

// Matching ignores case: "real", "Real" and "REAL" all give the same index. The cast to unsigned
// char keeps std::toupper defined for bytes above 127.
std::optional<int> ParseRegType(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  for (std::size_t i = 0; i < kUserRegTypeItems.size(); ++i) {
    if (upper == kUserRegTypeItems[i]) return int(i);
  }
  return std::nullopt;
}

// The configuration one side of a diff names: a settings file or the
// controller on a port; nullopt, with the reason said, when it cannot be had.
std::optional<ControllerConfig> DiffSide(const Args& args, const std::string& source, bool isPort) {
  // A file side is parsed from its text with no connection made.
  if (!isPort) {
    const FileRead file = ReadWholeFile(source);
    if (!file.ok()) {
      Output::Error("ktr: " + file.error);
      return std::nullopt;
    }
    ControllerConfig config;
    LoadSettingsText(file.bytes, config);
    return config;
  }
  // A port side takes the configuration read while connecting. If the connection fails, config
  // stays nullopt and Run's exit code is dropped, so the caller exits 2.
  Session s;
  std::optional<ControllerConfig> config;
  s.ConnectThen(source, args.baud, [&] {
    config = ConfigFromDeviceState(s.state(), std::max(s.startModeIndex, 0));
    s.Finish(kExitOk);
  });
  s.Run();
  return config;
}

// ktr config diff A [B]: exit 0 when equal, 1 when they differ, 2 when a side
// cannot be read (a missing file, a controller that does not answer).
int ConfigDiff(const Args& args) {
  // File operands come first, then ports in --port order. "config diff a.cfg --port PATH" compares
  // the file as A with the controller as B; the total must be exactly two.
  std::vector<std::pair<std::string, bool>> sides;
  for (std::size_t i = 2; i < args.words.size(); ++i) sides.emplace_back(args.words[i], false);
  for (const std::string& port : args.ports) sides.emplace_back(port, true);
  if (sides.size() != 2) return Usage("ktr config diff A.cfg [B.cfg] [--port PATH]... (two sides in all)");
  const auto a = DiffSide(args, sides[0].first, sides[0].second);
  if (!a) return kExitUsage;
  const auto b = DiffSide(args, sides[1].first, sides[1].second);
  if (!b) return kExitUsage;
  nlohmann::json list = nlohmann::json::array();
  const std::vector<ConfigDifference> differences = DiffConfigs(*a, *b);
  for (const ConfigDifference& d : differences) {
    Output::Line(DifferenceLine(d));
    list.push_back({{"key", std::string(d.section) + "." + std::string(d.key)}, {"a", d.a}, {"b", d.b}});
  }
  Output::Set("a", sides[0].first);
  Output::Set("b", sides[1].first);
  Output::Set("equal", differences.empty());
  Output::Set("differences", list);
  // Differences give exit 1, which the usage text calls no answer or refused for other commands.
  return differences.empty() ? kExitOk : 1;
}

int RunConfig(const Args& args) {
  // A missing subcommand becomes the empty string and falls through to the usage text.
  const std::string what = args.words.size() > 1 ? args.words[1] : "";
  if (what == "diff") return ConfigDiff(args);
  if (what != "read" && what != "write" && what != "factory")
    return Usage("ktr config read|write FILE.cfg --port PATH | ktr config factory --port PATH | ktr config diff A [B]");
  // diff is handled above because it takes zero, one or two ports; read, write and factory need
  // exactly one.
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  if (what == "factory") {
    if (args.words.size() != 2) return Usage("ktr config factory --port PATH");
    return ConfigFactory(args, *port);
  }
  if (args.words.size() != 3) return Usage("ktr config read|write FILE.cfg --port PATH");
  return what == "read" ? ConfigRead(args, *port, args.words[2]) : ConfigWrite(args, *port, args.words[2]);
}

int RunReg(const Args& args) {
  const std::string what = args.words.size() > 1 ? args.words[1] : "";
  if (what != "read" && what != "write" && what != "retentive")
    return Usage("ktr reg read ADDR[:TYPE]... | reg write ADDR TYPE VALUE | reg retentive read|save|reset");
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  if (what == "read") return RegRead(args, *port);
  if (what == "write") return RegWrite(args, *port);
  // By this point what can only be "retentive".
  return RegRetentive(args, *port);
}

}  // namespace ktr::cli
