// ktr-sim: the virtual controller on a pseudo-terminal.
//
//   ktr-sim --pty [--link PATH] [--model KTR320|KTR310|PRX-KTR] [--firmware 3.27]
//           [--fault NAME[,NAME...]]... [--seed N] [--log FILE] [--wire-time]
//           [--encoder-lines N] [--retentive-codes R,S,T]
//           [--program FILE.voz] [--start-mode 0|1|2] [--motor-blocked] [--overload]
//           [--replay FILE] [--state FILE]
//
// Prints the device path it serves on one line, then serves until SIGINT or
// SIGTERM. With --link, PATH becomes a symbolic link to the device while it runs.
// SIGUSR1 pulls the cable (the terminal goes away) or plugs it back in (a new
// terminal, whose path is printed on a new line and to which --link is moved).
// With --state, SIGUSR2 writes what the controller holds into FILE.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "params/settings_file.h"
#include "sim/pty_server.h"
#include "sim/replay_responder.h"
#include "sim/sim_event_loop.h"
#include "sim/sim_link.h"
#include "sim/virtual_controller.h"
#include "util/file_io.h"
#include "util/text_parse.h"

namespace {

// Set only by the signal handlers and read by the main loop; volatile sig_atomic_t is the type a
// handler may write.
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_plugToggles = 0;
volatile sig_atomic_t g_stateRequests = 0;
void OnSignal(int) { g_stop = 1; }
// A count rather than a flag, so two SIGUSR1 that arrive before the loop looks are handled as two
// toggles: unplug, then plug in again.
void OnPlugSignal(int) { g_plugToggles = g_plugToggles + 1; }
void OnStateSignal(int) { g_stateRequests = g_stateRequests + 1; }

void Usage(FILE* out) {
  std::fputs(
      "Usage: ktr-sim --pty [--link PATH] [--model KTR320|KTR310|PRX-KTR] [--firmware 3.27]\n"
      "               [--fault NAME[,NAME...]]... [--seed N] [--log FILE] [--wire-time]\n"
      "               [--encoder-lines N] [--retentive-codes R,S,T]\n"
      "               [--program FILE.voz] [--start-mode 0|1|2] [--motor-blocked] [--overload]\n"
      "               [--replay FILE] [--state FILE]\n"
      "Serves a virtual KTR controller on a pseudo-terminal and prints its device path.\n"
      "SIGUSR1 unplugs the line (the terminal goes away) and plugs it back in (a new\n"
      "terminal; its path is printed on a new line and --link follows it).\n"
      "  --pty                serve on a pseudo-terminal (the only way offered; required)\n"
      "  --link PATH          make PATH a symbolic link to the device (removed on exit)\n"
      "  --model NAME         model reported in the identification (default KTR320)\n"
      "  --firmware X.YY      firmware version reported (default 3.27)\n"
      "  --fault NAME         no-reply | drop-first | bad-checksum | split |\n"
      "                       silent-after=N | baud=B (answer only at baud B) |\n"
      "                       delay=MS (reply latency) | drop=P (reply lost) |\n"
      "                       corrupt=P (one byte flipped) | split=P (cut at a random\n"
      "                       byte, up to 40 ms between the parts) | dup=P (reply sent\n"
      "                       twice, up to 100 ms apart) | stray=P (a frame of the\n"
      "                       reply's code with its fields inverted follows the\n"
      "                       reply in the same burst); P is 0..1; repeatable\n"
      "  --seed N             seed of the random faults (default: from the clock,\n"
      "                       printed to stderr so the run can be repeated)\n"
      "  --log FILE           one JSON line per frame in and out: t_ms, dir, hex, note\n"
      "  --wire-time          bytes take their time on the wire (10 bits each at the\n"
      "                       baud the other end set), both ways\n"
      "  --encoder-lines N    lines the encoder test counts (negative: A/B swapped;\n"
      "                       default: follows the configured resolution)\n"
      "  --retentive-codes R,S,T  action codes of read, save, reset (default 5501,5502,5503)\n"
      "  --program FILE.voz   hold the program of a compiled file from power-on\n"
      "  --start-mode M       program start: 0 by command, 1 at power-on, 2 by input IN1\n"
      "  --motor-blocked      the motor shaft cannot turn (position error with encoder control)\n"
      "  --overload           the drive reports an overload and refuses motion\n"
      "  --replay FILE        play the controller's side of a recording (ktr --record,\n"
      "                       the workbench's Nagrywaj): each request gets the next\n"
      "                       recorded reply of its code, the last one again after that\n"
      "  --state FILE         on SIGUSR2 write what the controller holds into FILE (one\n"
      "                       JSON object: dump, program count, checksum and state,\n"
      "                       the axis block's speed, user words 0..31, the\n"
      "                       configuration, the requests and faults of the line)\n"
      "  -h, --help           this text\n",
      out);
}

// What the controller holds, for a test that must know it without asking over
// the line: the dump's number (so a reader can tell a fresh dump), the
// program, the axis speed, the first user words and the whole configuration
// as a settings file, and what the line has done: requests answered and the
// faults made. Written whole or not at all.
bool WriteState(const std::string& path, const ktr::VirtualController& c, const ktr::SimLink& link, int dump) {
  // The line counters below come from the link, and everything else from the controller.
  nlohmann::json j;
  j["dump"] = dump;
  j["program_count"] = c.programCount();
  j["program_checksum"] = c.programChecksum();
  j["program_state"] = c.programState();
  j["vel"] = c.blocks().axis.Vel;
  nlohmann::json words = nlohmann::json::array();
  // User words 0..31, in order, as one JSON array.
  for (int a = 0; a < 32; ++a) words.push_back(c.userWord(a));
  j["words"] = words;
  j["settings"] = ktr::SaveSettingsText("", c.blocks(), 0);
  const ktr::SimLink::FaultCounts& f = link.faultCounts();
  j["line"] = {{"requests", link.requestsHandled()}, {"replies", link.repliesSent()},
               {"rejected", link.framesRejected()},  {"dropped", f.dropped},
               {"corrupted", f.corrupted},           {"split", f.split},
               {"duplicated", f.duplicated},         {"strays", f.strays}};
  // WriteFileAtomically returns an error text when it fails and an empty optional on success.
  if (const auto failed = ktr::WriteFileAtomically(path, j.dump() + "\n")) {
    std::fprintf(stderr, "ktr-sim: %s\n", failed->c_str());
    return false;
  }
  return true;
}

// On failure out is left unchanged, so a caller's default stays in place.
bool ParseInt(const std::string& s, long lo, long hi, long* out) {
  const std::optional<long> v = ktr::ParseInteger<long>(s, {}, lo, hi);
  if (v) *out = *v;
  return v.has_value();
}

// Splits on commas and needs exactly three numbers 0..65535, e.g. "5501,5502,5503". A trailing
// comma leaves start at the string's end, so one more empty part is parsed. codes changes only
// when all three are valid.
bool ParseCodes(const std::string& s, ktr::RetentiveCodes* codes) {
  std::vector<long> v;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t comma = s.find(',', start);
    const std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long n = 0;
    if (!ParseInt(part, 0, 65535, &n)) return false;
    v.push_back(n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (v.size() != 3) return false;
  *codes = {std::uint16_t(v[0]), std::uint16_t(v[1]), std::uint16_t(v[2])};
  return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>* out) {
  const ktr::FileRead file = ktr::ReadWholeFile(path);
  if (!file.ok()) return false;
  out->assign(file.bytes.begin(), file.bytes.end());
  return true;
}

// Makes linkPath point at target. An existing symbolic link (a leftover of an
// earlier run) is replaced; any other existing file is left alone.
bool MakeLink(const std::string& linkPath, const std::string& target) {
  // lstat looks at the link itself, so a link whose target is gone is still recognised and
  // replaced.
  struct stat st {};
  if (::lstat(linkPath.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      std::fprintf(stderr, "ktr-sim: %s exists and is not a symbolic link\n", linkPath.c_str());
      return false;
    }
    ::unlink(linkPath.c_str());
  }
  if (::symlink(target.c_str(), linkPath.c_str()) != 0) {
    std::fprintf(stderr, "ktr-sim: cannot create %s: %s\n", linkPath.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// Removes the link only if it still points at our device.
void RemoveLink(const std::string& linkPath, const std::string& target) {
  char buf[PATH_MAX];
  // readlink does not add a terminating zero; one byte is kept free so buf[n] can hold it.
  const ssize_t n = ::readlink(linkPath.c_str(), buf, sizeof buf - 1);
  if (n < 0) return;
  buf[n] = 0;
  // The text must match exactly, so a link that another run has pointed elsewhere stays.
  if (target == buf) ::unlink(linkPath.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  bool pty = false;
  std::string linkPath;
  ktr::VirtualControllerOptions options;
  ktr::LinkFaults faults;
  bool seeded = false;
  bool wireTime = false;
  std::string logPath;
  std::string statePath;
  std::unique_ptr<ktr::ReplayResponder> replay;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it; a missing value prints
    // the error and the option returns exit code 2.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ktr-sim: %s needs a value\n", a.c_str());
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--pty") {
      pty = true;
    } else if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--link") {
      if (!value(&linkPath) || linkPath.empty()) return 2;
    } else if (a == "--model") {
      if (!value(&v)) return 2;
      auto m = ktr::ParseSimModel(v);
      if (!m) {
        std::fprintf(stderr, "ktr-sim: unknown model %s (KTR320, KTR310 or PRX-KTR)\n", v.c_str());
        return 2;
      }
      options.model = *m;
    } else if (a == "--firmware") {
      if (!value(&v)) return 2;
      char* end = nullptr;
      const float f = std::strtof(v.c_str(), &end);
      // The whole text must be a number above 0 and below 100: "3.27" passes, while "3.27x", "0"
      // and "100" are rejected; NaN fails the comparison too.
      if (end == v.c_str() || *end != 0 || !(f > 0.0f && f < 100.0f)) {
        std::fprintf(stderr, "ktr-sim: bad firmware version %s\n", v.c_str());
        return 2;
      }
      options.firmware = f;
    } else if (a == "--fault") {
      if (!value(&v)) return 2;
      std::string bad;
      if (!faults.addList(v, &bad)) {
        std::fprintf(stderr, "ktr-sim: unknown fault %s\n", bad.c_str());
        return 2;
      }
      // A seed= item inside a fault list counts as a given seed, so it is not replaced by the
      // clock below.
      if (v.rfind("seed=", 0) == 0 || v.find(",seed=") != std::string::npos) seeded = true;
    } else if (a == "--seed") {
      // --seed N is handed on as the fault item "seed=N", so both ways of giving a seed go through
      // the same parser.
      if (!value(&v) || !faults.add("seed=" + v)) {
        std::fprintf(stderr, "ktr-sim: --seed needs a number\n");
        return 2;
      }
      seeded = true;
    } else if (a == "--log") {
      if (!value(&logPath) || logPath.empty()) return 2;
    } else if (a == "--wire-time") {
      wireTime = true;
    } else if (a == "--encoder-lines") {
      long n = 0;
      if (!value(&v) || !ParseInt(v, -32768, 32767, &n)) {
        std::fprintf(stderr, "ktr-sim: bad encoder line count\n");
        return 2;
      }
      options.encoderLines = int(n);
    } else if (a == "--retentive-codes") {
      if (!value(&v) || !ParseCodes(v, &options.retentive)) {
        std::fprintf(stderr, "ktr-sim: --retentive-codes needs three numbers R,S,T\n");
        return 2;
      }
    } else if (a == "--program") {
      std::vector<std::uint8_t> bytes;
      // The program is loaded into options, which the controller only reads when it is built
      // below.
      if (!value(&v) || !ReadFile(v, &bytes) || !ktr::LoadStoredProgram(bytes, options)) {
        std::fprintf(stderr, "ktr-sim: cannot read a compiled program from %s\n", v.c_str());
        return 2;
      }
    } else if (a == "--start-mode") {
      long n = 0;
      if (!value(&v) || !ParseInt(v, 0, 2, &n)) {
        std::fprintf(stderr, "ktr-sim: --start-mode needs 0, 1 or 2\n");
        return 2;
      }
      options.startMode = int(n);
    } else if (a == "--state") {
      if (!value(&statePath) || statePath.empty()) return 2;
    } else if (a == "--replay") {
      if (!value(&v)) return 2;
      const ktr::FileRead file = ktr::ReadWholeFile(v);
      std::string error = file.error;
      // error keeps the read error when the file could not be read, and otherwise gets the parse
      // error from ReadRecording.
      const auto recording = file.ok() ? ktr::ReadRecording(file.bytes, &error) : std::nullopt;
      if (!recording) {
        std::fprintf(stderr, "ktr-sim: %s: %s\n", v.c_str(), error.c_str());
        return 2;
      }
      replay = std::make_unique<ktr::ReplayResponder>(*recording);
    } else if (a == "--motor-blocked") {
      options.motorBlocked = true;
    } else if (a == "--overload") {
      options.driveOverload = true;
    } else {
      std::fprintf(stderr, "ktr-sim: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  // Checked only after every argument, so --help still works without --pty.
  if (!pty) {
    Usage(stderr);
    return 2;
  }

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: poll() returns at once on a signal
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  // Like SIGINT, the plug and state signals have no restart flag, so they too wake the loop's poll
  // at once.
  struct sigaction plug {};
  plug.sa_handler = OnPlugSignal;
  sigemptyset(&plug.sa_mask);
  plug.sa_flags = 0;
  ::sigaction(SIGUSR1, &plug, nullptr);
  struct sigaction dump {};
  dump.sa_handler = OnStateSignal;
  sigemptyset(&dump.sa_mask);
  dump.sa_flags = 0;
  ::sigaction(SIGUSR2, &dump, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  if (!seeded) {
    // The clock seed is printed only when some fault is active, because only then does it change
    // what the run does.
    faults.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    if (faults.any()) std::fprintf(stderr, "ktr-sim: --seed %llu\n", static_cast<unsigned long long>(faults.seed));
  }
  std::ofstream log;
  if (!logPath.empty()) {
    // An existing log is truncated: each run starts a fresh file.
    log.open(logPath, std::ios::out | std::ios::trunc);
    if (!log) {
      std::fprintf(stderr, "ktr-sim: cannot write %s\n", logPath.c_str());
      return 1;
    }
  }

  // Each object takes a reference to the one built before it, so this order is needed; locals are
  // destroyed in reverse order, so replay, declared earlier, outlives the link that calls it.
  ktr::SimEventLoop loop;
  ktr::VirtualController controller(loop, loop, options);
  ktr::SimLink link(controller, loop, loop, faults);
  if (log.is_open()) link.setLog(&log);
  if (replay) link.setResponder([&replay](const std::uint8_t* m, std::size_t n) { return replay->Answer(m, n); });
  ktr::PtyServer server(link, loop);
  server.setWireTime(wireTime);
  if (!server.open()) {
    std::fprintf(stderr, "ktr-sim: %s\n", server.errorText().c_str());
    return 1;
  }
  // The device is already open here; exit code 1 on failure, as for a failed open.
  if (!linkPath.empty() && !MakeLink(linkPath, server.devicePath())) return 1;

  std::printf("%s\n", server.devicePath().c_str());
  // Flushed at once so a parent reading the pipe learns the path before any request.
  std::fflush(stdout);

  int rc = 0;
  // Local copies compared with the handlers' counters; a difference means signals came in since
  // the last pass.
  sig_atomic_t togglesSeen = 0;
  sig_atomic_t dumpsSeen = 0;
  while (!g_stop) {
    // Several SIGUSR2 in one pass give a single write, and its dump number is the total number of
    // signals so far, so a reader can tell a fresh file.
    if (dumpsSeen != g_stateRequests) {
      dumpsSeen = g_stateRequests;
      if (!statePath.empty()) WriteState(statePath, controller, link, int(dumpsSeen));
    }
    while (togglesSeen != g_plugToggles) {
      ++togglesSeen;
      if (server.plugged()) {
        // The link is removed while devicePath still names the terminal being closed.
        if (!linkPath.empty()) RemoveLink(linkPath, server.devicePath());
        server.unplug();
      } else if (server.replug()) {
        // After a replug the device path is new, so the link is made again and the path printed
        // again.
        if (!linkPath.empty()) MakeLink(linkPath, server.devicePath());
        std::printf("%s\n", server.devicePath().c_str());
        std::fflush(stdout);
      } else {
        std::fprintf(stderr, "ktr-sim: %s\n", server.errorText().c_str());
      }
    }
    // Waits up to 100 ms; a signal cuts the wait short, so g_stop and the counters are checked
    // soon after it arrives.
    if (!server.pollOnce(100)) {
      std::fprintf(stderr, "ktr-sim: %s\n", server.errorText().c_str());
      rc = 1;
      break;
    }
  }
  // When the line is unplugged the link was already removed at the unplug.
  if (!linkPath.empty() && server.plugged()) RemoveLink(linkPath, server.devicePath());
  return rc;
}
