#pragma once
// The position table window: the named target positions of motion programs
// in a grid the user edits, with add, delete, clear, the row check, the
// insertion of "MOVEPTP @name" into the program and the position file.
//
// The grid is the table: every edit goes into the PositionTable at once, and
// the compiler reads table().

#include <QDialog>
#include <functional>
#include <memory>

#include "util/dialogs.h"
#include "workbench/editor_document.h"
#include "workbench/position_table.h"

class QTableWidgetItem;

namespace Ui {
class TFPosPanel;
}

namespace ktr {

class TFPosPanel : public QDialog {
  Q_OBJECT
 public:
  explicit TFPosPanel(QWidget* parent = nullptr);
  ~TFPosPanel() override;

  // The boxes, questions and file dialogs; nullptr restores the Qt ones.
  void SetDialogs(Dialogs* dialogs);
  // The editor document "Wstaw zaznaczoną pozycję do programu" writes into.
  void SetDocument(std::function<EditorDocument*()> document) { document_ = std::move(document); }
  // The separator coordinates are written and read with ('.' or ',').
  void SetDecimalSeparator(char separator) { separator_ = separator; }
  char decimalSeparator() const { return separator_; }

  const PositionTable& table() const { return table_; }
  Ui::TFPosPanel& ui() { return *ui_; }

  // The window's actions, also reachable from the editor's menus.
  void AddPosition();
  void DeleteCurrentPosition();
  void ClearTable();
  void InsertCurrentIntoProgram();
  // The file actions with their file dialogs.
  void LoadFileAsked();
  void SaveFileAsked();
  // The file actions for a chosen path; false when the file was not read or written whole.
  bool LoadFrom(const QString& path);
  bool SaveTo(const QString& path);

  // Checks position index (grid row index + 1) and shows the result: a red
  // frame on the name cell and the warning box when it is refused.
  bool CheckAndShow(int index);
  // Encodes the table for the compile run; a refused row is shown as above.
  PositionEncodeResult Encode(PositionBlock& block);
  // Whether the name cell of a position carries the red frame.
  bool IsMarked(int index) const;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();
  void SetHeader();
  void CellChanged(QTableWidgetItem* item);
  void CellPressed(int row, int column);
  void Renumber();
  void Message(const QString& text, const QString& caption, DialogIcon icon);
  bool Ask(const QString& text, const QString& caption, DialogIcon icon, bool okCancel);
  QString ChooseFile(bool save);

  std::unique_ptr<Ui::TFPosPanel> ui_;
  PositionTable table_;
  std::unique_ptr<Dialogs> qtDialogs_;
  Dialogs* dialogs_ = nullptr;
  std::function<EditorDocument*()> document_;
  char separator_ = '.';
  int lastChecked_ = 1;  // grid row last checked by a click
  bool filling_ = false;
};

}  // namespace ktr
