#include "transfer/program_transfer.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "protocol/device_state.h"
#include "protocol/message_code.h"
#include "protocol/replies.h"
#include "protocol/requests_program.h"
#include "transfer/transfer_texts.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

namespace tt = transfer_texts;
using transfer_colors::kError;
using transfer_colors::kNormal;
using transfer_colors::kSuccess;

namespace {

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":" + std::to_string(tm.tm_sec);
}

std::string Counter(int done, int count) { return std::to_string(done) + "/" + std::to_string(count); }

}  // namespace

bool IsFailure(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::None:
    case TransferOutcome::Running:
    case TransferOutcome::Succeeded:
      return false;
    default:
      return true;
  }
}

UploadSource UploadSource::FromImage(const ProgramImage& image) {
  UploadSource s;
  s.compiled = image.compiled != 0;
  s.count = std::min<std::uint16_t>(image.instructionCount, kMaxRecords);
  s.checksum = image.checksum;
  s.records.resize(s.count);
  for (std::size_t i = 0; i < s.count; ++i) s.records[i] = image.records[i].bytes;
  const auto& pb = image.positionBlock;
  s.positionCount = std::min<std::uint16_t>(ReadU16(&pb[kPositionCountAt]), ProgramTransfer::kMaxPositionRecords);
  s.positionChecksum = ReadU16(&pb[kPositionCountAt + 2]);
  s.positions.resize(s.positionCount);
  for (std::size_t i = 0; i < s.positionCount; ++i)
    std::memcpy(s.positions[i].data(), &pb[i * kTransferPositionSize], kTransferPositionSize);
  return s;
}

ProgramTransfer::ProgramTransfer(TransferPort& port, TimerFactory& timers, const Clock* clock)
    : port_(port),
      clock_(clock),
      timeout_(timers.createTimer()),
      startPositions_(timers.createTimer()),
      autoClose_(timers.createTimer()) {
  timeout_->setInterval(kTimeoutMs);
  timeout_->setCallback([this] { OnTimeout(); });
  startPositions_->setInterval(kStartPositionsMs);
  startPositions_->setCallback([this] {
    startPositions_->stop();
    if (running()) Send(TransferStep::PositionHeader);
  });
  autoClose_->setInterval(kAutoCloseMs);
  autoClose_->setCallback([this] {
    autoClose_->stop();
    if (onAutoClose) onAutoClose();
  });
  timeText = LocalTimeText;
  // A step cut off with the connection fails the transfer at once: it does
  // not wait out its silences, nor go on with a controller plugged back
  // meanwhile, which may be another one or may have lost the transfer.
  port_.SetLinkLostHandler([this] {
    if (running()) Fail(TransferOutcome::CommunicationError, Tr(tt::kCommunicationError));
  });
}

ProgramTransfer::~ProgramTransfer() { port_.SetLinkLostHandler({}); }

std::string ProgramTransfer::LineText(const LogLine& line) {
  std::string s;
  for (const auto& seg : line) s += seg.text;
  return s;
}

std::string ProgramTransfer::LogText() const {
  std::string s;
  for (std::size_t i = 0; i < log_.size(); ++i) {
    if (i) s += '\n';
    s += LineText(log_[i]);
  }
  return s;
}

void ProgramTransfer::Log(const std::string& text, Rgb colour) {
  log_.push_back({{text, colour}});
  if (onLogChanged) onLogChanged();
}

void ProgramTransfer::ReplaceLastLine(const std::string& text, Rgb colour) {
  if (log_.empty()) log_.emplace_back();
  log_.back() = {{text, colour}};
  if (onLogChanged) onLogChanged();
}

void ProgramTransfer::AppendToLastLine(const std::string& text, Rgb colour) {
  if (log_.empty()) log_.emplace_back();
  log_.back().push_back({text, colour});
  if (onLogChanged) onLogChanged();
}

void ProgramTransfer::SetProgress(int value) {
  progress_ = value;
  if (onProgress) onProgress();
}

void ProgramTransfer::SetDone(int done) {
  done_ = done;
  SetProgress(total_ > 0 ? std::min(done, total_) * kGaugeMax / total_ : 0);
}

double ProgramTransfer::recordsPerSecond() const {
  if (!clock_ || done_ <= 0) return 0;
  const std::int64_t us = clock_->nowUs() - startedUs_;
  // Less than half a second says more about the line's start than its pace.
  if (us < 500'000) return 0;
  return double(done_) * 1e6 / double(us);
}

int ProgramTransfer::secondsLeft() const {
  const double rate = recordsPerSecond();
  if (rate <= 0) return -1;
  return int(double(std::max(total_ - done_, 0)) / rate + 0.5);
}

std::string ProgramTransfer::resultText() const {
  if (!uploadStarted_) return {};
  if (outcome_ == TransferOutcome::Succeeded) {
    if (!options_.sendProgram) return Tr(tt::kProgrammingFinished);
    return tt::UploadResultText(source_.count, source_.checksum, options_.verify);
  }
  return IsFailure(outcome_) ? errorText_ : std::string();
}

TransferOutcome ProgramTransfer::StartUpload(UploadSource source, const UploadOptions& options) {
  timeout_->stop();
  startPositions_->stop();
  autoClose_->stop();
  mode_ = TransferMode::Upload;
  uploadStarted_ = true;
  source_ = std::move(source);
  options_ = options;
  stepTimeouts_ = 0;
  lastSentStep_ = TransferStep::Idle;
  checkingRefusal_ = false;
  cancelRequested_ = false;
  programConfirmed_ = false;
  recordsWritten_ = 0;
  firstDiff_ = -1;
  errorText_.clear();
  log_.clear();
  if (onLogChanged) onLogChanged();
  const std::string time = timeText ? timeText() : std::string();
  startedUs_ = clock_ ? clock_->nowUs() : 0;
  total_ = options_.sendProgram ? source_.count * (options_.verify ? 2 : 1) : source_.positionCount;
  SetDone(0);

  if (!port_.LinkUp()) {
    outcome_ = TransferOutcome::NoLink;
    errorText_ = tt::kNoLinkBox;
    return outcome_;
  }
  if (port_.FirmwareVersion() < kFirmwareMinimum) {
    outcome_ = TransferOutcome::OldFirmware;
    errorText_ = tt::kOldFirmwareBox;
    return outcome_;
  }
  // Records beyond what the source holds would go out as garbage; a source
  // that does not carry its own records is treated as not compiled.
  if (source_.records.size() < source_.count) source_.compiled = false;
  if (source_.positions.size() < source_.positionCount) source_.positionCount = 0;

  if (options_.sendProgram) {
    if (!source_.compiled || source_.count == 0 || source_.count > kMaxProgramRecords) {
      Log(Tr(tt::kNotCompiled));
      outcome_ = TransferOutcome::NotCompiled;
      errorText_ = Tr(tt::kNotCompiled);
      return outcome_;
    }
    outcome_ = TransferOutcome::Running;
    Log(time);
    Log(Tr(tt::kSendingProgram));
    Log(" ");
    Send(TransferStep::ProgramHeader);
  } else if (options_.sendPositions) {
    if (source_.positionCount == 0) {
      Log(Tr(tt::kNoPositions));
      outcome_ = TransferOutcome::NoPositions;
      errorText_ = Tr(tt::kNoPositions);
      return outcome_;
    }
    outcome_ = TransferOutcome::Running;
    Log(Tr(tt::kSendingPositions));
    Log(" ");
    Send(TransferStep::PositionHeader);
  } else if (options_.sendConfig) {
    outcome_ = TransferOutcome::Running;
    Log(Tr(tt::kSavingConfig));
    Log(" ");
    Send(TransferStep::ConfigWrite);
  } else {
    outcome_ = TransferOutcome::None;
  }
  return outcome_;
}

void ProgramTransfer::StartDownload() {
  timeout_->stop();
  startPositions_->stop();
  autoClose_->stop();
  mode_ = TransferMode::Download;
  uploadStarted_ = false;
  outcome_ = TransferOutcome::Running;
  downloadResult_ = false;
  stepTimeouts_ = 0;
  lastSentStep_ = TransferStep::Idle;
  cancelRequested_ = false;
  downloadCount_ = 0;
  index_ = 0;
  errorText_.clear();
  log_.clear();
  if (onLogChanged) onLogChanged();
  startedUs_ = clock_ ? clock_->nowUs() : 0;
  total_ = 0;
  SetDone(0);
  Send(TransferStep::DownloadStart);
}

void ProgramTransfer::Cancel() {
  const bool wasRunning = running();
  timeout_->stop();
  startPositions_->stop();
  autoClose_->stop();
  step_ = TransferStep::Idle;
  controlsEnabled_ = true;
  if (wasRunning) {
    outcome_ = TransferOutcome::Cancelled;
    port_.SetReadSize(kReadSizeNormal);
  }
}

void ProgramTransfer::RequestCancel() {
  if (!running() || cancelRequested_) return;
  cancelRequested_ = true;
  // Nothing on the line (positions about to start): ends now; otherwise the
  // step's reply or its time-out ends it, before anything more is sent.
  if (!timeout_->isActive()) EndCancelled();
}

void ProgramTransfer::EndCancelled() {
  timeout_->stop();
  startPositions_->stop();
  lastSentStep_ = TransferStep::Idle;
  stepTimeouts_ = 0;
  std::string text;
  if (mode_ == TransferMode::Download) {
    text = tt::DownloadCancelledText(index_, downloadCount_);
  } else if (programConfirmed_ || !options_.sendProgram) {
    const bool verifying = step_ == TransferStep::VerifyStart || step_ == TransferStep::VerifyRecord;
    text = verifying ? tt::VerifyCancelledText(step_ == TransferStep::VerifyRecord ? index_ : 0, source_.count)
                     : tt::CancelledAfterProgramText(source_.count);
  } else {
    text = tt::UploadCancelledText(recordsWritten_, source_.count);
  }
  step_ = TransferStep::Idle;
  outcome_ = TransferOutcome::Cancelled;
  errorText_ = text;
  controlsEnabled_ = true;
  port_.SetReadSize(kReadSizeNormal);
  Log(text, kError);
  if (onFinished) onFinished();
}

void ProgramTransfer::ArmTimeout() {
  // A running timer would keep its old period; every step gets a full one,
  // as long as a reply takes on this line.
  timeout_->stop();
  timeout_->setInterval(std::max(kTimeoutMs, port_.ReplyWaitMs()));
  timeout_->start();
}

void ProgramTransfer::Send(TransferStep step) {
  // A cancel waits for the step on the line to end; the next one never goes.
  if (cancelRequested_) {
    EndCancelled();
    return;
  }
  // Replies that keep asking for the same step (late copies, a controller
  // that never takes the record) end like silence does, after as many sends
  // as the time-outs allow, instead of going round for ever.
  if (step == lastSentStep_ && index_ == lastSentIndex_) {
    if (++sameStepSends_ > kMaxTimeouts + 1) {
      Fail(TransferOutcome::CommunicationError, Tr(tt::kCommunicationError));
      return;
    }
  } else {
    lastSentStep_ = step;
    lastSentIndex_ = index_;
    sameStepSends_ = 1;
  }
  step_ = step;
  ++stepsSent_;
  switch (step) {
    case TransferStep::ProgramHeader:
      port_.SendStep(BuildProgramUploadHeader(source_.count, source_.checksum));
      break;
    case TransferStep::ProgramRecordStep:
      port_.SetReadSize(kReadSizeUploadReply);
      port_.SendStep(BuildProgramUploadData(index_, source_.records[index_]));
      break;
    case TransferStep::PositionHeader:
      port_.SendStep(BuildPositionUploadHeader(source_.positionCount, source_.positionChecksum));
      break;
    case TransferStep::PositionRecordStep:
      port_.SetReadSize(kReadSizeUploadReply);
      port_.SendStep(BuildPositionUploadData(index_, source_.positions[index_]));
      break;
    case TransferStep::ConfigWrite:
      port_.WriteAxisParams();
      break;
    case TransferStep::DownloadStart:
    case TransferStep::VerifyStart:
      port_.SendStep(BuildProgramDownloadStart());
      break;
    case TransferStep::DownloadRecord:
    case TransferStep::VerifyRecord:
      port_.SetReadSize(kReadSizeDownloadRecord);
      port_.SendStep(BuildProgramDownloadData(index_));
      break;
    case TransferStep::Idle:
      return;
  }
  ArmTimeout();
}

void ProgramTransfer::OnTimeout() {
  timeout_->stop();
  if (!running()) return;
  if (++stepTimeouts_ > kMaxTimeouts) {
    Fail(TransferOutcome::CommunicationError, Tr(tt::kCommunicationError));
    return;
  }
  Send(step_);
}

void ProgramTransfer::Fail(TransferOutcome outcome, const std::string& text) {
  timeout_->stop();
  lastSentStep_ = TransferStep::Idle;
  startPositions_->stop();
  stepTimeouts_ = 0;
  step_ = TransferStep::Idle;
  outcome_ = outcome;
  errorText_ = text;
  controlsEnabled_ = true;
  port_.SetReadSize(kReadSizeNormal);
  Log(text, kError);
  if (onFinished) onFinished();
}

void ProgramTransfer::Succeed() {
  timeout_->stop();
  lastSentStep_ = TransferStep::Idle;
  step_ = TransferStep::Idle;
  outcome_ = TransferOutcome::Succeeded;
  controlsEnabled_ = true;
  port_.SetReadSize(kReadSizeNormal);
  autoClose_->start();
  if (onFinished) onFinished();
}

void ProgramTransfer::TransferReply(const std::uint8_t* m, std::size_t length) {
  if (!running() || length == 0 || !ReplyComplete(m, length)) return;
  if (!port_.MessageAnswersStep()) return;
  switch (static_cast<MessageCode>(m[0])) {
    case MessageCode::ProgramUpload:
      if (step_ == TransferStep::ProgramHeader || step_ == TransferStep::ProgramRecordStep)
        OnUploadReply(false, *ReadTransferReply(m, length));
      break;
    case MessageCode::PositionUpload:
      if (step_ == TransferStep::PositionHeader || step_ == TransferStep::PositionRecordStep)
        OnUploadReply(true, *ReadTransferReply(m, length));
      break;
    case MessageCode::ProgramDownload:
      OnDownloadReply(m, length);
      break;
    case MessageCode::WriteAxisParams:
      if (step_ == TransferStep::ConfigWrite) {
        stepTimeouts_ = 0;
        timeout_->stop();
        FinishUpload();
      }
      break;
    default:
      break;
  }
}

void ProgramTransfer::OnUploadReply(bool positions, std::uint16_t v) {
  const std::uint16_t count = positions ? source_.positionCount : source_.count;
  if (v == kTransferDone) {
    stepTimeouts_ = 0;
    timeout_->stop();
    port_.SetReadSize(kReadSizeNormal);
    AppendToLastLine("...OK", kSuccess);
    if (!positions) {
      programConfirmed_ = true;
      recordsWritten_ = count;
      SetDone(count);
      AfterProgramConfirmed();
    } else {
      SaveConfigOrFinish();
    }
    return;
  }
  if (v == kTransferChecksumWrong) {
    // After the last record this may also be the controller's answer to a
    // repeat of that record sent after it had already stored the program
    // (the first answer lost or late). Only reading the program back tells
    // the two apart; a controller holding another program refused it.
    if (!positions && step_ == TransferStep::ProgramRecordStep && index_ + 1 == count && !checkingRefusal_) {
      stepTimeouts_ = 0;
      timeout_->stop();
      checkingRefusal_ = true;
      port_.SetReadSize(kReadSizeNormal);
      Send(TransferStep::VerifyStart);
      return;
    }
    Fail(TransferOutcome::ChecksumRefused, Tr(tt::kChecksumError));
    return;
  }
  // An index the program does not have cannot be answered with a real
  // record: the reply is treated like silence, and the step repeated.
  if (v >= count) return;
  const bool recordStep = step_ == TransferStep::ProgramRecordStep || step_ == TransferStep::PositionRecordStep;
  if (recordStep) {
    // The controller asks for the first record it is missing, so once it
    // has asked for index_ it holds every record below: a lower index is a
    // late copy of an earlier reply. The same index again may be a copy too;
    // it is answered by the step's time-out rather than at once, so copies
    // on the line never multiply the requests in flight.
    if (v < index_) return;
    if (v == index_) {
      ReplaceLastLine(Counter(v + 1, count));
      return;
    }
  }
  stepTimeouts_ = 0;
  timeout_->stop();
  index_ = v;
  if (!positions) recordsWritten_ = v;
  ReplaceLastLine(Counter(v + 1, count));
  SetDone(v + 1);
  if (!positions) controlsEnabled_ = false;
  Send(positions ? TransferStep::PositionRecordStep : TransferStep::ProgramRecordStep);
}

void ProgramTransfer::AfterProgramConfirmed() {
  if (options_.verify) {
    Log(Tr(tt::kVerifying));
    Log(" ");
    Send(TransferStep::VerifyStart);
    return;
  }
  StartPositions();
}

void ProgramTransfer::StartPositions() {
  if (options_.sendPositions && source_.positionCount > 0) {
    Log(Tr(tt::kSendingPositions));
    Log(" ");
    step_ = TransferStep::PositionHeader;
    startPositions_->start();
    return;
  }
  SaveConfigOrFinish();
}

void ProgramTransfer::SaveConfigOrFinish() {
  if (options_.sendConfig) {
    Log(Tr(tt::kSavingConfigAfter));
    Log(" ");
    Send(TransferStep::ConfigWrite);
    return;
  }
  FinishUpload();
}

void ProgramTransfer::FinishUpload() {
  Log(Tr(tt::kProgrammingFinished), kSuccess);
  Succeed();
}

void ProgramTransfer::OnDownloadReply(const std::uint8_t* m, std::size_t length) {
  const bool verifying = step_ == TransferStep::VerifyStart || step_ == TransferStep::VerifyRecord;
  const bool downloading = step_ == TransferStep::DownloadStart || step_ == TransferStep::DownloadRecord;
  if (!verifying && !downloading) return;
  const auto r = ReadDownloadReply(m, length);
  if (!r) return;
  const bool startStep = step_ == TransferStep::DownloadStart || step_ == TransferStep::VerifyStart;
  // A header answers only the start step, a record only a record step with
  // the index asked for; anything else is a late or stray reply.
  if (r->header != startStep) return;
  if (r->header) {
    OnDownloadHeader(r->count, r->checksum);
  } else {
    OnDownloadRecord(r->index, r->record.data());
  }
}

void ProgramTransfer::OnDownloadHeader(std::uint16_t count, std::uint16_t checksum) {
  stepTimeouts_ = 0;
  timeout_->stop();
  port_.SetReadSize(kReadSizeNormal);
  index_ = 0;
  if (step_ == TransferStep::VerifyStart) {
    if (count != source_.count || checksum != source_.checksum) {
      if (checkingRefusal_) {
        Fail(TransferOutcome::ChecksumRefused, Tr(tt::kChecksumError));
        return;
      }
      firstDiff_ = 0;
      Fail(TransferOutcome::VerifyMismatch, Tr(tt::kVerifyHeaderMismatch));
      return;
    }
    Send(TransferStep::VerifyRecord);
    return;
  }
  downloadResult_ = false;
  block_.fill(0);
  downloadCount_ = count;
  total_ = count;
  downloadChecksum_ = checksum;
  if (count == 0) {
    Log(tt::kNoProgramInDevice);
    Log(" ");
    timeout_->stop();
    step_ = TransferStep::Idle;
    outcome_ = TransferOutcome::NoProgramInDevice;
    errorText_ = tt::kNoProgramInDevice;
    if (onFinished) onFinished();
    return;
  }
  if (count > kMaxProgramRecords) {
    Fail(TransferOutcome::DownloadCorrupt, Tr(tt::kDownloadCountWrong));
    return;
  }
  Log(tt::kDownloadStarted);
  Log(" ");
  Send(TransferStep::DownloadRecord);
}

void ProgramTransfer::OnDownloadRecord(std::uint16_t w, const std::uint8_t* record) {
  const bool verifying = step_ == TransferStep::VerifyRecord;
  const std::uint16_t count = verifying ? source_.count : downloadCount_;
  if (w != index_) return;  // not the record asked for: like silence
  stepTimeouts_ = 0;
  timeout_->stop();
  ReplaceLastLine(Counter(index_ + 1, count));
  SetDone(verifying ? source_.count + index_ + 1 : index_ + 1);

  if (verifying) {
    if (std::memcmp(record, source_.records[index_].data(), kInstructionRecordSize) != 0) {
      if (checkingRefusal_) {
        Fail(TransferOutcome::ChecksumRefused, Tr(tt::kChecksumError));
        return;
      }
      firstDiff_ = index_;
      std::string text = Tr(tt::kVerifyRecordMismatch) + std::to_string(index_);
      const int line = source_.recordLine ? source_.recordLine(index_) : -1;
      if (line >= 0) text += Tr(tt::kVerifyRecordLine) + std::to_string(line + 1);
      Fail(TransferOutcome::VerifyMismatch, text);
      return;
    }
  } else {
    std::memcpy(&block_[std::size_t(index_) * kInstructionRecordSize], record, kInstructionRecordSize);
  }

  if (index_ + 1 < count) {
    ++index_;
    Send(step_);
    return;
  }
  port_.SetReadSize(kReadSizeNormal);
  if (verifying) {
    AppendToLastLine("...OK", kSuccess);
    // After a refusal check too: the controller does hold the program, so
    // its refusal answered a repeat of the last record.
    checkingRefusal_ = false;
    programConfirmed_ = true;
    StartPositions();
    return;
  }
  // The controller's checksum covers the records it holds: records that do
  // not add up to it are not the controller's program.
  const std::size_t bytes = std::size_t(count) * kInstructionRecordSize;
  if (LinkChecksum(block_.data(), bytes) != downloadChecksum_) {
    Fail(TransferOutcome::DownloadCorrupt, Tr(tt::kDownloadChecksumWrong));
    return;
  }
  WriteU16(&block_[kMaxRecords * kInstructionRecordSize], count);
  WriteU16(&block_[kMaxRecords * kInstructionRecordSize + 2], downloadChecksum_);
  AppendToLastLine("...OK", kSuccess);
  Log(tt::kDownloadFinished);
  downloadResult_ = true;
  mode_ = TransferMode::Upload;
  Succeed();
}

}  // namespace ktr
