/*
 * Holds the links to the tool windows. Each Create call builds one window parented to the main
 * window, and some also make a menu action parented to that window, so the action is deleted with
 * it. Every pointer is a QPointer, which turns null when its window is deleted. The Show calls
 * check it, and the accessors return null before creation. RetranslateMenus runs after each action
 * is made, so a new entry gets its text at once.
 */
#include "tools/ui/tools_windows.h"

#include <QAction>
#include <QCoreApplication>

#include "params/blocks.h"
#include "protocol/device_state.h"
#include "tools/drive_tab_target.h"
#include "tools/jog.h"
#include "tools/ui/connector_window.h"
#include "tools/ui/tf_axis_config.h"
#include "tools/ui/tf_dev_info.h"
#include "tools/ui/tf_enc_test.h"
#include "tools/ui/tf_jog.h"
#include "tools/ui/tf_preview.h"

namespace ktr {

namespace {

constexpr const char* kContext = "ToolsWindows";

// Translates in the ToolsWindows context, the same one the QT_TRANSLATE_NOOP marks in
// RetranslateMenus use.
QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

QAction* NewAction(QObject* parent, const char* objectName) {
  auto* action = new QAction(parent);
  action->setObjectName(QString::fromLatin1(objectName));
  return action;
}

}  // namespace

ToolsWindows::ToolsWindows(ToolsContext context) : context_(std::move(context)) {}

ToolsWindows::~ToolsWindows() = default;

void ToolsWindows::CreatePreview() {
  // The getter is copied out so the settings lambda holds no pointer to this; with no getter the
  // Settings default is kept.
  auto decimals = context_.displayDecimals;
  preview_ = new TFPreview(
      *context_.timers, *context_.state, *context_.link,
      [decimals] {
        PreviewPanel::Settings s;
        if (decimals) s.displayDecimals = decimals();
        return s;
      },
      context_.main);
  previewEntry_ = NewAction(preview_, "Action_OptionsPreviewIO");
  QObject::connect(previewEntry_, &QAction::triggered, preview_, [this] { ShowPreview(); });
  RetranslateMenus();
}

void ToolsWindows::CreateAxisConfig() {
  axisConfig_ = new TFAxisConfig(context_.main);
  // A drive tab set before this window existed is handed over here.
  axisConfig_->SetDriveTab(driveTab_);
}

void ToolsWindows::CreateJog() {
  jog_ = new TFJog(context_.main);
  jogEntry_ = NewAction(jog_, "Action_OptionsJog");
  QObject::connect(jogEntry_, &QAction::triggered, jog_, [this] { ShowJog(); });
  RetranslateMenus();
}

void ToolsWindows::CreateEncTest() {
  encTest_ = new TFEncTest(*context_.link, context_.main);
  encTest_->SetOnMarkResolution([this] {
    // driveTab_ is read when the verdict arrives, so a tab set after creation, or one unplugged
    // since, is honoured.
    if (driveTab_) driveTab_->MarkEncoderResolution(colors::kOrange);
  });
}

void ToolsWindows::CreateDevInfo() {
  DeviceState* state = context_.state;
  // Only the pointer is captured; the window reads the current state through it at each showing.
  devInfo_ = new TFDevInfo([state]() -> const DeviceState& { return *state; }, context_.main);
}

void ToolsWindows::CreateDevKTR320() { ktr320_ = new TFdevKTR320(context_.main); }

void ToolsWindows::CreateDevKTR310() {
  ktr310_ = new TFdevKTR310(context_.main);
  // The third model's connectors come with the second's.
  prxKtr_ = new TFdevPRXKTR(context_.main);
  prxKtrEntry_ = NewAction(prxKtr_, "DevPRXKTR_help");
  QObject::connect(prxKtrEntry_, &QAction::triggered, prxKtr_, [this] { ShowConnectors("PRX-KTR"); });
  RetranslateMenus();
}

void ToolsWindows::RetranslateMenus() {
  if (previewEntry_) previewEntry_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "Podgląd I/O")));
  if (jogEntry_) jogEntry_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "Sterowanie manualne (JOG)")));
  if (prxKtrEntry_) prxKtrEntry_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "PRX-KTR opis złącza")));
}

void ToolsWindows::SetDriveTab(DriveTabTarget* target) {
  driveTab_ = target;
  if (axisConfig_) axisConfig_->SetDriveTab(target);
}

void ToolsWindows::EvaluateEncoderTest(std::int16_t count) {
  if (!encTest_) return;
  // The drive block as last read, filled or loaded: an unsaved edit on the
  // page does not count.
  std::uint16_t resolution = 0;
  // Without a drive tab the axis block in the device state is parsed; if that fails the resolution
  // stays 0.
  if (driveTab_) {
    resolution = driveTab_->DriveBlockEncoderResolution();
  } else if (const std::optional<AxisParams> axis = AxisParams::FromBytes(context_.state->config.axis)) {
    resolution = axis->EncResol;
  }
  encTest_->Finished(count, resolution);
}

std::int16_t ToolsWindows::PollJogSpeed(std::int16_t manualPageJog) const {
  // With no jog window the manual page's value passes through unchanged.
  return jog_ ? ktr::PollJogSpeed(manualPageJog, jog_->model()) : manualPageJog;
}

void ToolsWindows::ShowPreview() {
  if (preview_) preview_->Open();
}

void ToolsWindows::ShowJog() {
  if (jog_) jog_->Open();
}

void ToolsWindows::ShowEncoderTest() {
  if (encTest_) encTest_->Open();
}

void ToolsWindows::ShowAxisCalculator() {
  if (axisConfig_) axisConfig_->Open();
}

void ToolsWindows::ShowDeviceInfo() {
  // QDialog::open shows the dialog window-modal and returns at once.
  if (devInfo_) devInfo_->open();
}

void ToolsWindows::ShowConnectors(const std::string& model) {
  if (ConnectorWindow* w = connectors(model)) w->Open();
}

TFPreview* ToolsWindows::preview() const { return preview_; }
TFAxisConfig* ToolsWindows::axisConfig() const { return axisConfig_; }
TFJog* ToolsWindows::jog() const { return jog_; }
TFEncTest* ToolsWindows::encTest() const { return encTest_; }
TFDevInfo* ToolsWindows::devInfo() const { return devInfo_; }

// Unknown model names give nullptr, which ShowConnectors turns into no action.
ConnectorWindow* ToolsWindows::connectors(const std::string& model) const {
  if (model == "KTR310") return ktr310_;
  if (model == "KTR320") return ktr320_;
  if (model == "PRX-KTR") return prxKtr_;
  return nullptr;
}

}  // namespace ktr
