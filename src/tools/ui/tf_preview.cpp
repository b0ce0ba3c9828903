/*
 * Wraps a PreviewPanel in a non-modal window. The panel pushes each refreshed view to Render,
 * which paints lamps and labels found by the names in the view. Each input or output button's
 * toggle is passed to the panel under the button's object name.
 */
#include "tools/ui/tf_preview.h"

#include <QEvent>
#include <QPushButton>

#include "protocol/ui/lamp.h"
#include "tools/ui/tool_colours.h"
#include "ui_tf_preview.h"

namespace ktr {

TFPreview::TFPreview(TimerFactory& timers, DeviceState& state, LinkSender& link,
                     std::function<PreviewPanel::Settings()> settings, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFPreview>()) {
  ui_->setupUi(this);
  setModal(false);
  // A forced bit stands out from the buttons around it.
  setStyleSheet(
      QStringLiteral("QPushButton:checked { background-color: rgb(255, 165, 0); border: 1px solid rgb(150, 90, 0);"
                     " border-radius: 3px; font-weight: bold; }"));

  panel_ = std::make_unique<PreviewPanel>(timers, state, link, std::move(settings));
  // Only buttons whose names start with Btn_IN or Btn_OUT are forwarded, and the name is all the
  // panel receives to identify the button.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    const QString name = button->objectName();
    if (!name.startsWith(QLatin1String("Btn_IN")) && !name.startsWith(QLatin1String("Btn_OUT"))) continue;
    connect(button, &QPushButton::toggled, this,
            [this, name](bool down) { panel_->ToggleButton(name.toStdString(), down); });
  }
  connect(ui_->Btn_Close, &QPushButton::clicked, this, &QDialog::close);
  panel_->SetOnRefresh([this](const PreviewView& view) { Render(view); });
  Render(panel_->View());
}

TFPreview::~TFPreview() = default;

void TFPreview::Open() {
  show();
  raise();
  activateWindow();
}

void TFPreview::Render(const PreviewView& view) {
  for (const PreviewLamp& lamp : view.lamps) {
    if (Lamp* w = findChild<Lamp*>(QString::fromStdString(lamp.name))) w->setColor(ToQColor(lamp.colour));
  }
  for (const PreviewValue& value : view.values) {
    // A value with no text leaves its label as it was; names with no matching widget are skipped.
    if (!value.text) continue;
    if (QLabel* w = findChild<QLabel*>(QString::fromStdString(value.name)))
      w->setText(QString::fromStdString(*value.text));
  }
  ui_->Progress_SystemLoad->setValue(view.systemLoad);
}

void TFPreview::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    // Render runs again from the panel's current view, so the live values replace any texts
    // retranslateUi wrote.
    Render(panel_->View());
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
