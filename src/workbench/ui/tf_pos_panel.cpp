/*
 * A non-modal tool window that shows a PositionTable in a six-column grid (number, name, four
 * coordinates) and keeps grid and table in step. Rebuild and Renumber write the table into the
 * grid with filling_ set, so CellChanged ignores those writes. Edits the user makes go through
 * CellChanged straight into table_. Rows are checked by CheckAndShow on Enter, on a submitted
 * edit, when another cell is pressed, or when encoding fails. A refused row gets its kMarkRole
 * flag set, which MarkDelegate draws as a red frame. Messages, questions and file choices go
 * through dialogs_, which SetDialogs can redirect.
 */
#include "workbench/ui/tf_pos_panel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "ui_tfpospanel.h"
#include "util/ui/qt_dialogs.h"
#include "workbench/snippets.h"

namespace ktr {

namespace {

// Item data role that holds whether the row's name cell is refused. It sits one past Qt::UserRole
// so it stays clear of the standard roles.
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kColumns = 6;
// Minimum widths in pixels of Nr, name and the four coordinate columns, in that order.
constexpr std::array<int, kColumns> kWidths = {25, 75, 55, 55, 55, 55};

// Draws the red frame of a refused name cell over the ordinary cell.
class MarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The ordinary cell is painted first and the frame over it. The frame is a 2-pixel red rectangle
  // inset by one pixel, so it stays inside the cell. save/restore keeps the red pen from reaching
  // the cells painted afterwards.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(kMarkRole).toBool()) {
      painter->save();
      painter->setPen(QPen(QColor(255, 0, 0), 2));
      painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
      painter->restore();
    }
  }
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// dialogs_ starts out pointing at qtDialogs_, which is parented to this window.
TFPosPanel::TFPosPanel(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFPosPanel>()),
      qtDialogs_(std::make_unique<QtDialogs>(this)),
      dialogs_(qtDialogs_.get()) {
  ui_->setupUi(this);
  // A tool window that stays above the editor while positions are typed.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);
  QTableWidget* grid = ui_->StringGrid_Pos;
  grid->setColumnCount(kColumns);
  grid->verticalHeader()->setVisible(false);
  // The delegate is parented to the grid, so the grid deletes it.
  grid->setItemDelegate(new MarkDelegate(grid));
  grid->horizontalHeader()->setMinimumSectionSize(20);
  grid->horizontalHeader()->setStretchLastSection(false);
  SetHeader();
  // Rebuild fills the grid from whatever table_ holds at this point. The current cell then goes to
  // the name column of the first row.
  Rebuild();
  grid->setCurrentCell(0, 1);
  // The filter sees the grid's key presses before the grid does; see eventFilter.
  grid->installEventFilter(this);
  // Enter belongs to the grid; no button of this window is pressed by it.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // itemChanged fires for programmatic writes too (setItem, setText, setData), which is why those
  // writes set filling_.
  connect(grid, &QTableWidget::itemChanged, this, &TFPosPanel::CellChanged);
  connect(grid, &QTableWidget::cellPressed, this, &TFPosPanel::CellPressed);
  // Pressing a header clears the selection instead of selecting the whole column.
  connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, grid, &QTableWidget::clearSelection);
  // Enter that ends an edit checks the row like Enter on the grid.
  connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // SubmitModelCache is the hint an editor closed with Enter sends. By then CellChanged
            // has already stored the text, so the check sees the new value.
            if (hint == QAbstractItemDelegate::SubmitModelCache) CheckAndShow(ui_->StringGrid_Pos->currentRow());
          });
  connect(ui_->Bit_AddPos, &QPushButton::clicked, this, &TFPosPanel::AddPosition);
  connect(ui_->Btn_DeletePos, &QPushButton::clicked, this, &TFPosPanel::DeleteCurrentPosition);
  connect(ui_->Btn_ClearPosTable, &QPushButton::clicked, this, &TFPosPanel::ClearTable);
  connect(ui_->Btn_AddPosToEditor, &QPushButton::clicked, this, &TFPosPanel::InsertCurrentIntoProgram);
  connect(ui_->Btn_LoadPosTable, &QPushButton::clicked, this, &TFPosPanel::LoadFileAsked);
  connect(ui_->Btn_SavePosTable, &QPushButton::clicked, this, &TFPosPanel::SaveFileAsked);
}

TFPosPanel::~TFPosPanel() = default;

// A null pointer goes back to the panel's own Qt dialogs rather than leaving dialogs_ null.
void TFPosPanel::SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs ? dialogs : qtDialogs_.get(); }

void TFPosPanel::SetHeader() {
  QTableWidget* grid = ui_->StringGrid_Pos;
  grid->setHorizontalHeaderLabels({QStringLiteral("Nr"), QCoreApplication::translate("TFPosPanel", "Nazwa"),
                                   QStringLiteral("M1/X"), QStringLiteral("M2/Y"), QStringLiteral("M3/Vel/R"),
                                   QStringLiteral("M4/A")});
  // The set widths, widened where a header would otherwise be cut ("M3/Vel/R").
  QHeaderView* header = grid->horizontalHeader();
  for (int c = 0; c < kColumns; ++c)
    grid->setColumnWidth(c, std::max(kWidths[std::size_t(c)], header->sectionSizeHint(c)));
}

void TFPosPanel::Rebuild() {
  // Every item is created anew, so any kMarkRole flag is gone after a rebuild. filling_ keeps
  // these setItem calls out of the table.
  filling_ = true;
  QTableWidget* grid = ui_->StringGrid_Pos;
  grid->setRowCount(table_.size());
  for (int i = 0; i < table_.size(); ++i) {
    const PositionRow& row = table_.row(i);
    auto* nr = new QTableWidgetItem(QString::number(i));
    // The number column can be selected but not edited; it only ever shows the row index.
    nr->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(i, 0, nr);
    grid->setItem(i, 1, new QTableWidgetItem(Q(row.name)));
    // Coordinate k goes to column 2 + k.
    for (int k = 0; k < 4; ++k) grid->setItem(i, 2 + k, new QTableWidgetItem(Q(row.coords[std::size_t(k)])));
  }
  filling_ = false;
}

void TFPosPanel::Renumber() {
  // Only column 0 is rewritten, so the other cells and their marks keep their items.
  filling_ = true;
  for (int i = 0; i < ui_->StringGrid_Pos->rowCount(); ++i)
    if (QTableWidgetItem* it = ui_->StringGrid_Pos->item(i, 0)) it->setText(QString::number(i));
  filling_ = false;
}

void TFPosPanel::CellChanged(QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int r = item->row(), c = item->column();
  // Column 0 and rows outside the table are not stored.
  if (r < 0 || r >= table_.size() || c < 1) return;
  const std::string text = item->text().toStdString();
  if (c == 1) {
    table_.row(r).name = text;
  } else {
    // Columns 2 to 5 map to coords[0] to coords[3]: an edit in column 4 lands in coords[2].
    table_.row(r).coords[std::size_t(c - 2)] = text;
  }
}

// The row pressed last is checked when the user moves on. With lastChecked_ = 2, pressing (5, 3)
// checks row 2 and then remembers 5. Pressing the name cell of the same row, (2, 1), skips the
// check; pressing a coordinate cell of that row, (2, 3), still checks row 2.
void TFPosPanel::CellPressed(int row, int column) {
  if (row < 0 || column < 1) return;
  if (row != lastChecked_ || column != 1) {
    if (lastChecked_ >= 0 && lastChecked_ < table_.size()) CheckAndShow(lastChecked_);
  }
  lastChecked_ = row;
}

bool TFPosPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->StringGrid_Pos && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter in a cell editor reaches the grid too; that one ends the edit and
    // is checked once the text is in the table.
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a widget inside the grid, other than the grid itself, means a cell editor is open.
    const bool fromEditor = focus && focus != ui_->StringGrid_Pos && ui_->StringGrid_Pos->isAncestorOf(focus);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter with no editor open checks the current row here. An editor's Enter is checked by the
      // closeEditor handler in the constructor instead.
      if (!fromEditor) CheckAndShow(ui_->StringGrid_Pos->currentRow());
      // Enter is the grid's: it must not go on to press a button of the window.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TFPosPanel::IsMarked(int index) const {
  const QTableWidgetItem* it = ui_->StringGrid_Pos->item(index, 1);
  // A missing item counts as unmarked.
  return it && it->data(kMarkRole).toBool();
}

bool TFPosPanel::CheckAndShow(int index) {
  if (index < 0 || index >= table_.size()) return false;
  // The row counts as accepted when CheckPositionRow returns a value. The check uses the current
  // decimal separator.
  const bool ok = CheckPositionRow(table_.row(index), index, separator_).has_value();
  // Only a change of the mark touches the cell, so an open editor keeps its text.
  QTableWidgetItem* it = ui_->StringGrid_Pos->item(index, 1);
  if (it && it->data(kMarkRole).toBool() != !ok) {
    filling_ = true;
    // setData emits itemChanged, so filling_ is set around it to keep CellChanged out.
    it->setData(kMarkRole, !ok);
    filling_ = false;
  }
  if (!ok) {
    // Focus goes back to the grid and the viewport is repainted so the new frame shows before the
    // warning box.
    ui_->StringGrid_Pos->setFocus();
    ui_->StringGrid_Pos->viewport()->update();
    Message(QCoreApplication::translate("TFPosPanel", "Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji "),
            QCoreApplication::translate("TFPosPanel", "Błąd wprowadzonej pozycji"), DialogIcon::Warning);
  }
  return ok;
}

PositionEncodeResult TFPosPanel::Encode(PositionBlock& block) {
  const PositionEncodeResult result = EncodePositionBlock(table_, block, separator_);
  // Only the row named by badIndex is marked. CheckAndShow ignores an index outside the table.
  if (!result.ok) CheckAndShow(result.badIndex);
  return result;
}

void TFPosPanel::AddPosition() {
  // When the table refuses a new row (its maximum is reached), the grid stays as it is.
  if (!table_.AddPosition(separator_)) {
    Message(QCoreApplication::translate("TFPosPanel", "Maksymalna ilość pozycji"),
            QCoreApplication::translate("TFPosPanel", "Uwaga"), DialogIcon::Information);
    return;
  }
  Rebuild();
  // The new row is the last one, so scrolling to the bottom brings it into view.
  ui_->StringGrid_Pos->scrollToBottom();
}

void TFPosPanel::DeleteCurrentPosition() {
  const int c = ui_->StringGrid_Pos->currentRow();
  // currentRow() is -1 when no row is current.
  if (c < 0) {
    Message(QCoreApplication::translate("TFPosPanel", "Nie wybrano wiersza do usunięcia"),
            QCoreApplication::translate("TFPosPanel", "Usuwanie wiersza"), DialogIcon::Error);
    return;
  }
  // Deleting needs more than one row and a Yes answer, so the table never loses its last row here.
  if (table_.size() > 1 &&
      Ask(QCoreApplication::translate("TFPosPanel", "Usunąć wybraną pozycję?"),
          QCoreApplication::translate("TFPosPanel", "Usuwanie wiersza"), DialogIcon::Question, false)) {
    table_.DeletePosition(c);
    Rebuild();
    // The current cell stays at the same index, or moves to the new last row: deleting index 4 of
    // 5 rows leaves 4 rows and selects index 3.
    ui_->StringGrid_Pos->setCurrentCell(std::min(c, table_.size() - 1), 1);
    // lastChecked_ is kept inside the table so CellPressed never checks a row that is gone.
    if (lastChecked_ >= table_.size()) lastChecked_ = table_.size() - 1;
  }
  // This also runs when nothing was deleted: renumbering then rewrites the same numbers, and focus
  // goes back to the grid.
  Renumber();
  ui_->StringGrid_Pos->setFocus();
}

void TFPosPanel::ClearTable() {
  if (!Ask(QCoreApplication::translate("TFPosPanel", "Usunąć wszystkie pozycje?"),
           QCoreApplication::translate("TFPosPanel", "Uwaga"), DialogIcon::Warning, false))
    return;
  // The second question uses OK/Cancel buttons; both have to be accepted before anything is
  // cleared.
  if (!Ask(QCoreApplication::translate("TFPosPanel", "Operacja usunie wszystkie dodane pozycje"),
           QCoreApplication::translate("TFPosPanel", "Potwierdzenie"), DialogIcon::Warning, true))
    return;
  table_.ClearPositions();
  Rebuild();
  ui_->StringGrid_Pos->setCurrentCell(0, 1);
  lastChecked_ = 0;
}

void TFPosPanel::InsertCurrentIntoProgram() {
  // The document is fetched at click time. No provider, a null document, or no valid current row
  // means nothing is inserted.
  EditorDocument* doc = document_ ? document_() : nullptr;
  const int c = ui_->StringGrid_Pos->currentRow();
  if (!doc || c < 0 || c >= table_.size()) return;
  // One line is inserted at the caret line, built from the row's name as typed.
  InsertSnippet(*doc, doc->CaretLine(), {"MOVEPTP @" + table_.row(c).name});
}

void TFPosPanel::LoadFileAsked() {
  const QString path = ChooseFile(false);
  // An empty path means the choice was cancelled.
  if (!path.isEmpty()) LoadFrom(path);
}

void TFPosPanel::SaveFileAsked() {
  const QString path = ChooseFile(true);
  if (!path.isEmpty()) SaveTo(path);
}

QString TFPosPanel::ChooseFile(bool save) {
  PathRequest request;
  request.mode = save ? PathRequest::Mode::Save : PathRequest::Mode::Open;
  request.title = (save ? QCoreApplication::translate("TFPosPanel", "Zapisz tablicę pozycji")
                        : QCoreApplication::translate("TFPosPanel", "Wczytaj tablicę pozycji"))
                      .toStdString();
  request.filter = QCoreApplication::translate("TFPosPanel", "Positions (CSV format) (*.csv)").toStdString();
  const std::optional<std::string> path = dialogs_->ChoosePath(request);
  // ChoosePath returning nullopt becomes an empty QString, which the callers treat as cancelled.
  return path ? QString::fromStdString(*path) : QString();
}

bool TFPosPanel::LoadFrom(const QString& path) {
  const PositionFileResult result = LoadPositionFile(table_, path.toStdString());
  // A file that cannot be opened leaves the table and grid as they were.
  if (result == PositionFileResult::CannotOpen) {
    Message(QCoreApplication::translate("TFPosPanel", "Nie można odczytać pliku %1").arg(path),
            QCoreApplication::translate("TFPosPanel", "Plik pozycji"), DialogIcon::Error);
    return false;
  }
  // Any other result rebuilds the grid, even a partial load, so the rows that were read are shown.
  Rebuild();
  ui_->StringGrid_Pos->setCurrentCell(0, 1);
  lastChecked_ = 0;
  // Any result other than Ok reports an incomplete load and returns false.
  if (result != PositionFileResult::Ok) {
    Message(QCoreApplication::translate("TFPosPanel", "Błąd pliku - nie wczytano wszystkich pozycji."),
            QCoreApplication::translate("TFPosPanel", "Plik pozycji"), DialogIcon::Information);
    return false;
  }
  return true;
}

bool TFPosPanel::SaveTo(const QString& path) {
  switch (SavePositionFile(table_, path.toStdString())) {
    case PositionFileResult::Ok:
      return true;
    // BadCell means no file was written: a cell holds ';' or a line end, as the message says.
    case PositionFileResult::BadCell:
      Message(QCoreApplication::translate(
                  "TFPosPanel", "Komórka tablicy zawiera znak \";\" lub koniec linii - plik nie został zapisany."),
              QCoreApplication::translate("TFPosPanel", "Plik pozycji"), DialogIcon::Error);
      return false;
    // Every other failure is reported as a file that could not be written.
    default:
      Message(QCoreApplication::translate("TFPosPanel", "Nie można zapisać pliku %1").arg(path),
              QCoreApplication::translate("TFPosPanel", "Plik pozycji"), DialogIcon::Error);
      return false;
  }
}

void TFPosPanel::Message(const QString& text, const QString& caption, DialogIcon icon) {
  // Posted: the row check also runs inside the compile a start reply asks for.
  dialogs_->Show(icon, text.toStdString(), caption.toStdString());
}

bool TFPosPanel::Ask(const QString& text, const QString& caption, DialogIcon icon, bool okCancel) {
  // Returns true only when the answer is DialogAnswer::Yes, for both button sets.
  return dialogs_->Ask(icon, text.toStdString(), caption.toStdString(),
                       okCancel ? DialogButtons::OkCancel : DialogButtons::YesNo) == DialogAnswer::Yes;
}

void TFPosPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    // SetHeader runs again after retranslateUi, so the grid gets its translated labels back and
    // widths that fit the new header text.
    SetHeader();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
