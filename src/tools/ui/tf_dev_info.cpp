/*
 * Shows the controller's identification in a modal dialog. Its labels are refilled from the state
 * getter at each program-initiated showing, and again on a language change while the dialog is
 * open.
 */
#include "tools/ui/tf_dev_info.h"

#include <QEvent>
#include <QShowEvent>

#include "ui_tf_dev_info.h"

namespace ktr {

TFDevInfo::TFDevInfo(std::function<const DeviceState&()> state, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFDevInfo>()), state_(std::move(state)) {
  ui_->setupUi(this);
  setModal(true);
  connect(ui_->Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
}

TFDevInfo::~TFDevInfo() = default;

// Reads the state through the getter at every call, so no copy of the identification is kept
// between showings; MakeDeviceInfoTexts turns it into one text per label.
void TFDevInfo::Fill() {
  const DeviceInfoTexts t = MakeDeviceInfoTexts(state_());
  const auto set = [](QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); };
  set(ui_->Lab_Name, t.name);
  set(ui_->Lab_Version, t.version);
  set(ui_->Lab_Firmware, t.firmware);
  set(ui_->Lab_Hardware, t.hardware);
  set(ui_->Lab_MaxCurrent, t.maxCurrent);
  set(ui_->Lab_MaxFreq, t.maxFreq);
  set(ui_->Lab_InputsNo, t.inputs);
  set(ui_->Lab_OutputsNo, t.outputs);
  set(ui_->Lab_ProgMem, t.progMem);
  set(ui_->Lab_BanksNo, t.banks);
  set(ui_->Lab_VarMem, t.varMem);
}

void TFDevInfo::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) Fill();
  QDialog::showEvent(event);
}

void TFDevInfo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The value labels are not translated; an open window shows them again.
    ui_->retranslateUi(this);
    if (isVisible()) Fill();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
