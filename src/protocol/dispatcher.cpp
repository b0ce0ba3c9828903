/*
 * Handles each incoming reply. DispatchReply counts it and drops incomplete ones. It then decides
 * whether the reply acts: it must answer the request in flight or carry a live code. Act updates
 * the device state, status line and hooks, TransferReply is always called, and ShowBox adds boxes
 * for acting replies. The dispatcher owns ConfigChains, built on the same link, status line, state
 * and hooks.
 */
#include "protocol/dispatcher.h"

#include "protocol/config_chain.h"
#include "protocol/connection_caption.h"
#include "protocol/protocol_texts.h"
#include "protocol/request.h"
#include "protocol/requests_config.h"

namespace ktr {

// The chains write the same DeviceState and status line as the dispatcher.
Dispatcher::Dispatcher(LinkSender& link, StatusLine& statusLine, DeviceState& state, DispatchHooks& hooks)
    : link_(link),
      statusLine_(statusLine),
      state_(state),
      hooks_(&hooks),
      chains_(std::make_unique<ConfigChains>(link, statusLine, state, hooks)) {}

Dispatcher::~Dispatcher() = default;

// Both hook pointers change together, so the chains never call hooks the dispatcher has left.
void Dispatcher::setHooks(DispatchHooks& hooks) {
  hooks_ = &hooks;
  chains_->setHooks(hooks);
}

namespace {

// Replies that carry live values or arrive unasked: they act whether or not
// they answer the request in flight. An identification is not among them: a
// late or stray copy must not replace the identity of the controller that
// answered the probe or the identify request.
bool ActsUnasked(std::uint8_t code) {
  switch (static_cast<MessageCode>(code)) {
    case MessageCode::StatusPoll:
    case MessageCode::UserRegRead:
    case MessageCode::WatchRead:
    case MessageCode::EncoderTestResult:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Dispatcher::DispatchReply(const std::uint8_t* m, std::size_t length) {
  // Counted before the completeness check, so a cut-short reply still counts as received.
  statusLine_.MessageReceived();
  // A reply cut short by the link carries no trustworthy fields: it neither
  // acts nor acknowledges.
  if (!ReplyComplete(m, length)) return;

  // A late duplicate or a reply to another request only updates what is
  // displayed live; it never reports a result.
  const bool acts = link_.MessageAnswersRequest() || ActsUnasked(m[0]);
  if (acts) Act(m, length);

  // Runs for every complete reply, acting or not, after Act and before any box.
  hooks_->TransferReply(m, length);

  // Boxes come only from acting replies. A stray Identify therefore neither replaces the identity
  // nor warns of old firmware.
  if (acts) ShowBox(m, length);
}

void Dispatcher::ShowSpeedLimitReply(std::uint8_t code, std::uint8_t mask) {
  if (mask != 0) {
    const char* warning = code == Code(MessageCode::Homing) ? texts::kHomingSpeedLimited : Tr(texts::kSpeedLimited);
    statusLine_.Show(warning + AxesText(mask));
  } else if (code == Code(MessageCode::AbsoluteVelocity)) {
    statusLine_.Show(Tr(texts::kAbsoluteVelocitySet));
  } else if (code == Code(MessageCode::RelativeVelocity)) {
    statusLine_.Show(Tr(texts::kRelativeVelocitySet));
  } else {
    statusLine_.Show(texts::kHomingSet);
  }
  // Only bit 0 colours the display. Example: mask 0x02 shows the limit warning but leaves the
  // window colour.
  hooks_->SetSpeedDisplayBackground((mask & 0x01) ? colors::kLightRed : colors::kWindow);
}

void Dispatcher::Act(const std::uint8_t* m, std::size_t length) {
  switch (static_cast<MessageCode>(m[0])) {
    case MessageCode::Identify: {
      // The decoders below are dereferenced directly, after DispatchReply has required
      // ReplyComplete.
      state_.identity = *ReadIdentityReply(m, length);
      state_.modelName = IdentityModelName(state_.identity);
      state_.versionText = IdentityVersionText(state_.identity);
      hooks_->SetConnectedCaptionText(ConnectedCaptionText(state_, decimalSeparator_));
      hooks_->SetUpForModel(state_.modelName);
      // The link starts a read when it comes up; an identification asked
      // for on an up link reads again.
      if (link_.MessageAnswersRequest() && link_.LinkUp()) chains_->Read();
      return;
    }
    case MessageCode::StatusPoll:
      state_.status = *ReadStatusReply(m, length);
      return;
    case MessageCode::UserRegRead:
      hooks_->ShowUserRegisters(*ReadUserRegReply(m, length));
      return;
    case MessageCode::WatchRead:
      state_.watchValues = *ReadWatchReply(m, length);
      return;
    case MessageCode::EncoderTestResult:
      statusLine_.Show(texts::kEncoderTestFinished);
      hooks_->EvaluateEncoderTest(*ReadEncoderTestReply(m, length));
      return;
    case MessageCode::ReadAxisParams:
    case MessageCode::ReadInputParams:
    case MessageCode::ReadAnalogParams:
    case MessageCode::ReadRs485Params:
    case MessageCode::ReadStartMode:
      // ConfigChains takes these through the requests' completions.
      return;
    case MessageCode::InputSimulation:
      statusLine_.Show(Tr(texts::kInputSimulation));
      return;
    case MessageCode::OutputSimulation:
      statusLine_.Show(Tr(texts::kOutputSimulation));
      return;
    case MessageCode::UserRegWrite:
      statusLine_.Show(Tr(texts::kUserRegisterSet));
      return;
    case MessageCode::EncoderTestStart:
      statusLine_.Show(texts::kEncoderTestStarted);
      return;
    case MessageCode::RetentiveRegs:
      // Any other value leaves the status line as it was.
      switch (*ReadRetentiveReply(m, length)) {
        case -1:
          statusLine_.Show(texts::kRetentiveRead);
          break;
        case -2:
          statusLine_.Show(texts::kRetentiveRefused);
          break;
        case -3:
          statusLine_.Show(texts::kRetentiveReset);
          break;
        case 0:
          statusLine_.Show(texts::kRetentiveSaveFailed);
          break;
        case 1:
          statusLine_.Show(texts::kRetentiveSaved);
          break;
        case 2:
          statusLine_.Show(texts::kRetentiveIdentical);
          break;
        default:
          break;
      }
      return;
    case MessageCode::EnableOn:
      statusLine_.Show(Tr(texts::kEnableOn));
      return;
    case MessageCode::EnableOff:
      statusLine_.Show(Tr(texts::kEnableOff));
      return;
    case MessageCode::StopMotion:
      statusLine_.Show(Tr(texts::kDriverStop));
      return;
    case MessageCode::PositionReset:
      statusLine_.Show(Tr(texts::kPositionReset));
      return;
    case MessageCode::MotionParams: {
      // A nonzero mask lists the limited axes and marks the velocity field.
      std::uint8_t mask = *ReadLimitedAxesReply(m, length);
      if (mask != 0) {
        statusLine_.Show(Tr(texts::kMaxSpeedExceeded) + AxesText(mask));
        hooks_->MarkVelocityFieldExceeded();
      } else {
        statusLine_.Show(Tr(texts::kMotionParamsSet));
      }
      return;
    }
    case MessageCode::RelativePosition:
      statusLine_.Show(Tr(texts::kRelativePositionSet));
      return;
    case MessageCode::AbsolutePosition:
      statusLine_.Show(Tr(texts::kAbsolutePositionSet));
      return;
    case MessageCode::AbsoluteVelocity:
    case MessageCode::RelativeVelocity:
    case MessageCode::Homing:
      ShowSpeedLimitReply(m[0], *ReadLimitedAxesReply(m, length));
      return;
    case MessageCode::WriteAxisParams:
    case MessageCode::WriteInputParams:
    case MessageCode::WriteAnalogParams:
    case MessageCode::WriteRs485Params:
    case MessageCode::WriteStartMode:
      // Texts and boxes come from ConfigChains when its chain has ended.
      return;
    case MessageCode::ProgramRun:
      state_.controllerProgramChecksum = *ReadProgramRunReply(m, length);
      // The recompiled checksum is kept for ShowBox. When it is empty, no comparison box appears.
      currentProgramChecksum_ = hooks_->RecompileProgram();
      return;
    // ConfigChains reports the restore after reading the configuration back.
    case MessageCode::FactoryRestore:
      return;
    default:
      return;
  }
}

void Dispatcher::ShowBox(const std::uint8_t* m, std::size_t /*length*/) {
  auto box = [this](const BiText& text, const BiText& caption, MessageIcon icon) {
    hooks_->ShowMessageBox(Tr(text), Tr(caption), icon);
  };
  switch (static_cast<MessageCode>(m[0])) {
    case MessageCode::Identify:
      // Compared as floats, using the identity Act stored during this same dispatch.
      if (state_.firmwareVersion() < kFirmwareMinimum)
        box(texts::kOldFirmware, texts::kOldFirmwareCaption, MessageIcon::Warning);
      break;
    case MessageCode::ProgramRun:
      // The box appears only when a recompiled checksum exists and differs from the controller's.
      if (currentProgramChecksum_ && *currentProgramChecksum_ != state_.controllerProgramChecksum)
        box(texts::kProgramDiffers, texts::kProgramCaption, MessageIcon::Information);
      break;
    default:
      break;
  }
}

}  // namespace ktr
