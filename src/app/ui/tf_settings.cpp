/*
 * A modeless dialog whose combo box shows the config's decimal count each time the dialog is shown
 * by code. OK hands the chosen index to the callback, then writes it to the config. Cancel changes
 * nothing.
 */
#include "app/ui/tf_settings.h"

#include <QEvent>
#include <QShowEvent>

#include "app/app_config.h"
#include "ui_tf_settings.h"

namespace ktr {

TFSettings::TFSettings(AppConfig& config, std::function<void(int)> onDecimals, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFSettings>()), config_(config), onDecimals_(std::move(onDecimals)) {
  ui_->setupUi(this);
  setModal(false);
  connect(ui_->BtnOK, &QPushButton::clicked, this, &TFSettings::BtnOKClick);
  connect(ui_->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFSettings::~TFSettings() = default;

void TFSettings::showEvent(QShowEvent* event) {
  // The file is the reference: a value changed elsewhere shows up here.
  if (!event->spontaneous()) ui_->CB_DecimalPoint->setCurrentIndex(config_.DecimalPoint());
  QDialog::showEvent(event);
}

void TFSettings::BtnOKClick() {
  const int decimals = ui_->CB_DecimalPoint->currentIndex();
  // An index of -1 means nothing is selected. Then neither the callback nor the config is touched,
  // but the dialog still closes.
  if (decimals >= 0) {
    if (onDecimals_) onDecimals_(decimals);
    config_.SetDecimalPoint(decimals);
  }
  accept();
}

void TFSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui_->retranslateUi(this);
  QDialog::changeEvent(event);
}

}  // namespace ktr
