/*
 * The console widget under the editor. entries_ mirrors every line appended to the rich edit,
 * together with its background. panel_ holds the collapsed state and height, and ApplyLayout
 * applies it to visibility, height limits, the splitter sizes and the button caption. A left click
 * on a line that ConsoleErrorLineIndex recognises emits programLineClicked with that program line.
 */
#include "workbench/ui/editor_console.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "ui_editorconsole.h"
#include "workbench/zml_assist.h"

namespace ktr {

EditorConsole::EditorConsole(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui_EditorConsole>()) {
  ui_->setupUi(this);
  connect(ui_->Btn_PrevError, &QPushButton::clicked, this, &EditorConsole::previousError);
  connect(ui_->Btn_NextError, &QPushButton::clicked, this, &EditorConsole::nextError);
  connect(ui_->Btn_ConsoleHide, &QPushButton::clicked, this, &EditorConsole::Toggle);
  // The form puts the console into the editor's splitter as it is made.
  if (QSplitter* s = splitter()) connect(s, &QSplitter::splitterMoved, this, [this] { panel_.SetHeight(height()); });
  ui_->Btn_ConsoleHide->setText(QString::fromStdString(panel_.ButtonCaption()));
  // Mouse events arrive at the viewport, not the text edit itself.
  ui_->RichEdit_Console->viewport()->installEventFilter(this);
}

EditorConsole::~EditorConsole() = default;

bool EditorConsole::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->RichEdit_Console->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* me = static_cast<QMouseEvent*>(event);
    const QTextBlock block = ui_->RichEdit_Console->cursorForPosition(me->position().toPoint()).block();
    // Only a left-button release on a real block counts; a line that is not an error line emits
    // nothing.
    if (me->button() == Qt::LeftButton && block.isValid())
      if (const auto line = ConsoleErrorLineIndex(block.text().toStdString())) Q_EMIT programLineClicked(*line);
  }
  // The event is never consumed here.
  return QWidget::eventFilter(watched, event);
}

// Returns nullptr when the parent is not a splitter; every caller checks for this.
QSplitter* EditorConsole::splitter() const { return qobject_cast<QSplitter*>(parentWidget()); }

void EditorConsole::Clear() {
  entries_.clear();
  ui_->RichEdit_Console->clear();
}

void EditorConsole::Append(const std::string& text, std::optional<Rgb> background) {
  entries_.push_back(ConsoleEntry{text, background});
  QTextCursor cursor(ui_->RichEdit_Console->document());
  cursor.movePosition(QTextCursor::End);
  // A new block is added only after existing text, so the first entry has no empty line above it.
  if (!ui_->RichEdit_Console->document()->isEmpty()) cursor.insertBlock();
  QTextBlockFormat format;
  // With no background, the default format leaves the block plain instead of carrying over the
  // previous block's colour.
  if (background) format.setBackground(QColor(background->r, background->g, background->b));
  cursor.setBlockFormat(format);
  cursor.insertText(QString::fromStdString(text));
}

bool EditorConsole::ClearsBeforeCompile() const { return ui_->CheckBox_ConsoleAutoClear->isChecked(); }

void EditorConsole::ShowEnd() {
  if (!panel_.textShown()) Toggle();
  QScrollBar* bar = ui_->RichEdit_Console->verticalScrollBar();
  bar->setValue(bar->maximum());
  ui_->RichEdit_Console->repaint();
}

void EditorConsole::SetTextFont(const QFont& font) { ui_->RichEdit_Console->setFont(font); }

void EditorConsole::SetStoredHeight(int height) {
  // Replaces the whole panel state with one built from the stored height.
  panel_ = ConsolePanel(height);
  ApplyLayout();
}

void EditorConsole::Toggle() {
  panel_.Toggle();
  ApplyLayout();
}

void EditorConsole::ApplyLayout() {
  const int h = panel_.height();
  ui_->RichEdit_Console->setVisible(panel_.textShown());
  // An open console may be resized within the panel limits; a collapsed one is pinned to the panel
  // height.
  if (panel_.textShown()) {
    setMinimumHeight(ConsolePanel::kMinHeight);
    setMaximumHeight(ConsolePanel::kMaxHeight);
  } else {
    setFixedHeight(h);
  }
  if (QSplitter* s = splitter()) {
    // The total is at least h + 200, so the editor keeps 200 pixels: a 150-pixel splitter with h =
    // 120 gets sizes 200 and 120.
    const int total = std::max(s->height(), h + 200);
    s->setSizes({total - h, h});
    // Handle 1 is the one between the editor and the console.
    if (QSplitterHandle* handle = s->handle(1)) handle->setEnabled(panel_.splitterEnabled());
  }
  ui_->Btn_ConsoleHide->setText(QString::fromStdString(panel_.ButtonCaption()));
}

void EditorConsole::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // retranslateUi resets the button caption from the form, so the panel's caption is written
    // again.
    ui_->retranslateUi(this);
    ui_->Btn_ConsoleHide->setText(QString::fromStdString(panel_.ButtonCaption()));
  }
  QWidget::changeEvent(event);
}

}  // namespace ktr
