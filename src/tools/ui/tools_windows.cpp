#include "tools/ui/tools_windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

#include "app/ui/tf_main.h"
#include "params/blocks.h"
#include "protocol/device_state.h"
#include "tools/jog.h"
#include "tools/ui/connector_window.h"
#include "tools/drive_tab_target.h"
#include "tools/ui/tf_axis_config.h"
#include "tools/ui/tf_dev_info.h"
#include "tools/ui/tf_enc_test.h"
#include "tools/ui/tf_jog.h"
#include "tools/ui/tf_preview.h"
#include "ui_tf_main.h"

namespace ktr {

namespace {

constexpr const char* kContext = "ToolsWindows";

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

QAction* NewAction(QObject* parent, const char* objectName) {
  auto* action = new QAction(parent);
  action->setObjectName(QString::fromLatin1(objectName));
  return action;
}

}  // namespace

ToolsWindows::ToolsWindows(ToolsContext context) : context_(std::move(context)) {
  QObject::connect(context_.main, &TFMain::languageChanged, context_.main, [this] { RetranslateMenus(); });
}

ToolsWindows::~ToolsWindows() = default;

void ToolsWindows::CreatePreview() {
  Ui::TFMain& ui = context_.main->ui();
  auto decimals = context_.displayDecimals;
  preview_ = new TFPreview(
      *context_.timers, *context_.state, *context_.link,
      [decimals] {
        PreviewPanel::Settings s;
        if (decimals) s.displayDecimals = decimals();
        return s;
      },
      context_.main);
  QObject::connect(ui.Btn_PreviewPanel, &QPushButton::clicked, preview_, [this] { ShowPreview(); });
  ui.Action_PreviewIO->setEnabled(true);
  QObject::connect(ui.Action_PreviewIO, &QAction::triggered, preview_, [this] { ShowPreview(); });

  // A user diagnosing wiring finds the preview and the jog window under
  // "Opcje", ahead of the program settings.
  optionsPreview_ = NewAction(ui.MenuOptions, "Action_OptionsPreviewIO");
  optionsSeparator_ = new QAction(ui.MenuOptions);
  optionsSeparator_->setSeparator(true);
  ui.MenuOptions->insertAction(ui.ApplicationSettings, optionsPreview_);
  ui.MenuOptions->insertAction(ui.ApplicationSettings, optionsSeparator_);
  QObject::connect(optionsPreview_, &QAction::triggered, preview_, [this] { ShowPreview(); });
  RetranslateMenus();
}

void ToolsWindows::CreateAxisConfig() {
  axisConfig_ = new TFAxisConfig(context_.main);
  axisConfig_->SetDriveTab(driveTab_);
}

void ToolsWindows::CreateJog() {
  Ui::TFMain& ui = context_.main->ui();
  jog_ = new TFJog(context_.main);
  ui.Action_ManualControll->setEnabled(true);
  QObject::connect(ui.Action_ManualControll, &QAction::triggered, jog_, [this] { ShowJog(); });
  optionsJog_ = NewAction(ui.MenuOptions, "Action_OptionsJog");
  ui.MenuOptions->insertAction(optionsSeparator_ ? optionsSeparator_.data() : ui.ApplicationSettings, optionsJog_);
  QObject::connect(optionsJog_, &QAction::triggered, jog_, [this] { ShowJog(); });
  RetranslateMenus();
}

void ToolsWindows::CreateEncTest() {
  encTest_ = new TFEncTest(*context_.link, context_.main);
  encTest_->SetOnMarkResolution([this] {
    if (driveTab_) driveTab_->MarkEncoderResolution(colors::kOrange);
  });
}

void ToolsWindows::CreateDevInfo() {
  Ui::TFMain& ui = context_.main->ui();
  DeviceState* state = context_.state;
  devInfo_ = new TFDevInfo([state]() -> const DeviceState& { return *state; }, context_.main);
  QObject::connect(ui.Btn_DevInfo, &QPushButton::clicked, devInfo_, [this] { ShowDeviceInfo(); });
}

void ToolsWindows::CreateDevKTR320() {
  Ui::TFMain& ui = context_.main->ui();
  ktr320_ = new TFdevKTR320(context_.main);
  ui.DevKTR320_help->setEnabled(true);
  QObject::connect(ui.DevKTR320_help, &QAction::triggered, ktr320_, [this] { ShowConnectors("KTR320"); });
}

void ToolsWindows::CreateDevKTR310() {
  Ui::TFMain& ui = context_.main->ui();
  ktr310_ = new TFdevKTR310(context_.main);
  ui.DevKTR310_help->setEnabled(true);
  QObject::connect(ui.DevKTR310_help, &QAction::triggered, ktr310_, [this] { ShowConnectors("KTR310"); });
  // The third model's connectors sit beside the other two in the "Info" menu.
  prxKtr_ = new TFdevPRXKTR(context_.main);
  prxKtrHelp_ = NewAction(ui.MenuInfo, "DevPRXKTR_help");
  const QList<QAction*> entries = ui.MenuInfo->actions();
  const qsizetype after = entries.indexOf(ui.DevKTR320_help);
  ui.MenuInfo->insertAction(after >= 0 && after + 1 < entries.size() ? entries[after + 1] : nullptr, prxKtrHelp_);
  QObject::connect(prxKtrHelp_, &QAction::triggered, prxKtr_, [this] { ShowConnectors("PRX-KTR"); });
  RetranslateMenus();
}

void ToolsWindows::RetranslateMenus() {
  if (optionsPreview_) optionsPreview_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "Podgląd I/O")));
  if (optionsJog_) optionsJog_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "Sterowanie manualne (JOG)")));
  if (prxKtrHelp_) prxKtrHelp_->setText(Tr(QT_TRANSLATE_NOOP("ToolsWindows", "PRX-KTR opis złącza")));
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
  if (driveTab_) {
    resolution = driveTab_->DriveBlockEncoderResolution();
  } else if (const std::optional<AxisParams> axis = AxisParams::FromBytes(context_.state->config.axis)) {
    resolution = axis->EncResol;
  }
  encTest_->Finished(count, resolution);
}

std::int16_t ToolsWindows::PollJogSpeed(std::int16_t manualPageJog) const {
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

ConnectorWindow* ToolsWindows::connectors(const std::string& model) const {
  if (model == "KTR310") return ktr310_;
  if (model == "KTR320") return ktr320_;
  if (model == "PRX-KTR") return prxKtr_;
  return nullptr;
}

}  // namespace ktr
