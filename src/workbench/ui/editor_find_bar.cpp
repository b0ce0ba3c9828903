/*
 * An inline find bar built in code. It does no searching itself: it emits searchChanged when the
 * text or an option changes, stepRequested with the direction from the arrow buttons, Enter or
 * Shift+Enter, and closeRequested from the close button or Esc. The owner searches with Text() and
 * Options() and reports back through ShowCount. current_ and total_ are kept so that Retranslate
 * can rebuild the count text in the new language.
 */
#include "workbench/ui/editor_find_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace ktr {

EditorFindBar::EditorFindBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FindBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  // Retranslate finds this label again by its object name.
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label_FindBar"));
  layout->addWidget(label);
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Edit_FindBarText"));
  text_->setClearButtonEnabled(true);
  text_->setMinimumWidth(180);
  // The filter catches Enter and Esc before the line edit handles them.
  text_->installEventFilter(this);
  layout->addWidget(text_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("Label_FindCount"));
  count_->setMinimumWidth(90);
  count_->setAlignment(Qt::AlignCenter);
  layout->addWidget(count_);
  previous_ = new QToolButton(this);
  previous_->setObjectName(QStringLiteral("Btn_FindPrevious"));
  previous_->setArrowType(Qt::UpArrow);
  layout->addWidget(previous_);
  next_ = new QToolButton(this);
  next_->setObjectName(QStringLiteral("Btn_FindNext"));
  next_->setArrowType(Qt::DownArrow);
  layout->addWidget(next_);
  caseSensitive_ = new QCheckBox(this);
  caseSensitive_->setObjectName(QStringLiteral("Cb_FindCase"));
  layout->addWidget(caseSensitive_);
  wholeWords_ = new QCheckBox(this);
  wholeWords_->setObjectName(QStringLiteral("Cb_FindWholeWords"));
  layout->addWidget(wholeWords_);
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("Btn_FindClose"));
  close_->setAutoRaise(true);
  close_->setText(QStringLiteral("✕"));
  layout->addWidget(close_);

  // Text and option changes all raise the same signal, so the owner searches again in every case.
  connect(text_, &QLineEdit::textChanged, this, &EditorFindBar::searchChanged);
  connect(caseSensitive_, &QCheckBox::toggled, this, &EditorFindBar::searchChanged);
  connect(wholeWords_, &QCheckBox::toggled, this, &EditorFindBar::searchChanged);
  connect(previous_, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(false); });
  connect(next_, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(true); });
  connect(close_, &QToolButton::clicked, this, &EditorFindBar::closeRequested);
  Retranslate();
}

void EditorFindBar::Start(const QString& text) {
  // An empty text keeps the previous search; everything is selected so that typing replaces it.
  if (!text.isEmpty()) text_->setText(text);
  text_->selectAll();
  text_->setFocus(Qt::ShortcutFocusReason);
}

QString EditorFindBar::Text() const { return text_->text(); }

SearchOptions EditorFindBar::Options() const {
  // The order follows SearchOptions: caseSensitive, then wholeWords.
  return SearchOptions{caseSensitive_->isChecked(), wholeWords_->isChecked()};
}

void EditorFindBar::ShowCount(int current, int total) {
  current_ = current;
  total_ = total;
  // A negative total or an empty field clears both the count and the colour; ShowCount(0, 0) with
  // text "x" shows the no-matches text in red.
  const bool searched = total >= 0 && !text_->text().isEmpty();
  count_->setText(searched ? QString::fromStdString(MatchCountText(current, total)) : QString());
  // The field turns the light red of a failed entry while nothing matches.
  text_->setStyleSheet(searched && total == 0 ? QStringLiteral("QLineEdit { background-color: rgb(253, 124, 102); }")
                                              : QString());
}

QString EditorFindBar::CountText() const { return count_->text(); }

bool EditorFindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter steps forward and Shift+Enter steps backward; returning true keeps the key from the
      // line edit.
      Q_EMIT stepRequested(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Esc closes the bar the same way the close button does.
      Q_EMIT closeRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EditorFindBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void EditorFindBar::Retranslate() {
  findChild<QLabel*>(QStringLiteral("Label_FindBar"))->setText(tr("Szukaj:"));
  text_->setPlaceholderText(tr("Szukany tekst"));
  previous_->setToolTip(tr("Poprzednie wystąpienie (Shift+Enter)"));
  next_->setToolTip(tr("Następne wystąpienie (Enter)"));
  caseSensitive_->setText(tr("Aa"));
  caseSensitive_->setToolTip(tr("Uwzględniaj wielkość liter"));
  wholeWords_->setText(tr("Całe wyrazy"));
  wholeWords_->setToolTip(tr("Tylko całe wyrazy"));
  close_->setToolTip(tr("Zamknij (Esc)"));
  // Repeats the last count in the new language from the stored values.
  ShowCount(current_, total_);
}

}  // namespace ktr
