// The position table window: the grid as the table, add, delete, clear, the
// row check with its red frame and box, insertion into the program and the
// position file, with the boxes and file choices recorded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "support/scripted_dialogs.h"
#include "ui_tfpospanel.h"
#include "workbench/lines_document.h"
#include "workbench/ui/tf_pos_panel.h"

namespace ktr {
namespace {

using ::testing::ElementsAre;
using testing::LinesDocument;

// Fixture around one TFPosPanel whose boxes, questions and file dialogs go to `dialogs` and whose
// program is the in-memory `doc`. The constructor body runs after every member is built, so the
// addresses handed over here refer to constructed objects.
class PosPanelTest : public ::testing::Test {
 protected:
  PosPanelTest() {
    panel.SetDialogs(&dialogs);
    // The panel gets a callback rather than the document itself; the lambda captures `this`, so
    // `doc` is looked up each time the panel calls it.
    panel.SetDocument([this] { return &doc; });
  }

  QTableWidget& grid() { return *panel.ui().StringGrid_Pos; }
  QString cell(int row, int column) {
    QTableWidgetItem* it = grid().item(row, column);
    return it ? it->text() : QStringLiteral("<none>");
  }
  QStringList rowTexts(int row) {
    QStringList r;
    // Six columns: number, name and the four coordinates, in the order the header test checks.
    for (int c = 0; c < 6; ++c) r << cell(row, c);
    return r;
  }
  // Sets the item text directly, with no editor involved; the tests rely on this alone to reach
  // the panel's table.
  void type(int row, int column, const QString& text) { grid().item(row, column)->setText(text); }
  QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
  QByteArray read(const QString& p) {
    QFile f(p);
    // EXPECT rather than ASSERT: a failed open records the failure and the helper still returns
    // whatever readAll gives.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void write(const QString& p, const QByteArray& bytes) {
    QFile f(p);
    // ASSERT in a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  TFPosPanel panel;
  // The insertion test expects the new line at index 1, between these two lines.
  LinesDocument doc{{"VABS 10", "END"}, 1};
  // The boxes and the questions shown, as "caption: text".
  QStringList shown(bool questions) const {
    QStringList out;
    for (std::size_t i = 0; i < dialogs.boxes.size(); ++i) {
      const std::string& b = dialogs.boxes[i];
      // Only the first colon splits, so the text part may itself contain colons; entries with no
      // colon are skipped.
      const std::size_t colon = b.find(':');
      if (colon == std::string::npos) continue;
      const std::string kind = b.substr(0, colon);
      // "ask" and "okcancel" count as questions and get their button pair appended. A caption
      // "Usuwanie wiersza" with entry "ask:Usunąć wybraną pozycję?" becomes "Usuwanie wiersza:
      // Usunąć wybraną pozycję? [Tak/Nie]".
      const bool question = kind == "ask" || kind == "okcancel";
      if (question != questions) continue;
      // Captions are read by the same index as boxes, so both lists must be cleared together.
      QString line = QString::fromStdString(dialogs.captions[i] + ": " + b.substr(colon + 1));
      if (question) line += kind == "ask" ? QStringLiteral(" [Tak/Nie]") : QStringLiteral(" [OK/Anuluj]");
      out << line;
    }
    return out;
  }
  QStringList boxes() const { return shown(false); }
  QStringList questions() const { return shown(true); }
  void answers(std::initializer_list<bool> yes) {
    // Answers are queued in order, one per question; clearing the table takes two.
    for (bool y : yes) dialogs.Answer(y);
  }
  // The file the file dialogs choose from now on; empty: they are cancelled.
  void choose(const QString& path) {
    // Both lists are emptied first, so an empty path leaves no path at all and the dialogs are
    // cancelled.
    dialogs.openPaths.clear();
    dialogs.savePaths.clear();
    if (path.isEmpty()) return;
    // Eight copies, so up to eight open and eight save dialogs in one test all pick this path.
    for (int i = 0; i < 8; ++i) {
      dialogs.openPaths.push_back(path.toStdString());
      dialogs.savePaths.push_back(path.toStdString());
    }
  }

  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(PosPanelTest, NewWindowHoldsPositionZero) {
  EXPECT_EQ(panel.windowTitle(), "Tablica pozycji napędów");
  ASSERT_EQ(grid().columnCount(), 6);
  QStringList headers;
  for (int c = 0; c < 6; ++c) headers << grid().horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Nr", "Nazwa", "M1/X", "M2/Y", "M3/Vel/R", "M4/A"}));
  const std::vector<int> widths = {25, 75, 55, 55, 55, 55};
  // The set widths, or wider where the header text needs it.
  for (int c = 0; c < 6; ++c) {
    EXPECT_GE(grid().columnWidth(c), widths[std::size_t(c)]);
    EXPECT_GE(grid().columnWidth(c), grid().horizontalHeader()->sectionSizeHint(c));
  }
  // Exactly 25 shows that the "Nr" header fits in its set width without widening.
  EXPECT_EQ(grid().columnWidth(0), 25);
  ASSERT_EQ(grid().rowCount(), 1);
  // Position 0 starts as "POS0" with every coordinate "x", meaning unset.
  EXPECT_EQ(rowTexts(0), (QStringList{"0", "POS0", "x", "x", "x", "x"}));
  EXPECT_FALSE(grid().item(0, 0)->flags() & Qt::ItemIsEditable);
  PositionBlock block{};
  EXPECT_TRUE(panel.Encode(block).ok);
  EXPECT_EQ(PositionBlockCount(block), 1);
  // Byte 1 of a record is the coordinate mask; with all four coordinates "x" it is 0.
  EXPECT_EQ(block[1], 0);
}

TEST_F(PosPanelTest, AddAppendsNumberedPositionsUpToTheLimit) {
  panel.ui().Bit_AddPos->click();
  ASSERT_EQ(grid().rowCount(), 2);
  // Row numbers follow the index while the default name is "POS" plus index + 1: row 1 is POS2,
  // and row 2 becomes POS3. Coordinates default to zero written with the current decimal
  // separator.
  EXPECT_EQ(rowTexts(1), (QStringList{"1", "POS2", "0.0", "0.0", "0.0", "0.0"}));
  panel.SetDecimalSeparator(',');
  panel.AddPosition();
  EXPECT_EQ(rowTexts(2), (QStringList{"2", "POS3", "0,0", "0,0", "0,0", "0,0"}));
  while (grid().rowCount() < kMaxPositions) panel.AddPosition();
  EXPECT_TRUE(boxes().isEmpty());
  // One click past kMaxPositions adds nothing and shows exactly one box.
  panel.ui().Bit_AddPos->click();
  EXPECT_EQ(grid().rowCount(), kMaxPositions);
  EXPECT_EQ(boxes(), QStringList{"Uwaga: Maksymalna ilość pozycji"});
  EXPECT_EQ(panel.table().size(), kMaxPositions);
}

TEST_F(PosPanelTest, EditsReachTheTableAndEncode) {
  panel.AddPosition();
  type(1, 1, "CEL");
  type(1, 2, "12.5");
  type(1, 3, "x");
  type(1, 4, " 3 ");
  type(1, 5, "X");
  EXPECT_EQ(panel.table().row(1).name, "CEL");
  PositionBlock block{};
  ASSERT_TRUE(panel.Encode(block).ok);
  EXPECT_EQ(PositionBlockCount(block), 2);
  const auto* rec = block.data() + kPositionRecordSize;
  EXPECT_EQ(rec[0], 0);
  // Bit i is set when coordinate i + 1 is given: M1 = 12.5 and M3 = " 3 " are given, while "x" and
  // "X" are unset, giving 0b0101.
  EXPECT_EQ(rec[1], 0b0101);
  float m1 = 0, m3 = 0;
  // The floats are 4 bytes each from offset 2, so M3 sits at 2 + 2 × 4 = 10; the spaces around " 3
  // " do not stop it parsing as 3.0.
  std::memcpy(&m1, rec + 2, 4);
  std::memcpy(&m3, rec + 10, 4);
  EXPECT_EQ(m1, 12.5f);
  EXPECT_EQ(m3, 3.0f);
  EXPECT_EQ(FindPositionByName(panel.table(), "CEL"), 1);
  // Name lookup is case-sensitive.
  EXPECT_EQ(FindPositionByName(panel.table(), "cel"), std::nullopt);
}

TEST_F(PosPanelTest, RefusedRowIsFramedAndReported) {
  panel.AddPosition();
  type(1, 1, "MOVEPTP");
  // A command word as a name is refused, the row gets its frame and one box is shown; the expected
  // text keeps its trailing space.
  EXPECT_FALSE(panel.CheckAndShow(1));
  EXPECT_TRUE(panel.IsMarked(1));
  EXPECT_EQ(boxes(),
            QStringList{"Błąd wprowadzonej pozycji: Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji "});
  type(1, 1, "P-1");
  EXPECT_FALSE(panel.CheckAndShow(1));
  type(1, 1, "CEL");
  type(1, 3, "1,5");  // the wrong separator is a bad coordinate, same box
  EXPECT_FALSE(panel.CheckAndShow(1));
  // Three failed checks give three boxes: "MOVEPTP", "P-1" and "1,5" under the '.' separator.
  EXPECT_EQ(boxes().size(), 3);
  type(1, 3, "1.5");
  EXPECT_TRUE(panel.CheckAndShow(1));
  EXPECT_FALSE(panel.IsMarked(1));
  // A passing check clears the frame and adds no box.
  EXPECT_EQ(boxes().size(), 3);

  // A failed encode shows the first refused row; count and checksum stay.
  type(1, 2, "abc");
  PositionBlock block{};
  const auto result = panel.Encode(block);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.badIndex, 1);
  EXPECT_TRUE(panel.IsMarked(1));
  // The block was zero-initialised, so a count of 0 shows that Encode left it unwritten.
  EXPECT_EQ(PositionBlockCount(block), 0);
  EXPECT_EQ(boxes().size(), 4);
}

TEST_F(PosPanelTest, EnterAndClicksCheckRows) {
  panel.AddPosition();
  panel.AddPosition();
  type(1, 1, "IF");
  // Enter on the grid checks its current row.
  grid().setCurrentCell(1, 2);
  QTest::keyClick(&grid(), Qt::Key_Return);
  EXPECT_TRUE(panel.IsMarked(1));
  EXPECT_EQ(boxes().size(), 1);
  // A click into another row checks the row last clicked (row 0 at first: fine).
  Q_EMIT grid().cellPressed(1, 1);
  EXPECT_EQ(boxes().size(), 1);
  // Leaving row 1 for row 2 checks row 1 again.
  Q_EMIT grid().cellPressed(2, 1);
  EXPECT_EQ(boxes().size(), 2);
  // A click on the name cell of the row last checked does not check it again;
  // another column does.
  Q_EMIT grid().cellPressed(2, 1);
  EXPECT_EQ(boxes().size(), 2);
  type(1, 1, "CEL");
  Q_EMIT grid().cellPressed(2, 3);
  // Row 2 is checked, not row 1, so the box count stays and row 1 keeps its frame until row 1 is
  // itself the last pressed row.
  EXPECT_EQ(boxes().size(), 2);
  Q_EMIT grid().cellPressed(1, 1);
  EXPECT_TRUE(panel.IsMarked(1));
  Q_EMIT grid().cellPressed(2, 1);
  // Pressing away from row 1, now "CEL", checks it and clears its frame.
  EXPECT_FALSE(panel.IsMarked(1));
  EXPECT_EQ(boxes().size(), 2);
}

TEST_F(PosPanelTest, EnterThatEndsAnEditChecksTheRow) {
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  panel.AddPosition();
  grid().setCurrentCell(1, 1);
  grid().editItem(grid().item(1, 1));
  auto* editor = grid().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("ENDIF");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel.table().row(1).name, "ENDIF");
  EXPECT_TRUE(panel.IsMarked(1));
  EXPECT_EQ(boxes().size(), 1);
  // Enter ended the edit and pressed no button of the window.
  EXPECT_EQ(grid().rowCount(), 2);
  EXPECT_EQ(panel.table().size(), 2);
  panel.hide();
}

TEST_F(PosPanelTest, DeleteAsksAndRenumbers) {
  panel.AddPosition();
  panel.AddPosition();
  grid().setCurrentCell(1, 1);
  answers({false});
  panel.ui().Btn_DeletePos->click();
  // A "No" answer keeps all three rows.
  EXPECT_EQ(grid().rowCount(), 3);
  answers({true});
  panel.ui().Btn_DeletePos->click();
  EXPECT_EQ(questions(), (QStringList{"Usuwanie wiersza: Usunąć wybraną pozycję? [Tak/Nie]",
                                      "Usuwanie wiersza: Usunąć wybraną pozycję? [Tak/Nie]"}));
  ASSERT_EQ(grid().rowCount(), 2);
  EXPECT_EQ(rowTexts(0), (QStringList{"0", "POS0", "x", "x", "x", "x"}));
  // Numbers are redone but names are not: the former row 2 keeps "POS3".
  EXPECT_EQ(rowTexts(1), (QStringList{"1", "POS3", "0.0", "0.0", "0.0", "0.0"}));
  EXPECT_EQ(panel.table().row(1).name, "POS3");

  // The last position stays, without a question.
  grid().setCurrentCell(1, 1);
  answers({true});
  panel.DeleteCurrentPosition();
  grid().setCurrentCell(0, 1);
  dialogs.boxes.clear();
  dialogs.captions.clear();
  // Row 0 alone is not deleted. The boxes check below holds only the "no row" message, so this
  // call showed neither a question nor a box.
  panel.DeleteCurrentPosition();
  EXPECT_TRUE(questions().isEmpty());
  EXPECT_EQ(grid().rowCount(), 1);

  // No row chosen.
  grid().setCurrentCell(-1, -1);
  panel.DeleteCurrentPosition();
  EXPECT_EQ(boxes(), QStringList{"Usuwanie wiersza: Nie wybrano wiersza do usunięcia"});
}

TEST_F(PosPanelTest, ClearAsksTwiceAndKeepsPositionZero) {
  type(0, 1, "START");
  for (int i = 0; i < 4; ++i) panel.AddPosition();
  // Yes to the first question and Cancel on the second leaves all five rows.
  answers({true, false});
  panel.ui().Btn_ClearPosTable->click();
  EXPECT_EQ(grid().rowCount(), 5);
  answers({true, true});
  panel.ui().Btn_ClearPosTable->click();
  EXPECT_EQ(questions(), (QStringList{"Uwaga: Usunąć wszystkie pozycje? [Tak/Nie]",
                                      "Potwierdzenie: Operacja usunie wszystkie dodane pozycje [OK/Anuluj]",
                                      "Uwaga: Usunąć wszystkie pozycje? [Tak/Nie]",
                                      "Potwierdzenie: Operacja usunie wszystkie dodane pozycje [OK/Anuluj]"}));
  ASSERT_EQ(grid().rowCount(), 1);
  // Clearing keeps row 0 with its name "START".
  EXPECT_EQ(rowTexts(0), (QStringList{"0", "START", "x", "x", "x", "x"}));
}

TEST_F(PosPanelTest, InsertsTheCurrentPositionIntoTheProgram) {
  panel.AddPosition();
  grid().setCurrentCell(1, 3);
  // Only the current row counts, not its column: "MOVEPTP @" plus that row's name.
  panel.ui().Btn_AddPosToEditor->click();
  EXPECT_THAT(doc.lines, ElementsAre("VABS 10", "MOVEPTP @POS2", "END"));
}

TEST_F(PosPanelTest, SaveAndLoadAreByteExact) {
  type(0, 1, "Góra");
  panel.AddPosition();
  type(1, 2, "12.5");
  type(1, 3, "x");
  type(1, 4, " 3 ");
  const QString chosenPath = path("pos.csv");
  choose(chosenPath);
  panel.ui().Btn_SavePosTable->click();
  // Lines end in CRLF with five ';' fields (name and M1 to M4) and no number. The 'ó' is one byte,
  // and " 3 " and "x" are written exactly as typed.
  const QByteArray expected = QByteArray("G\xF3ra;x;x;x;x\r\nPOS2;12.5;x; 3 ;0.0\r\n");
  EXPECT_EQ(read(chosenPath), expected);
  EXPECT_TRUE(boxes().isEmpty());

  TFPosPanel other;
  other.SetDialogs(&dialogs);
  // `other` shares `dialogs`, so the load picks the file just saved.
  other.ui().Btn_LoadPosTable->click();
  ASSERT_EQ(other.ui().StringGrid_Pos->rowCount(), 2);
  EXPECT_EQ(other.table().rows(), panel.table().rows());
  EXPECT_EQ(other.ui().StringGrid_Pos->item(0, 1)->text(), "Góra");
  // The number column is regenerated, since the file holds no numbers.
  EXPECT_EQ(other.ui().StringGrid_Pos->item(1, 0)->text(), "1");
  EXPECT_EQ(other.ui().StringGrid_Pos->item(1, 4)->text(), " 3 ");
  const QString again = path("again.csv");
  ASSERT_TRUE(other.SaveTo(again));
  EXPECT_EQ(read(again), expected);
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(PosPanelTest, LoadStopsAtALineWithAnEmptyField) {
  const QString p = path("bad.csv");
  // A line ending in LF alone is accepted. The empty second coordinate of C stops loading there,
  // so D is never read.
  write(p, "A;1;2;3;4\nB;5;6;7;8\r\nC;1;;3;4\r\nD;1;2;3;4\r\n");
  EXPECT_FALSE(panel.LoadFrom(p));
  EXPECT_EQ(boxes(), QStringList{"Plik pozycji: Błąd pliku - nie wczytano wszystkich pozycji."});
  // The loaded rows replace all earlier ones, row 0 included.
  ASSERT_EQ(grid().rowCount(), 2);
  EXPECT_EQ(rowTexts(1), (QStringList{"1", "B", "5", "6", "7", "8"}));
  // Loaded rows are not checked until used.
  EXPECT_FALSE(panel.IsMarked(0));
}

TEST_F(PosPanelTest, FileFailuresAreReportedAndChangeNothing) {
  panel.AddPosition();
  EXPECT_FALSE(panel.LoadFrom(path("missing.csv")));
  EXPECT_EQ(grid().rowCount(), 2);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("Plik pozycji: Nie można odczytać pliku"));

  type(1, 1, "A;B");
  const QString p = path("semi.csv");
  // A ';' inside a name is refused at save time, before any file is created.
  EXPECT_FALSE(panel.SaveTo(p));
  EXPECT_FALSE(QFile::exists(p));
  EXPECT_EQ(boxes().size(), 2);

  type(1, 1, "CEL");
  // A path in a missing directory fails with a third box.
  EXPECT_FALSE(panel.SaveTo(path("no/such/dir/x.csv")));
  EXPECT_EQ(boxes().size(), 3);
  // A cancelled file choice does nothing.
  choose(QString());
  panel.SaveFileAsked();
  panel.LoadFileAsked();
  EXPECT_EQ(boxes().size(), 3);
}

// The row check also runs inside the compile a controller's start reply asks
// for: the box about a refused name opens once that handling has returned,
// never in a nested event loop inside it.
TEST(PosPanelBoxes, TheRefusedNameBoxOpensAfterTheCallerHasReturned) {
  // Without the fixture the panel shows real message boxes, so this test sees when one actually
  // opens.
  TFPosPanel panel;
  panel.show();
  panel.ui().StringGrid_Pos->item(0, 1)->setText("IF");
  bool inside = false;
  std::vector<bool> openedInside;
  QTimer poll;
  // A zero-interval timer fires on every pass of an event loop. If Encode ran a nested loop for
  // its box, this would fire with `inside` still true; each visible box is recorded and closed.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        openedInside.push_back(inside);
        box->done(QMessageBox::Ok);
      }
  });
  poll.start(0);
  PositionBlock block{};
  inside = true;
  const PositionEncodeResult result = panel.Encode(block);
  inside = false;
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(panel.IsMarked(0));
  // Up to 50 passes for the deferred box to appear; exactly one box, opened after Encode returned,
  // is expected.
  for (int i = 0; i < 50 && openedInside.empty(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(openedInside, std::vector<bool>{false});
}

}  // namespace
}  // namespace ktr
