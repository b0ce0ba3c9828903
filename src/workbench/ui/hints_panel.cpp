/*
 * Builds the hints panel from its form and keeps its pages and help text in step with what callers
 * give it. The constructor sizes the watch grid and the splitter, then forwards the help button,
 * tab changes and label clicks as signals, while command and register clicks are turned into help
 * lines in the current language and shown in the memo. An event filter on the watch group box
 * hides the help memo whenever the watch is shown and brings it back when the watch is hidden, so
 * one of the two is visible. SetSlideWidth is called while the panel slides and hides all direct
 * children while the width is 100 or less.
 */
#include "workbench/ui/hints_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "compiler/vocabulary.h"
#include "help/zml_help.h"
#include "ui_hintspanel.h"
#include "workbench/editor_aids.h"

namespace ktr {

HintsPanel::HintsPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui_HintsPanel>()) {
  ui_->setupUi(this);
  // The panel starts at its expanded width; SetSlideWidth changes it afterwards.
  setFixedWidth(HintsSlider::kExpandedWidth);
  QFont arial(QStringLiteral("Arial"));
  arial.setStyleHint(QFont::SansSerif);
  arial.setPointSize(9);
  ui_->Memo_CmdInfo->setFont(arial);
  // The name and value columns share the panel's width, and the rows are
  // as tall as their text, so the grid shows its rows without scrolling.
  QTableWidget* grid = ui_->GridUserDebug;
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->horizontalHeader()->setMinimumSectionSize(60);
  // Font height plus 6 pixels of padding: with a 15-pixel font a row is 21 pixels, so six rows
  // need 126 pixels plus the header and the frame.
  const int rowHeight = grid->fontMetrics().height() + 6;
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->verticalHeader()->setMinimumSectionSize(rowHeight);
  // The frame width counts twice, once at the top and once at the bottom.
  grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + kWatchRowsShown * rowHeight +
                         2 * grid->frameWidth());
  // While a program runs the watch takes the help text's place and most of
  // the height; the splitter lets the user move the line.
  ui_->Splitter_Hints->setStretchFactor(0, 2);
  ui_->Splitter_Hints->setStretchFactor(1, 1);
  ui_->Splitter_Hints->setStretchFactor(2, 3);
  // Lets eventFilter swap the help memo and the watch whenever the group box is shown or hidden.
  ui_->GroupBox_DebugVal->installEventFilter(this);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &HintsPanel::helpRequested);
  connect(ui_->PageControl_Help, &QTabWidget::currentChanged, this, &HintsPanel::pageShown);
  // The item text goes on unchanged, including the leading space that FillLists adds.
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
  // The variable list stays empty until ShowVariables is given the names of a compile.
  ui_->ListBox_Var->clear();
}

void HintsPanel::ShowVariables(const std::vector<std::string>& utf8) {
  ui_->ListBox_Var->clear();
  // Replaces the list rather than appending to it; an empty vector leaves the list empty.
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
  // The lines are joined with newlines; an empty vector clears the memo.
  ui_->Memo_CmdInfo->setPlainText(out.join(QLatin1Char('\n')));
}

void HintsPanel::ClearHelp() { ui_->Memo_CmdInfo->clear(); }

// Hiding the group box sends HideToParent, and the filter shows the memo again.
void HintsPanel::ShowHelpInsteadOfWatch() { ui_->GroupBox_DebugVal->setVisible(false); }

bool HintsPanel::eventFilter(QObject* watched, QEvent* event) {
  // The watch panel covers the help text: one of the two is shown.
  if (watched == ui_->GroupBox_DebugVal) {
    // These events follow the box's own visibility, not the hiding of the whole window, so
    // minimising does not swap the two.
    if (event->type() == QEvent::ShowToParent) ui_->Memo_CmdInfo->setVisible(false);
    if (event->type() == QEvent::HideToParent) ui_->Memo_CmdInfo->setVisible(true);
  }
  // The event is passed on and never consumed here.
  return QWidget::eventFilter(watched, event);
}

int HintsPanel::currentPage() const { return ui_->PageControl_Help->currentIndex(); }

void HintsPanel::SetSlideWidth(int width) {
  setFixedWidth(width);
  // The lists cannot be read in a strip; they come back as the panel opens.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->setVisible(width > 100);
}

QGroupBox* HintsPanel::watchPanel() const { return ui_->GroupBox_DebugVal; }
QTableWidget* HintsPanel::watchGrid() const { return ui_->GridUserDebug; }
QSpinBox* HintsPanel::watchDecimals() const { return ui_->UpDown_DebugDecp; }
QListWidget* HintsPanel::registers() const { return ui_->ListBox_Regs; }
QListWidget* HintsPanel::variables() const { return ui_->ListBox_Var; }

void HintsPanel::changeEvent(QEvent* event) {
  // Restores the form's own texts; the help text already in the memo is not fetched again.
  if (event->type() == QEvent::LanguageChange) ui_->retranslateUi(this);
  QWidget::changeEvent(event);
}

}  // namespace ktr
