#include "protocol/dispatcher.h"

#include "protocol/connection_caption.h"
#include "protocol/protocol_texts.h"
#include "protocol/request.h"
#include "protocol/requests_config.h"

namespace ktr {

Dispatcher::Dispatcher(LinkSender& link, StatusLine& statusLine, DeviceState& state, DispatchHooks& hooks)
    : link_(link), statusLine_(statusLine), state_(state), hooks_(&hooks) {}

void Dispatcher::DispatchReply(const std::uint8_t* m, std::size_t length) {
  statusLine_.MessageReceived();
  // A reply cut short by the link carries no trustworthy fields: it neither
  // acts nor acknowledges.
  if (!ReplyComplete(m, length)) return;

  bool ack = IsAckReply(m[0]);
  if (!Act(m, length)) ack = false;

  hooks_->TransferReply(m, length);

  if (ack && !link_.PollTimerActive()) {
    link_.ReplyAcknowledged();
    link_.StartPollTimer();
  }

  ShowBox(m, length);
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
  hooks_->SetSpeedDisplayBackground((mask & 0x01) ? colors::kLightRed : colors::kWindow);
}

bool Dispatcher::Act(const std::uint8_t* m, std::size_t length) {
  switch (static_cast<MessageCode>(m[0])) {
    case MessageCode::Identify: {
      state_.identity = *ReadIdentityReply(m, length);
      state_.modelName = IdentityModelName(state_.identity);
      state_.versionText = IdentityVersionText(state_.identity);
      hooks_->SetConnectedCaptionText(ConnectedCaptionText(state_, decimalSeparator_));
      hooks_->SetUpForModel(state_.modelName);
      Send(link_, BuildReadAxisParams(0));
      return true;
    }
    case MessageCode::StatusPoll:
      state_.status = *ReadStatusReply(m, length);
      return false;
    case MessageCode::UserRegRead:
      hooks_->ShowUserRegisters(*ReadUserRegReply(m, length));
      return true;
    case MessageCode::WatchRead:
      state_.watchValues = *ReadWatchReply(m, length);
      return true;
    case MessageCode::EncoderTestResult:
      statusLine_.Show(texts::kEncoderTestFinished);
      hooks_->EvaluateEncoderTest(*ReadEncoderTestReply(m, length));
      return true;
    case MessageCode::ReadAxisParams:
      state_.config.axis = ReadAxisParamsReply(m, length)->block;
      Send(link_, BuildReadInputParams());
      return false;
    case MessageCode::ReadInputParams:
      state_.config.inputs = *ReadInputParamsReply(m, length);
      Send(link_, BuildReadAnalogParams());
      return false;
    case MessageCode::ReadAnalogParams:
      state_.config.analog = *ReadAnalogParamsReply(m, length);
      Send(link_, BuildReadRs485Params());
      return false;
    case MessageCode::ReadRs485Params:
      state_.config.rs485 = *ReadRs485ParamsReply(m, length);
      Send(link_, BuildReadStartMode());
      return false;
    case MessageCode::ReadStartMode:
      hooks_->SetStartModeIndex(*ReadStartModeReply(m, length));
      statusLine_.Show(Tr(texts::kSettingsRead));
      hooks_->RefreshConfigPage();
      return true;
    case MessageCode::InputSimulation:
      statusLine_.Show(Tr(texts::kInputSimulation));
      return true;
    case MessageCode::OutputSimulation:
      statusLine_.Show(Tr(texts::kOutputSimulation));
      return true;
    case MessageCode::UserRegWrite:
      statusLine_.Show(Tr(texts::kUserRegisterSet));
      return true;
    case MessageCode::EncoderTestStart:
      statusLine_.Show(texts::kEncoderTestStarted);
      return true;
    case MessageCode::RetentiveRegs:
      switch (*ReadRetentiveReply(m, length)) {
        case -1: statusLine_.Show(texts::kRetentiveRead); break;
        case -2: statusLine_.Show(texts::kRetentiveRefused); break;
        case -3: statusLine_.Show(texts::kRetentiveReset); break;
        case 0: statusLine_.Show(texts::kRetentiveSaveFailed); break;
        case 1: statusLine_.Show(texts::kRetentiveSaved); break;
        case 2: statusLine_.Show(texts::kRetentiveIdentical); break;
        default: break;
      }
      return true;
    case MessageCode::EnableOn:
      statusLine_.Show(Tr(texts::kEnableOn));
      return true;
    case MessageCode::EnableOff:
      statusLine_.Show(Tr(texts::kEnableOff));
      return true;
    case MessageCode::StopMotion:
      statusLine_.Show(Tr(texts::kDriverStop));
      return true;
    case MessageCode::PositionReset:
      statusLine_.Show(Tr(texts::kPositionReset));
      return true;
    case MessageCode::MotionParams: {
      std::uint8_t mask = *ReadLimitedAxesReply(m, length);
      if (mask != 0) {
        statusLine_.Show(Tr(texts::kMaxSpeedExceeded) + AxesText(mask));
        hooks_->MarkVelocityFieldExceeded();
      } else {
        statusLine_.Show(Tr(texts::kMotionParamsSet));
      }
      return true;
    }
    case MessageCode::RelativePosition:
      statusLine_.Show(Tr(texts::kRelativePositionSet));
      return true;
    case MessageCode::AbsolutePosition:
      statusLine_.Show(Tr(texts::kAbsolutePositionSet));
      return true;
    case MessageCode::AbsoluteVelocity:
    case MessageCode::RelativeVelocity:
    case MessageCode::Homing:
      ShowSpeedLimitReply(m[0], *ReadLimitedAxesReply(m, length));
      return true;
    case MessageCode::WriteAxisParams:
    case MessageCode::WriteRs485Params:
      statusLine_.Show(Tr(texts::kSettingsSaved));
      return true;
    case MessageCode::WriteInputParams:
      Send(link_, BuildWriteAnalogParams(state_.config.analog));
      return false;
    case MessageCode::WriteAnalogParams:
      Send(link_, BuildWriteRs485Params(state_.config.rs485));
      return false;
    case MessageCode::WriteStartMode:
      statusLine_.Show(Tr(texts::kStartModeSaved));
      return true;
    case MessageCode::ProgramRun:
      state_.controllerProgramChecksum = *ReadProgramRunReply(m, length);
      currentProgramChecksum_ = hooks_->RecompileProgram();
      return true;
    case MessageCode::FactoryRestore:
      statusLine_.Show(Tr(texts::kFactoryRestored));
      Send(link_, BuildReadAxisParamsShort());
      return false;
    default:
      return true;
  }
}

void Dispatcher::ShowBox(const std::uint8_t* m, std::size_t /*length*/) {
  auto box = [this](const BiText& text, const BiText& caption, MessageIcon icon) {
    hooks_->ShowMessageBox(Tr(text), Tr(caption), icon);
  };
  switch (static_cast<MessageCode>(m[0])) {
    case MessageCode::Identify:
      if (state_.firmwareVersion() < kFirmwareMinimum)
        box(texts::kOldFirmware, texts::kOldFirmwareCaption, MessageIcon::Warning);
      break;
    case MessageCode::ReadStartMode:
      if (hooks_->CurrentPage() == MainPage::Config)
        box(texts::kSettingsReadBox, texts::kSettingsReadCaption, MessageIcon::Information);
      break;
    case MessageCode::WriteAxisParams:
    case MessageCode::WriteRs485Params:
      box(texts::kSettingsSavedBox, texts::kSaveSettingsCaption, MessageIcon::Information);
      break;
    case MessageCode::WriteStartMode:
      if (hooks_->CurrentPage() == MainPage::Program)
        box(texts::kStartModeSavedBox, texts::kSaveSettingsCaption, MessageIcon::Information);
      break;
    case MessageCode::ProgramRun:
      if (currentProgramChecksum_ && *currentProgramChecksum_ != state_.controllerProgramChecksum)
        box(texts::kProgramDiffers, texts::kProgramCaption, MessageIcon::Information);
      break;
    case MessageCode::FactoryRestore:
      box(texts::kFactoryRestoredBox, texts::kSaveSettingsCaption, MessageIcon::Information);
      break;
    default:
      break;
  }
}

}  // namespace ktr
