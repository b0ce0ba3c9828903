// Every file the programs save survives the process being killed in the
// middle of the save: the target then holds exactly the old bytes or exactly
// the new ones, and a temporary left behind does not stop the next save.
//
// A child process runs the real writer and kills itself at one step of the
// replacing write (file_io's step hook); the parent then looks at the folder.
// The same table run over a plain truncate-and-write writer must find torn
// files, which proves the check can fail.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/ini_file.h"
#include "compiler/program_image.h"
#include "params/settings_file.h"
#include "protocol/motion_trace.h"
#include "transfer/block_file.h"
#include "util/file_io.h"
#include "workbench/position_table.h"
#include "workbench/program_file.h"
#include "workbench/workbench_config.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

const char* StepName(WriteStep step) {
  switch (step) {
    case WriteStep::Begin:
      return "begin";
    case WriteStep::TempCreated:
      return "temp created";
    case WriteStep::ChunkWritten:
      return "chunk written";
    case WriteStep::TempSynced:
      return "temp synced";
    case WriteStep::TempClosed:
      return "temp closed";
    case WriteStep::Renamed:
      return "renamed";
    case WriteStep::FolderSynced:
      return "folder synced";
  }
  return "?";
}

// One writer the programs use. write(dir, version) saves version 0 or 1 of
// its contents into dir the way the program does; both versions take several
// chunks once the file has its seed.
struct Writer {
  const char* name;
  const char* target;                                // file name inside dir
  std::function<void(const fs::path& dir)> prepare;  // other files the save needs
  std::string seed;                                  // foreign contents a merging writer keeps
  std::function<bool(const fs::path& dir, int version)> write;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> ProgramLines(int version) {
  std::vector<std::string> lines;
  for (int i = 0; i < 900; ++i)
    lines.push_back("MOVE X " + std::to_string(i * (version + 1)) + " ; krok " + std::to_string(i) + " wersja " +
                    std::to_string(version));
  return lines;
}

template <std::size_t N>
std::array<std::uint8_t, N> Pattern(int version) {
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) bytes[i] = std::uint8_t(i * 7 + std::size_t(version) * 101 + i / 251);
  return bytes;
}

PositionTable Positions(int version) {
  std::vector<PositionRow> rows;
  for (int i = 0; i < kMaxPositions; ++i)
    rows.push_back({"POS" + std::to_string(i),
                    {std::to_string(100000 + i * 10 + version) + ".125", std::to_string(-20000 - i - version) + ".5",
                     "x", std::to_string(300000 + i * (version + 3)) + ".75"}});
  PositionTable table;
  table.SetRows(std::move(rows));
  return table;
}

std::vector<MotionSample> Motion(int version) {
  std::vector<MotionSample> samples;
  for (int i = 0; i < 600; ++i)
    samples.push_back({std::int64_t(i) * 50'000, float(i % 17) * 1.25f + float(version), float(i) * 0.5f - 30.0f,
                       float(i) * 0.5f - 30.25f + float(version)});
  return samples;
}

std::string ForeignIniLines() {
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += "[Notes" + std::to_string(i) + "]\r\nText=uwaga numer " + std::to_string(i) + "\r\n";
  return text;
}

std::vector<Writer> RealWriters() {
  return {
      {"program source (.prg)", "robot.prg", nullptr, "",
       [](const fs::path& dir, int v) { return !WriteProgramFile((dir / "robot.prg").string(), ProgramLines(v)); }},
      {"compiled program (.voz)", "robot.voz", [](const fs::path& dir) { Spit(dir / "robot.prg", "END\r\n"); }, "",
       [](const fs::path& dir, int v) {
         const auto bytes = Pattern<kCompiledFileSize>(v);
         return !CompiledFileBeside((dir / "robot.prg").string())(std::span<const std::uint8_t>(bytes));
       }},
      {"program read from the controller", "durad_program.voz", nullptr, "",
       [](const fs::path& dir, int v) {
         return !WriteProgramBlockFile((dir / "durad_program.voz").string(), Pattern<kProgramBlockSize>(v));
       }},
      {"settings file (.cfg)", "robot.cfg", nullptr, ForeignIniLines(),
       [](const fs::path& dir, int v) {
         ControllerConfig config = SettingsFileDefaults();
         config.axis.Gear = 2.5f + float(v);
         return !SaveSettingsFile((dir / "robot.cfg").string(), config, v);
       }},
      {"position file (.csv)", "robot.csv", nullptr, "",
       [](const fs::path& dir, int v) {
         return SavePositionFile(Positions(v), (dir / "robot.csv").string()) == PositionFileResult::Ok;
       }},
      {"motion chart export (.csv)", "ruch.csv", nullptr, "",
       [](const fs::path& dir, int v) { return !SaveMotionTraceCsv((dir / "ruch.csv").string(), Motion(v), "mm"); }},
      {"config.ini", "config.ini", nullptr, ForeignIniLines(),
       [](const fs::path& dir, int v) {
         return AppConfig((dir / "config.ini").string()).SetSerialComPath(v ? "/dev/ttyUSB1" : "/dev/ttyS0");
       }},
      {"voz_config.ini", "voz_config.ini", nullptr, ForeignIniLines(),
       [](const fs::path& dir, int v) {
         WorkbenchOptions o;
         o.windowWidth = 800 + v;
         o.windowHeight = 600 + v;
         o.consoleHeight = 100 + v;
         o.lastProgramPath = "/p/robot" + std::to_string(v) + ".prg";
         for (int i = 0; i < kMaxRecentPrograms; ++i)
           o.recentPrograms.push_back("/p/r" + std::to_string(i + v) + ".prg");
         return WorkbenchConfig((dir / "voz_config.ini").string()).Write(o);
       }},
  };
}

// What a kill left: the old file (or none when there was none), the new
// file, or anything else.
enum class Found { Old, New, Torn };

const char* FoundName(Found f) { return f == Found::Old ? "old" : f == Found::New ? "new" : "TORN"; }
void PrintTo(Found f, std::ostream* os) { *os << FoundName(f); }

struct Versions {
  std::optional<std::string> old;  // nullopt: no file before the save
  std::string neu;
};

// The two states a save moves between, made by the writer itself in a
// scratch folder.
Versions MakeVersions(const Writer& w, const fs::path& scratch, bool oldPresent) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  if (w.prepare) w.prepare(scratch);
  Versions out;
  if (oldPresent) {
    if (!w.seed.empty()) Spit(scratch / w.target, w.seed);
    EXPECT_TRUE(w.write(scratch, 0)) << w.name;
    out.old = Slurp(scratch / w.target);
  }
  EXPECT_TRUE(w.write(scratch, 1)) << w.name;
  out.neu = Slurp(scratch / w.target);
  return out;
}

Found Classify(const fs::path& target, const Versions& v) {
  if (!fs::exists(target)) return v.old ? Found::Torn : Found::Old;
  const std::string now = Slurp(target);
  if (v.old && now == *v.old) return Found::Old;
  return now == v.neu ? Found::New : Found::Torn;
}

// Files in dir that the writer did not ask for: temporaries of killed saves.
int Strays(const fs::path& dir, const Writer& w) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != w.target && name != "robot.prg") ++n;
  }
  return n;
}

// The child's side: the hook kills the process at call number killAt and
// first tells the parent at which step.
int gKillAt = -1;
int gCalls = 0;
int gReportFd = -1;

void KillAtCall(WriteStep step) {
  if (gCalls++ != gKillAt) return;
  const char byte = char(step);
  (void)!::write(gReportFd, &byte, 1);
  ::raise(SIGKILL);
}

// Runs body in a child that dies at the killAt-th step; the step it died at,
// or nullopt when body ran to its end (the child then exits 0 when body
// returned true).
struct ChildEnd {
  std::optional<WriteStep> killedAt;
  bool finishedOk = false;
};

ChildEnd RunKilledAt(int killAt, const std::function<bool()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) ADD_FAILURE() << "pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    gKillAt = killAt;
    gCalls = 0;
    gReportFd = fds[1];
    SetWriteStepHook(&KillAtCall);
    ::_exit(body() ? 0 : 1);
  }
  ::close(fds[1]);
  char byte = 0;
  const ssize_t n = ::read(fds[0], &byte, 1);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildEnd end;
  if (n == 1) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    end.killedAt = WriteStep(byte);
  } else {
    end.finishedOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return end;
}

struct KillCase {
  WriteStep step;
  Found found;
  int strays;
  bool nextSaveOk;  // a save after the kill succeeds and gives the new file
};

struct KillTable {
  std::vector<KillCase> cases;
  bool finished = false;  // a child ran the whole save once nothing killed it
};

// Kills one save at its 1st, 2nd, ... step until a save runs to its end.
KillTable KillAtEveryStep(const Writer& w, const fs::path& root, bool oldPresent) {
  const Versions v = MakeVersions(w, root / "scratch", oldPresent);
  EXPECT_NE(v.old, v.neu) << w.name;
  const fs::path dir = root / "case";
  KillTable table;
  for (int killAt = 0; killAt < 200; ++killAt) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (w.prepare) w.prepare(dir);
    if (v.old) Spit(dir / w.target, *v.old);
    const ChildEnd end = RunKilledAt(killAt, [&] { return w.write(dir, 1); });
    if (!end.killedAt) {
      table.finished = end.finishedOk && Classify(dir / w.target, v) == Found::New;
      break;
    }
    KillCase c{*end.killedAt, Classify(dir / w.target, v), Strays(dir, w), false};
    c.nextSaveOk = w.write(dir, 1) && Classify(dir / w.target, v) == Found::New;
    table.cases.push_back(c);
  }
  return table;
}

std::string Describe(const Writer& w, bool oldPresent, const KillTable& t) {
  std::string out = std::string(w.name) + (oldPresent ? " over an old file:" : " as a new file:");
  for (const KillCase& c : t.cases) out += std::string(" ") + StepName(c.step) + "=" + FoundName(c.found);
  return out;
}

class TornWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A memory file system when there is one: the kills are about the
    // process, not the disk, and thousands of flushes to a disk are slow.
    const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                          : fs::temp_directory_path();
    root_ = base / ("ktr_torn_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    SetWriteStepHook(nullptr);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(TornWriteTest, EveryWriterLeavesTheOldOrTheNewFileWhereverItIsKilled) {
  for (const Writer& w : RealWriters()) {
    for (const bool oldPresent : {true, false}) {
      const KillTable t = KillAtEveryStep(w, root_, oldPresent);
      SCOPED_TRACE(Describe(w, oldPresent, t));
      EXPECT_TRUE(t.finished);
      // One replacing write per save, the contents in several chunks.
      std::vector<WriteStep> steps;
      for (const KillCase& c : t.cases) steps.push_back(c.step);
      std::vector<WriteStep> oneWrite{WriteStep::Begin, WriteStep::TempCreated};
      const std::size_t chunks = std::size_t(std::count(steps.begin(), steps.end(), WriteStep::ChunkWritten));
      oneWrite.insert(oneWrite.end(), chunks, WriteStep::ChunkWritten);
      oneWrite.insert(oneWrite.end(),
                      {WriteStep::TempSynced, WriteStep::TempClosed, WriteStep::Renamed, WriteStep::FolderSynced});
      EXPECT_EQ(steps, oneWrite);
      if (oldPresent) {
        EXPECT_GE(chunks, 3u);
      }
      bool renamed = false;
      for (const KillCase& c : t.cases) {
        renamed = renamed || c.step == WriteStep::Renamed;
        EXPECT_EQ(c.found, renamed ? Found::New : Found::Old) << StepName(c.step);
        // At most the one temporary of the killed save, and it is in no one's way.
        EXPECT_LE(c.strays, renamed ? 0 : 1) << StepName(c.step);
        EXPECT_TRUE(c.nextSaveOk) << StepName(c.step);
      }
    }
  }
}

// A save that truncates the target and writes it in place, stopped at the
// same kinds of steps.
bool PlainWrite(const fs::path& path, const std::string& bytes) {
  KillAtCall(WriteStep::Begin);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  KillAtCall(WriteStep::TempCreated);
  for (std::size_t at = 0; at < bytes.size(); at += kWriteChunkBytes) {
    out.write(bytes.data() + at, std::streamsize(std::min(kWriteChunkBytes, bytes.size() - at)));
    out.flush();
    KillAtCall(WriteStep::ChunkWritten);
  }
  out.close();
  KillAtCall(WriteStep::TempClosed);
  return bool(out);
}

TEST_F(TornWriteTest, ThePlainWriteTearsUnderTheSameKills) {
  const Writer plain{"plain write", "robot.prg", nullptr, "", [](const fs::path& dir, int v) {
                       return PlainWrite(dir / "robot.prg", EncodeProgramText(ProgramLines(v)));
                     }};
  const KillTable t = KillAtEveryStep(plain, root_, true);
  SCOPED_TRACE(Describe(plain, true, t));
  ASSERT_TRUE(t.finished);
  int torn = 0;
  for (const KillCase& c : t.cases) torn += c.found == Found::Torn;
  // Killed after the truncate and after every chunk but the last.
  EXPECT_GE(torn, 3);
  ASSERT_GE(t.cases.size(), 2u);
  EXPECT_EQ(t.cases[1].step, WriteStep::TempCreated);
  EXPECT_EQ(t.cases[1].found, Found::Torn);
  EXPECT_TRUE(fs::exists(root_ / "case" / "robot.prg"));
}

// The child passes one byte per step, so the parent knows it is inside a
// save; the pipe never blocks the child.
void ReportStep(WriteStep step) {
  const char byte = char(step);
  (void)!::write(gReportFd, &byte, 1);
}

TEST_F(TornWriteTest, SavesKilledAtRandomMomentsLeaveOneOfTheTwoFiles) {
  const std::vector<Writer> writers = RealWriters();
  std::vector<Versions> versions;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    const Writer& w = writers[i];
    versions.push_back(MakeVersions(w, root_ / "scratch", true));
    // Saving version 0 over version 1 gives version 0 back, so the loop
    // below moves between exactly these two files.
    ASSERT_TRUE(w.write(root_ / "scratch", 0));
    ASSERT_EQ(Slurp(root_ / "scratch" / w.target), *versions.back().old) << w.name;
    const fs::path dir = root_ / ("w" + std::to_string(i));
    fs::create_directories(dir);
    if (w.prepare) w.prepare(dir);
    Spit(dir / w.target, *versions.back().old);
  }

  std::mt19937 rng(20261214);
  constexpr int kKills = 200;
  int found[3] = {0, 0, 0};
  for (int kill = 0; kill < kKills; ++kill) {
    const std::size_t i = std::size_t(kill) % writers.size();
    const Writer& w = writers[i];
    const fs::path dir = root_ / ("w" + std::to_string(i));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      gReportFd = fds[1];
      SetWriteStepHook(&ReportStep);
      for (int v = 1;; v ^= 1)
        if (!w.write(dir, v)) ::_exit(1);
    }
    ::close(fds[1]);
    // Somewhere in the first few saves: after 1..45 steps were seen, and the
    // child runs on while the kill is on its way.
    const int steps = 1 + int(rng() % 45);
    char byte;
    for (int s = 0; s < steps; ++s) ASSERT_EQ(::read(fds[0], &byte, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << w.name;
    const Found f = Classify(dir / w.target, versions[i]);
    ++found[int(f)];
    EXPECT_NE(f, Found::Torn) << w.name << " after kill " << kill;
  }
  EXPECT_EQ(found[int(Found::Torn)], 0);
  // Both files were seen, so the kills did land in different places.
  EXPECT_GT(found[int(Found::Old)], 0);
  EXPECT_GT(found[int(Found::New)], 0);

  // Whatever temporaries the kills left, every file can still be saved.
  int strays = 0;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    const fs::path dir = root_ / ("w" + std::to_string(i));
    strays += Strays(dir, writers[i]);
    EXPECT_TRUE(writers[i].write(dir, 1)) << writers[i].name;
    EXPECT_EQ(Classify(dir / writers[i].target, versions[i]), Found::New) << writers[i].name;
  }
  RecordProperty("stray_temporaries", strays);
  RecordProperty("old_new", std::to_string(found[0]) + "/" + std::to_string(found[1]));
}

}  // namespace
}  // namespace ktr
