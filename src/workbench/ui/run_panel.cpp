#include "workbench/ui/run_panel.h"

#include <QEvent>

#include "ui_runpanel.h"

namespace ktr {

RunPanel::RunPanel(QWidget* parent) : QGroupBox(parent), ui_(std::make_unique<Ui_RunPanel>()) {
  ui_->setupUi(this);
  // The pause option has a line of its own under the buttons, kept while it
  // is hidden: pausing neither squeezes the state text into "Aktualna
  // linia:" nor moves the program text down.
  QSizePolicy policy = ui_->CB_StopTimersWhilePause->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  ui_->CB_StopTimersWhilePause->setSizePolicy(policy);
}

RunPanel::~RunPanel() = default;

QPushButton* RunPanel::start() const { return ui_->Btn_Prog_Start; }
QPushButton* RunPanel::stop() const { return ui_->Btn_Prog_Stop; }
QPushButton* RunPanel::pause() const { return ui_->Btn_Prog_Pause; }
QPushButton* RunPanel::stepBack() const { return ui_->ProgStepBack; }
QPushButton* RunPanel::stepForward() const { return ui_->ProgStepFoward; }
QLabel* RunPanel::programStatus() const { return ui_->Disp_ProgramStatus; }
QLineEdit* RunPanel::programCounter() const { return ui_->Edit_ProgCnt; }
QCheckBox* RunPanel::stopTimersWhilePause() const { return ui_->CB_StopTimersWhilePause; }

void RunPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui_->retranslateUi(this);
  QGroupBox::changeEvent(event);
}

}  // namespace ktr
