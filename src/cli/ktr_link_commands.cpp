// ports, search, identify, monitor.

#include <cstdio>
#include <string>

#include "app/app_config.h"
#include "cli/ktr_commands.h"
#include "cli/ktr_output.h"
#include "cli/ktr_session.h"
#include "link/connection_view.h"
#include "params/blocks.h"
#include "protocol/replies.h"
#include "protocol/requests_config.h"
#include "protocol/status_display.h"
#include "util/text_parse.h"

namespace ktr::cli {
namespace {

// Rounds through printf's %.*f: Fixed(1.239, 2) gives "1.24". decimals comes from fixed values or
// from --decimals (0..6), so 64 bytes hold the result.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Bits of a byte as 0/1, lowest first (IN1 before IN2).
std::string Bits(unsigned value, int count) {
  // Bits(6, 3) gives "011": bit 0 is 0, and bits 1 and 2 are 1.
  std::string s;
  for (int k = 0; k < count; ++k) s += (value >> k) & 1u ? '1' : '0';
  return s;
}

}  // namespace

// The pointer points into args.ports, so it is valid only while args lives. Zero or several ports
// produce a complaint naming the command, words[0], which main has already checked is present.
const std::string* SinglePort(const Args& args) {
  if (args.ports.size() == 1) return &args.ports[0];
  Output::Complain("ktr: %s needs exactly one --port PATH\n", args.words[0].c_str());
  return nullptr;
}

int DisplayDecimals(const Args& args) {
  if (args.decimals) return *args.decimals;
  // AppConfig is built only when a config.ini is found; otherwise the built-in default is used.
  if (const auto path = FindExistingConfigIni()) return AppConfig(*path).DecimalPoint();
  return kDefaultDecimalPoint;
}

int RunPorts(const Args&) {
  QtSerialPort serial;
  nlohmann::json ports = nlohmann::json::array();
  // With no ports found, the JSON "ports" is an empty array and the exit is still kExitOk.
  for (const std::string& name : serial.listPorts()) {
    Output::Line(name);
    ports.push_back(name);
  }
  Output::Set("ports", ports);
  return kExitOk;
}

int RunSearch(const Args& args) {
  Session s;
  const std::string notFound = Tr(LookOf(LinkState::DeviceNotFound).text);
  s.onFound = [&] {
    Output::Line("found: " + s.link().SelectedPortName() + " " + std::to_string(s.link().SelectedBaud()));
    Output::Set("found", true);
    Output::Set("port", s.link().SelectedPortName());
    Output::Set("baud", s.link().SelectedBaud());
    s.Finish(kExitOk);
  };
  s.onNotFound = [&] {
    Output::Line(notFound);
    Output::Set("found", false);
    Output::Set("error", notFound);
    s.Finish(kExitNoDevice);
  };
  // An empty args.ports is passed through as is; the session decides which ports to try.
  s.Search(args.ports);
  return s.Run();
}

int RunIdentify(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  Session s;
  // identified records an identification reply that arrives before the link is up, as the answer
  // to the probe during connecting.
  bool identified = false;
  auto print = [&] {
    const auto id = DeviceIdentity::FromBytes(s.state().identity);
    if (!id) return s.Fail("ktr: identification unreadable");
    // "key: value" for people; numbers stay numbers in JSON.
    auto field = [](const char* key, const std::string& text, nlohmann::json value) {
      Output::Line(std::string(key) + ": " + text);
      Output::Set(key, std::move(value));
    };
    auto number = [&](const char* key, int value) { field(key, std::to_string(value), value); };
    field("model", id->ModelName(), id->ModelName());
    // The value is rounded to two decimals and parsed back, so the JSON number equals the printed
    // text: 1.239 becomes "1.24" and 1.24.
    field("firmware", Fixed(id->firmwareVersion, 2), std::stod(Fixed(id->firmwareVersion, 2)));
    field("hardware", Fixed(id->hardwareVersion, 2), std::stod(Fixed(id->hardwareVersion, 2)));
    field("version", id->VersionText(), id->VersionText());
    // The current comes in tenths of an ampere: 35 prints as "3.5".
    field("max_current_a", Fixed(id->maxCurrentDeciAmps / 10.0, 1), id->maxCurrentDeciAmps / 10.0);
    number("max_freq_khz", int(id->maxStepFrequencyKHz));
    number("inputs", int(id->digitalInputs));
    number("outputs", int(id->digitalOutputs));
    number("banks", int(id->programBanks));
    number("program_memory", id->ProgramMemoryCommands());
    number("variables", id->ProgramVariableCount());
    s.Finish(kExitOk);
  };
  s.onReply = [&](const std::uint8_t* m, std::size_t length) {
    // Other message codes and incomplete replies are ignored. After the link is up, an
    // identification reply prints at once.
    if (m[0] != std::uint8_t(MessageCode::Identify) || !ReplyComplete(m, length)) return;
    identified = true;
    if (s.link().LinkUp()) print();
  };
  s.ConnectThen(*port, args.baud, [&] {
    // The probe's answer is the identification; ask again if something else
    // answered the probe first.
    if (identified) return print();
    Send(s.sender(), BuildIdentify());
    // The deadline, derived from 2000 ms, covers the case where no identification comes back.
    s.SetDeadline(s.ReplyDeadlineMs(2000), Tr(kNoReplyText));
  });
  return s.Run();
}

int RunMonitor(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  const int decimals = DisplayDecimals(args);
  Session s;
  // Ctrl+C is the usual way to end an unlimited monitor.
  s.interruptExitCode = kExitOk;
  int seen = 0;
  s.onReply = [&](const std::uint8_t* m, std::size_t length) {
    // Only status-poll replies make a line; a reply that cannot be read is skipped without error.
    if (m[0] != std::uint8_t(MessageCode::StatusPoll)) return;
    const auto st = ReadStatusReply(m, length);
    if (!st) return;
    const auto look = DriveStateText(st->driveState());
    const std::string state =
        look ? std::string(TrimBlanks(look->text)) : "? (" + std::to_string(st->driveState()) + ")";
    const std::string velocity = VelocityText(st->velocity(), decimals).value_or("?");
    const std::string position = PositionText(st->position(), decimals).value_or("?");
    const std::string encoderPos = PositionText(st->encoderPosition(), decimals).value_or("?");
    // Nine inputs: the eight bits of inputs1to8, plus bit 0 of inputs9to16 as bit 8. Inputs 0x01
    // and 0x03 give 0x101, which prints as "100000001".
    const unsigned inputs = st->inputs1to8() | unsigned(st->inputs9to16() & 1u) << 8;
    const std::string line = "state: " + state + "  velocity: " + velocity + "  position: " + position +
                             "  encoder: " + std::to_string(st->encoderCount()) + "  encoder_position: " + encoderPos +
                             "  inputs: " + Bits(inputs, 9) + "  outputs: " + Bits(st->outputs(), 2);
    Output::StreamItem(line, {{"state", state},
                              {"state_code", int(st->driveState())},
                              {"velocity", velocity},
                              {"position", position},
                              {"encoder", int(st->encoderCount())},
                              {"encoder_position", encoderPos},
                              {"inputs", Bits(inputs, 9)},
                              {"outputs", Bits(st->outputs(), 2)}});
    // With --count the session ends after N lines; without it, monitoring runs until interrupted.
    if (args.count && ++seen >= *args.count) s.Finish(kExitOk);
  };
  // Nothing is sent on connect; every line comes from the onReply handler above.
  s.ConnectThen(*port, args.baud, [] {});
  return s.Run();
}

}  // namespace ktr::cli
