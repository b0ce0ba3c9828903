#include "workbench/ui/hints_panel.h"

#include <QEvent>

#include "compiler/vocabulary.h"
#include "help/zml_help.h"
#include "ui_hintspanel.h"
#include "workbench/editor_aids.h"

namespace ktr {

HintsPanel::HintsPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui_HintsPanel>()) {
  ui_->setupUi(this);
  setFixedWidth(HintsSlider::kExpandedWidth);
  QFont arial(QStringLiteral("Arial"));
  arial.setStyleHint(QFont::SansSerif);
  arial.setPointSize(9);
  ui_->Memo_CmdInfo->setFont(arial);
  ui_->GridUserDebug->setColumnWidth(0, 150);
  ui_->GridUserDebug->setColumnWidth(1, 90);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &HintsPanel::helpRequested);
  connect(ui_->PageControl_Help, &QTabWidget::currentChanged, this, &HintsPanel::pageShown);
  connect(ui_->ListBox_Cmd, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* it) { ShowCommandHelp(it->text()); });
  connect(ui_->ListBox_Regs, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* it) { ShowRegisterHelp(it->text()); });
  connect(ui_->ListBox_Labels, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* it) { Q_EMIT labelChosen(it->text()); });
}

HintsPanel::~HintsPanel() = default;

void HintsPanel::FillLists() {
  ui_->ListBox_Cmd->clear();
  for (const Keyword& k : kKeywords)
    ui_->ListBox_Cmd->addItem(QStringLiteral(" ") + QString::fromLatin1(k.name.data(), int(k.name.size())));
  ui_->ListBox_Regs->clear();
  for (const RegisterInfo& r : kRegisters)
    ui_->ListBox_Regs->addItem(QString::fromLatin1(r.name.data(), int(r.name.size())));
  ui_->ListBox_Var->clear();
}

void HintsPanel::ShowVariables(const std::vector<std::string>& utf8) {
  ui_->ListBox_Var->clear();
  for (const std::string& v : utf8) ui_->ListBox_Var->addItem(QString::fromStdString(v));
}

void HintsPanel::ShowLabels(const std::vector<std::string>& utf8) {
  ui_->ListBox_Labels->clear();
  for (const std::string& l : utf8) ui_->ListBox_Labels->addItem(QString::fromStdString(l));
}

void HintsPanel::ShowCommandHelp(const QString& item) {
  std::vector<std::string> lines;
  CommandHelp(item.toStdString(), lines, CurrentLanguage());
  ShowHelpLines(lines);
}

void HintsPanel::ShowRegisterHelp(const QString& item) {
  std::vector<std::string> lines;
  RegisterHelp(item.toStdString(), lines, CurrentLanguage());
  ShowHelpLines(lines);
}

void HintsPanel::ShowHelpLines(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& l : lines) out << QString::fromStdString(l);
  ui_->Memo_CmdInfo->setPlainText(out.join(QLatin1Char('\n')));
}

void HintsPanel::ClearHelp() { ui_->Memo_CmdInfo->clear(); }

void HintsPanel::ShowHelpInsteadOfWatch() {
  ui_->GroupBox_DebugVal->setVisible(false);
  ui_->Memo_CmdInfo->setVisible(true);
}

int HintsPanel::currentPage() const { return ui_->PageControl_Help->currentIndex(); }

void HintsPanel::SetSlideWidth(int width) {
  setFixedWidth(width);
  // The lists cannot be read in a strip; they come back as the panel opens.
  QGroupBox* watch = ui_->GroupBox_DebugVal;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    w->setVisible(width > 100 && (w != watch || watch->isVisibleTo(this)));
}

QGroupBox* HintsPanel::watchPanel() const { return ui_->GroupBox_DebugVal; }
QTableWidget* HintsPanel::watchGrid() const { return ui_->GridUserDebug; }
QSpinBox* HintsPanel::watchDecimals() const { return ui_->UpDown_DebugDecp; }
QListWidget* HintsPanel::registers() const { return ui_->ListBox_Regs; }
QListWidget* HintsPanel::variables() const { return ui_->ListBox_Var; }

void HintsPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui_->retranslateUi(this);
  QWidget::changeEvent(event);
}

}  // namespace ktr
