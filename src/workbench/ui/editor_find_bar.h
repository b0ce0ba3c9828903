#pragma once
// The editor's find bar (Ctrl+F): the text to find with its case and
// whole-word switches, the count of matches ("3 z 12"), previous and next,
// and a close button. Enter goes to the next match, Shift+Enter to the
// previous one, Escape closes the bar. It only takes the user's input and
// shows the count; EditorSearch finds and marks the matches.

#include <QWidget>

#include "workbench/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ktr {

class EditorFindBar : public QWidget {
  Q_OBJECT
 public:
  explicit EditorFindBar(QWidget* parent = nullptr);

  // Puts text in the field, selected, and gives the field the focus.
  void Start(const QString& text);
  QString Text() const;
  SearchOptions Options() const;
  // The count beside the field ("3 z 12", current 1-based); a search
  // without a match tints the field.
  void ShowCount(int current, int total);
  QString CountText() const;

 Q_SIGNALS:
  // The text or a switch changed.
  void searchChanged();
  void stepRequested(bool forward);
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  QLineEdit* text_ = nullptr;
  QLabel* count_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QCheckBox* caseSensitive_ = nullptr;
  QCheckBox* wholeWords_ = nullptr;
  QToolButton* close_ = nullptr;
  int current_ = 0;
  int total_ = -1;  // no search yet
};

}  // namespace ktr
