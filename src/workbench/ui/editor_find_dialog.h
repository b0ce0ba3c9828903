#pragma once
// The editor's replace dialog (finding is the find bar's): the text to find,
// the new text, case and whole-word switches; one occurrence at a time
// ("Zamień", then F3 for the next) or all of them, in the whole program or,
// when the user ticks it, only in the selection.

#include <QDialog>

#include "workbench/text_search.h"

class QCheckBox;
class QLineEdit;

namespace ktr {

class EditorFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EditorFindDialog(QWidget* parent);

  void SetWhat(const QString& text);
  void SetWith(const QString& text);
  void SetOptions(const SearchOptions& options);
  QString What() const;
  QString With() const;
  SearchOptions Options() const;
  bool ReplaceAllChosen() const { return replaceAll_; }
  // Whether "Tylko w zaznaczeniu" can be ticked (there is a selection).
  void OfferSelectionScope(bool offered);
  bool SelectionOnly() const;

 private:
  QLineEdit* what_ = nullptr;
  QLineEdit* with_ = nullptr;
  QCheckBox* caseSensitive_ = nullptr;
  QCheckBox* wholeWords_ = nullptr;
  QCheckBox* selectionOnly_ = nullptr;
  bool replaceAll_ = false;
};

}  // namespace ktr
