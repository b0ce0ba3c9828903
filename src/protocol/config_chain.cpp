/*
 * Runs the configuration exchanges as chains of requests sent one at a time. Each public operation
 * builds a Run of Steps with its success effects and callback. Start hands the Run to Next, which
 * sends the current step. That request's completion checks the reply, lets the step take its data
 * and moves on. Fail and Succeed end a run, and for reads they also clear readRunning_ and answer
 * the callers queued in readWaiters_. source_ and readRunning_ decide whether writes are refused,
 * and alive_ lets late completions do nothing.
 */
#include "protocol/config_chain.h"

#include <memory>
#include <vector>

#include "link/connection_view.h"
#include "protocol/protocol_texts.h"
#include "protocol/replies.h"
#include "protocol/request.h"
#include "protocol/requests_config.h"

namespace ktr {

// A write step has no take, so only the reply's completeness is checked for it.
struct ConfigChains::Step {
  Request request;
  // Takes what the reply carries; false when it is too short to be read.
  std::function<bool(const std::vector<std::uint8_t>& reply)> take;
};

// One chain in progress, held by each pending request's completion until the run ends. next
// indexes the step whose reply is awaited. isRead exempts the run from the write refusal and makes
// its end release readRunning_ and the queued readers.
struct ConfigChains::Run {
  std::vector<Step> steps;
  std::size_t next = 0;
  // The chain's effects once every step was answered; returns the status text.
  std::function<std::string()> onSuccess;
  ChainDone done;
  bool isRead = false;
};

// Completions still pending at the link find this false, or the flag already gone, and return
// without touching the chains.
ConfigChains::~ConfigChains() { *alive_ = false; }

// A lost link is reported first, and a known source allows writing. Otherwise the text tells
// whether a read is still under way. Example: link up and source File gives nullopt.
std::optional<BiText> ConfigChains::WriteRefusal() const {
  if (!link_.LinkUp()) return kNoLinkWriteText;
  if (source_ != ConfigSource::Unknown) return std::nullopt;
  return readRunning_ ? kConfigReadingText : kConfigNotReadText;
}

bool ConfigChains::CheckWritable(const ChainDone& done) {
  const auto refusal = WriteRefusal();
  if (!refusal) return true;
  const std::string text = Tr(*refusal);
  statusLine_.Show(text);
  if (done) done({false, text});
  return false;
}

// knownSinceStart_ is set even without a link, but the pages count as the controller's
// configuration only while connected.
void ConfigChains::MarkLoadedFromFile() {
  knownSinceStart_ = true;
  if (!link_.LinkUp()) return;
  source_ = ConfigSource::File;
  Changed();
}

// Either way the source becomes Unknown. Changed runs before the new read, so write buttons are
// disabled while it goes.
void ConfigChains::LinkChanged(bool up) {
  source_ = ConfigSource::Unknown;
  Changed();
  if (up) Read();
}

void ConfigChains::Changed() {
  if (source_ != ConfigSource::Unknown) knownSinceStart_ = true;
  if (onStateChanged_) onStateChanged_();
}

void ConfigChains::Read(ChainDone done, bool shortForm) {
  // A queued done gets the running read's result, and this call's shortForm is ignored. An empty
  // done is dropped.
  if (readRunning_) {
    if (done) readWaiters_.push_back(std::move(done));
    return;
  }
  readRunning_ = true;
  Changed();
  // The steps and onSuccess share these copies. onSuccess runs only after every take succeeded, so
  // by then each block in the copy has been replaced.
  auto blocks = std::make_shared<RawConfigBlocks>(state_.config);
  auto mode = std::make_shared<std::uint8_t>(0);
  auto run = std::make_shared<Run>();
  run->isRead = true;
  run->done = std::move(done);
  run->steps = {
      {shortForm ? BuildReadAxisParamsShort() : BuildReadAxisParams(0),
       [blocks](const std::vector<std::uint8_t>& r) {
         const auto a = ReadAxisParamsReply(r.data(), r.size());
         if (a) blocks->axis = a->block;
         return a.has_value();
       }},
      {BuildReadInputParams(),
       [blocks](const std::vector<std::uint8_t>& r) {
         const auto b = ReadInputParamsReply(r.data(), r.size());
         if (b) blocks->inputs = *b;
         return b.has_value();
       }},
      {BuildReadAnalogParams(),
       [blocks](const std::vector<std::uint8_t>& r) {
         const auto b = ReadAnalogParamsReply(r.data(), r.size());
         if (b) blocks->analog = *b;
         return b.has_value();
       }},
      {BuildReadRs485Params(),
       [blocks](const std::vector<std::uint8_t>& r) {
         const auto b = ReadRs485ParamsReply(r.data(), r.size());
         if (b) blocks->rs485 = *b;
         return b.has_value();
       }},
      {BuildReadStartMode(),
       [mode](const std::vector<std::uint8_t>& r) {
         const auto b = ReadStartModeReply(r.data(), r.size());
         if (b) *mode = *b;
         return b.has_value();
       }},
  };
  // Source becomes Device here, and Succeed's Changed then also sets knownSinceStart_. The
  // information box appears only on the configuration page.
  run->onSuccess = [this, blocks, mode] {
    // The copy changes only when every block has arrived.
    state_.config = *blocks;
    source_ = ConfigSource::Device;
    hooks_->SetStartModeIndex(*mode);
    statusLine_.Show(Tr(texts::kSettingsRead));
    hooks_->RefreshConfigPage();
    if (hooks_->CurrentPage() == MainPage::Config) {
      hooks_->ShowMessageBox(Tr(texts::kSettingsReadBox), Tr(texts::kSettingsReadCaption), MessageIcon::Information);
    }
    return statusLine_.text();
  };
  Start(run);
}

void ConfigChains::WriteDrive(const AxisBlock& axis, ChainDone done) {
  auto run = std::make_shared<Run>();
  run->done = std::move(done);
  run->steps = {{BuildWriteAxisParams(axis, 0), {}}};
  run->onSuccess = [this, axis] {
    state_.config.axis = axis;
    statusLine_.Show(Tr(texts::kSettingsSaved));
    hooks_->ShowMessageBox(Tr(texts::kSettingsSavedBox), Tr(texts::kSaveSettingsCaption), MessageIcon::Information);
    return statusLine_.text();
  };
  Start(run);
}

void ConfigChains::WriteIo(const InputBlock& inputs, const AnalogBlock& analog, const Rs485Block& rs485,
                           ChainDone done) {
  auto run = std::make_shared<Run>();
  run->done = std::move(done);
  // Steps go out in the order input, analog, RS-485. The copy changes for all three only after the
  // last reply, so a failure midway leaves it unchanged.
  run->steps = {
      {BuildWriteInputParams(inputs), {}},
      {BuildWriteAnalogParams(analog), {}},
      {BuildWriteRs485Params(rs485), {}},
  };
  run->onSuccess = [this, inputs, analog, rs485] {
    state_.config.inputs = inputs;
    state_.config.analog = analog;
    state_.config.rs485 = rs485;
    statusLine_.Show(Tr(texts::kSettingsSaved));
    hooks_->ShowMessageBox(Tr(texts::kSettingsSavedBox), Tr(texts::kSaveSettingsCaption), MessageIcon::Information);
    return statusLine_.text();
  };
  Start(run);
}

void ConfigChains::WriteStartMode(std::uint8_t mode, ChainDone done) {
  auto run = std::make_shared<Run>();
  run->done = std::move(done);
  run->steps = {{BuildWriteStartMode(mode), {}}};
  run->onSuccess = [this] {
    statusLine_.Show(Tr(texts::kStartModeSaved));
    if (hooks_->CurrentPage() == MainPage::Program) {
      hooks_->ShowMessageBox(Tr(texts::kStartModeSavedBox), Tr(texts::kSaveSettingsCaption), MessageIcon::Information);
    }
    return statusLine_.text();
  };
  Start(run);
}

void ConfigChains::FactoryRestore(ChainDone done) {
  auto run = std::make_shared<Run>();
  run->done = std::move(done);
  run->steps = {{BuildFactoryRestore(), {}}};
  // Not finished until the restored configuration has been read back.
  run->onSuccess = {};
  auto finished = run->done;
  // On success the source becomes Unknown, which blocks writes until the short-form read ends. The
  // caller then gets the restore text if that read succeeds, or the read's failure otherwise. If a
  // read is already running, this callback waits on it instead.
  run->done = [this, finished](const ChainResult& r) {
    if (!r.ok) {
      if (finished) finished(r);
      return;
    }
    statusLine_.Show(Tr(texts::kFactoryRestored));
    hooks_->ShowMessageBox(Tr(texts::kFactoryRestoredBox), Tr(texts::kSaveSettingsCaption), MessageIcon::Information);
    source_ = ConfigSource::Unknown;
    Changed();
    const std::string restored = statusLine_.text();
    Read(
        [finished, restored](const ChainResult& read) {
          if (!finished) return;
          finished(read.ok ? ChainResult{true, restored} : read);
        },
        true);
  };
  Start(run);
}

void ConfigChains::Start(std::shared_ptr<Run> run) {
  // Reads skip the refusal, so a read with the link down is stopped only by Send's status.
  if (const auto refusal = run->isRead ? std::nullopt : WriteRefusal()) {
    Fail(run, Tr(*refusal));
    return;
  }
  Next(std::move(run));
}

void ConfigChains::Next(std::shared_ptr<Run> run) {
  if (run->next >= run->steps.size()) {
    Succeed(run, run->onSuccess ? run->onSuccess() : std::string());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  const SendStatus status =
      Send(link_, run->steps[run->next].request, [this, alive, run](const RequestOutcome& outcome) {
        const auto living = alive.lock();
        if (!living || !*living) return;
        if (!outcome.answered()) {
          Fail(run, Tr(outcome.result == RequestOutcome::Result::LinkLost ? kLinkLostText : kNoReplyText));
          return;
        }
        // run->next still names the step this request was for, because it advances only below.
        const Step& step = run->steps[run->next];
        if (!ReplyComplete(outcome.reply.data(), outcome.reply.size()) || (step.take && !step.take(outcome.reply))) {
          Fail(run, Tr(kNoReplyText));
          return;
        }
        ++run->next;
        Next(run);
      });
  if (!Accepted(status)) Fail(run, Tr(RefusalText(status)));
}

void ConfigChains::Fail(const std::shared_ptr<Run>& run, const std::string& text) {
  statusLine_.Show(text);
  std::vector<ChainDone> waiters;
  if (run->isRead) {
    readRunning_ = false;
    // Waiters are moved out before any callback runs. A callback that starts a new Read therefore
    // begins a fresh chain instead of joining the list being emptied.
    waiters.swap(readWaiters_);
    Changed();
  }
  const ChainResult result{false, text};
  if (run->done) run->done(result);
  for (auto& w : waiters) w(result);
}

void ConfigChains::Succeed(const std::shared_ptr<Run>& run, const std::string& text) {
  std::vector<ChainDone> waiters;
  if (run->isRead) {
    readRunning_ = false;
    waiters.swap(readWaiters_);
    Changed();
  }
  const ChainResult result{true, text};
  if (run->done) run->done(result);
  for (auto& w : waiters) w(result);
}

}  // namespace ktr
