#pragma once
// Program upload and download, record by record.
//
// Upload: the controller pulls. The header (count, checksum) goes out; each
// reply names the record wanted next; 0xFFFF ends it with the checksum
// confirmed, 0xFFFE with the checksum refused. Then, when asked for, the
// program is read back and compared record by record before the upload counts
// as done; positions and the configuration may follow.
//
//   idle -> ProgramHeader -> ProgramRecordStep* -> (VerifyStart -> VerifyRecord*)
//        -> (PositionHeader -> PositionRecordStep*) -> (ConfigWrite) -> finished
//
// Download: DownloadStart -> header (count, checksum) -> DownloadRecord 0..count-1
// -> records checked against the reported checksum -> finished.
//
// Every step is repeated after 100 ms without a fitting reply (longer on a
// line whose replies take longer: the link's reply wait); the 11th silence
// ends the transfer with the communication error. A reply that does
// not fit the step just sent (an index the step did not ask for, a code of
// another step) is not acted on: it counts as silence, so a confused line
// ends in the same clear error instead of a transfer that stands still.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/program_image.h"
#include "protocol/request.h"
#include "util/rgb.h"
#include "util/timer.h"

namespace ktr {

// The records as the transfer requests carry them (the same types as the
// protocol's InstructionBytes and PositionRecordBytes; the request builders
// are kept out of this header because their names overlap the compiler's).
inline constexpr std::size_t kTransferRecordSize = 16;
inline constexpr std::size_t kTransferPositionSize = 18;
using InstructionBytes = std::array<std::uint8_t, kTransferRecordSize>;
using PositionRecordBytes = std::array<std::uint8_t, kTransferPositionSize>;

// What the transfer needs of the link and of the device state. The link
// adapter (LinkTransferPort) implements it over the connection manager; tests
// implement it over fakes.
class TransferPort {
 public:
  virtual ~TransferPort() = default;
  // Sends one step; the link pauses the status poll while it waits.
  virtual void SendStep(const Request& r) = 0;
  // The serial read size, lowered to the length of the short step replies.
  virtual void SetReadSize(int size) = 0;
  virtual bool LinkUp() const = 0;
  virtual float FirmwareVersion() const = 0;
  // The main window's save-settings request (WriteAxisParams with the current block).
  virtual void WriteAxisParams() {}
  // While a message is handed on: whether it answers the step in flight (a
  // late copy of an earlier reply does not).
  virtual bool MessageAnswersStep() const { return true; }
  // How long the link waits for a reply on this line before it sends a
  // request again (never less than 100 ms).
  virtual int ReplyWaitMs() const { return 100; }
  // The transfer's handler for a step the link ended because the connection
  // went down (cable pulled, port lost); empty stops it. The port outlives
  // the transfer.
  virtual void SetLinkLostHandler(std::function<void()> /*handler*/) {}
};

enum class TransferMode { Upload = 0, Download = 1 };

enum class TransferStep {
  Idle = -1,
  ProgramHeader = 0,
  PositionHeader = 1,
  ProgramRecordStep = 2,
  PositionRecordStep = 3,
  ConfigWrite = 4,
  DownloadStart = 10,
  DownloadRecord = 12,
  VerifyStart = 20,
  VerifyRecord = 22,
};

enum class TransferOutcome {
  None,  // nothing started yet
  Running,
  Succeeded,           // everything asked for was confirmed by the controller
  NoLink,              // nothing sent
  OldFirmware,         // nothing sent; the window closes
  NotCompiled,         // nothing sent
  NoPositions,         // nothing sent
  ChecksumRefused,     // the controller answered 0xFFFE
  CommunicationError,  // eleven silences in a row, or a step cut off with the link
  VerifyMismatch,      // the read-back differs from what was sent
  NoProgramInDevice,   // download: the controller holds no program
  DownloadCorrupt,     // download: records and reported checksum disagree, or a bad count
  Cancelled,           // the user cancelled, or the window closed during the transfer
};

// Whether an outcome ends the transfer with an error (as opposed to
// success, nothing started, or still running).
bool IsFailure(TransferOutcome outcome);

// One coloured piece of a log line.
struct LogSegment {
  std::string text;
  Rgb colour;
};
using LogLine = std::vector<LogSegment>;

namespace transfer_colors {
inline constexpr Rgb kNormal{0, 0, 0};
inline constexpr Rgb kSuccess{54, 182, 12};
inline constexpr Rgb kError{253, 124, 102};
}  // namespace transfer_colors

// What an upload sends: the program records with count and checksum, the
// position records with theirs, and where each record came from.
struct UploadSource {
  bool compiled = false;
  std::uint16_t count = 0;
  std::uint16_t checksum = 0;
  std::vector<InstructionBytes> records;  // at least count
  std::uint16_t positionCount = 0;
  std::uint16_t positionChecksum = 0;
  std::vector<PositionRecordBytes> positions;  // at least positionCount
  // 0-based source line of a record, for the verification error; -1 unknown.
  std::function<int(int record)> recordLine;

  // From a compile result (records, count, checksum, compiled flag, position block).
  static UploadSource FromImage(const ProgramImage& image);
};

struct UploadOptions {
  bool sendProgram = true;
  bool sendPositions = false;
  bool sendConfig = false;
  bool verify = true;  // read the program back and compare before reporting success
};

// The 32004-byte block a download fills.
using ProgramBlockBytes = std::array<std::uint8_t, kProgramBlockSize>;

class ProgramTransfer {
 public:
  static constexpr int kTimeoutMs = 100;
  static constexpr int kMaxTimeouts = 10;  // the 11th silence ends the transfer
  static constexpr int kStartPositionsMs = 50;
  static constexpr int kAutoCloseMs = 500;
  static constexpr int kGaugeMax = 100;
  static constexpr std::uint16_t kMaxProgramRecords = 2000;
  static constexpr std::uint16_t kMaxPositionRecords = 227;
  static constexpr int kReadSizeNormal = 67;
  static constexpr int kReadSizeUploadReply = 7;
  static constexpr int kReadSizeDownloadRecord = 23;

  // With a clock the transfer also tells its rate and the time left.
  ProgramTransfer(TransferPort& port, TimerFactory& timers, const Clock* clock = nullptr);
  ~ProgramTransfer();
  ProgramTransfer(const ProgramTransfer&) = delete;
  ProgramTransfer& operator=(const ProgramTransfer&) = delete;

  // --- events ---
  std::function<void()> onLogChanged;
  std::function<void()> onProgress;
  // The transfer ended (success, error, or nothing to send); outcome() says how.
  std::function<void()> onFinished;
  // The auto-close timer fired (500 ms after a success).
  std::function<void()> onAutoClose;
  // The text that starts the upload log ("H:M:S"); local time by default.
  std::function<std::string()> timeText;

  // --- operations ---
  // Upload start ("Wyślij"). Returns the outcome at once when nothing is sent
  // (no link, old firmware, not compiled, no positions); Running otherwise.
  TransferOutcome StartUpload(UploadSource source, const UploadOptions& options);
  // Download start (the window shown in download mode).
  void StartDownload();
  // Every received message; acts only on the replies of the step in flight.
  void TransferReply(const std::uint8_t* m, std::size_t length);
  // The window closed: the transfer stops, the read size goes back.
  void Cancel();
  // "Przerwij": the step on the line is let finish (a record is never cut
  // off half-way), then nothing more goes out and the transfer ends as
  // Cancelled, its text saying what the controller now holds.
  void RequestCancel();
  bool cancelRequested() const { return cancelRequested_; }

  // --- state ---
  TransferMode mode() const { return mode_; }
  TransferStep step() const { return step_; }
  TransferOutcome outcome() const { return outcome_; }
  bool running() const { return outcome_ == TransferOutcome::Running; }
  // Percent of the whole transfer: sending and reading back are one bar.
  int progress() const { return progress_; }
  // Records sent and read back per second since the transfer started, 0
  // while not yet known; the seconds left at that rate, -1 while not known.
  double recordsPerSecond() const;
  int secondsLeft() const;
  int stepTimeouts() const { return stepTimeouts_; }
  std::uint16_t currentIndex() const { return index_; }
  // The controls a running program upload disables (send, close, options).
  bool controlsEnabled() const { return controlsEnabled_; }
  const std::vector<LogLine>& log() const { return log_; }
  // Plain text of one log line / of the whole log (lines joined by '\n').
  static std::string LineText(const LogLine& line);
  std::string LogText() const;
  // The text of the failure, empty unless the outcome is an error.
  const std::string& errorText() const { return errorText_; }
  // What a finished upload did, for the status line: the records sent and
  // whether they were read back, or the error; empty for other outcomes.
  std::string resultText() const;
  // Steps sent so far (repeats included) and replies acted on.
  std::size_t stepsSent() const { return stepsSent_; }

  // Download result.
  bool downloadResult() const { return downloadResult_; }
  const ProgramBlockBytes& block() const { return block_; }
  std::uint16_t downloadCount() const { return downloadCount_; }
  std::uint16_t downloadChecksum() const { return downloadChecksum_; }

  // Verification: the first record that differed (-1 none).
  int firstDifferingRecord() const { return firstDiff_; }

 private:
  void Send(TransferStep step);
  void ArmTimeout();
  void OnTimeout();
  void Fail(TransferOutcome outcome, const std::string& text);
  void Succeed();
  void FinishUpload();
  void AfterProgramConfirmed();
  void StartPositions();
  void SaveConfigOrFinish();
  void OnUploadReply(bool positions, std::uint16_t v);
  void OnDownloadReply(const std::uint8_t* m, std::size_t length);
  void OnDownloadHeader(std::uint16_t count, std::uint16_t checksum);
  void OnDownloadRecord(std::uint16_t w, const std::uint8_t* record);

  void Log(const std::string& text, Rgb colour = transfer_colors::kNormal);
  void ReplaceLastLine(const std::string& text, Rgb colour = transfer_colors::kNormal);
  void AppendToLastLine(const std::string& text, Rgb colour);
  void SetProgress(int value);
  // Progress in records handled out of all the transfer will handle.
  void SetDone(int done);
  void EndCancelled();

  TransferPort& port_;
  const Clock* clock_ = nullptr;
  std::unique_ptr<Timer> timeout_;
  std::unique_ptr<Timer> startPositions_;
  std::unique_ptr<Timer> autoClose_;

  TransferMode mode_ = TransferMode::Upload;
  TransferStep step_ = TransferStep::Idle;
  TransferOutcome outcome_ = TransferOutcome::None;
  UploadSource source_;
  UploadOptions options_;
  std::uint16_t index_ = 0;
  int stepTimeouts_ = 0;
  int progress_ = 0;
  bool controlsEnabled_ = true;
  std::vector<LogLine> log_;
  std::string errorText_;
  std::size_t stepsSent_ = 0;
  TransferStep lastSentStep_ = TransferStep::Idle;
  std::uint16_t lastSentIndex_ = 0;
  int sameStepSends_ = 0;
  // A refusal after the last record is being checked by reading back.
  bool checkingRefusal_ = false;
  bool cancelRequested_ = false;
  // The last transfer started was an upload (mode_ turns back to Upload
  // after a download too).
  bool uploadStarted_ = false;
  // The controller confirmed the whole program (0xFFFF, or the refusal check).
  bool programConfirmed_ = false;
  // Records the controller holds of this upload: it asked for the one after.
  int recordsWritten_ = 0;
  int done_ = 0;
  int total_ = 0;
  std::int64_t startedUs_ = 0;

  ProgramBlockBytes block_{};
  std::uint16_t downloadCount_ = 0;
  std::uint16_t downloadChecksum_ = 0;
  bool downloadResult_ = false;
  int firstDiff_ = -1;
};

}  // namespace ktr
