// The program editor window driven as a user drives it: typing, compiling,
// walking the errors, saving and reopening, the questions before text is
// dropped, search and replace, the as-you-type check on virtual time, the
// hints panel and the console, and voz_config.ini.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <deque>
#include <functional>

#include "compiler/compile_run.h"
#include "support/scripted_dialogs.h"
#include "util/fake_clock.h"
#include "util/language.h"
#include "util/ui/qt_dialogs.h"
#include "workbench/program_file.h"
#include "workbench/ui/editor_find_bar.h"
#include "workbench/ui/editor_search.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/tf_rer_evir.h"

namespace ktr {
namespace {

// Reads a whole file as raw bytes so the tests can compare file contents byte for byte. A file
// that cannot be opened gives an empty array, so a missing file matches only empty content.
QByteArray FileBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh window, a temporary directory for its files, a fake clock that drives the
// window's timers, and scripted dialogs that record each box shown and hand out queued answers and
// paths. The callbacks given to the window only record what they receive, so tests check saves,
// loads and checksums through the vectors below.
class EditorWindowTest : public ::testing::Test {
 protected:
  // Polish is set before the window is built because most expected texts below are Polish captions
  // and messages. Strict mode is switched on before any dialog can be asked.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    dialogs_.strict = true;
    SetCurrentLanguage(Language::Polish);
    window_ = makeWindow();
  }
  // The window is reset here, before the clock and the dialogs it holds pointers to are destroyed
  // with the fixture.
  void TearDown() override { window_.reset(); }

  // Builds a window wired to this fixture. Tests call it again to simulate a later start that
  // reads the same voz_config.ini from the temporary directory.
  std::unique_ptr<TFRerEvir> makeWindow() {
    RerEvirContext c;
    // The window's timers run on the fake clock, so nothing fires until a test calls
    // clock_.advance. This makes the 300 ms pause of the as-you-type check and the panel slide
    // exact.
    c.timers = &clock_;
    c.workbenchConfigPath = file("voz_config.ini");
    // The flag is read on each query, so a test can flip connected_ and see the link field change
    // on a later tick.
    c.linkConnected = [this] { return connected_; };
    // The callback writes a small file as well as recording the path, so the settings file a
    // compile asks for really exists on disk afterwards.
    c.saveSettings = [this](const std::string& path) {
      savedSettings_.push_back(path);
      QFile f(QString::fromStdString(path));
      if (f.open(QIODevice::WriteOnly)) f.write("[Axis0]\n");
    };
    c.loadSettings = [this](const std::string& path) { loadedSettings_.push_back(path); };
    // Receives the checksum of a compile. The first test expects nothing here after a failed
    // compile and exactly one value after a clean one.
    c.programChecksum = [this](std::uint16_t sum) { checksums_.push_back(sum); };
    auto w = std::make_unique<TFRerEvir>(std::move(c));
    // Dialogs are set after construction. A test that installs its own must put dialogs_ back
    // before that object goes out of scope.
    w->SetDialogs(&dialogs_);
    return w;
  }

  // Builds the absolute path of a name inside the temporary directory, which is removed together
  // with its files when the fixture ends.
  std::string file(const char* name) const { return QDir(dir_.path()).filePath(name).toStdString(); }
  // Finds a window descendant by object name and gives nullptr if there is none. Tests check with
  // ASSERT_NE where a missing widget would otherwise be dereferenced.
  template <class T>
  T* child(const char* name) {
    return window_->findChild<T*>(QString::fromLatin1(name));
  }
  // Processing pending events lets layout, focus and any first-show work, such as reopening the
  // last program, finish before the test goes on.
  void show() {
    window_->show();
    QCoreApplication::processEvents();
  }
  // Types text at the end of the editor as keystrokes.
  void typeAtEnd(const QString& text) {
    // The caret goes to the end of the last line first, so text is always appended. Each newline
    // becomes a Return key press, so the editor's own line-break handling runs. Example: "\nEND"
    // gives Return, then the keys E, N, D.
    QsciScintilla& ed = window_->editor();
    ed.setFocus();
    const int last = ed.lines() - 1;
    ed.setCursorPosition(last, ed.text(last).size());
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) QTest::keyClick(&ed, Qt::Key_Return);
      QTest::keyClicks(&ed, parts[i]);
    }
  }
  // Replaces the whole text in one call through the document rather than by keystrokes, so key
  // handling and completion are not involved.
  void setText(const std::vector<std::string>& lines) { window_->document().SetAllLines(lines); }
  // The console's error lines with their backgrounds.
  std::vector<std::pair<std::string, std::optional<Rgb>>> consoleErrors() const {
    // Keeps only entries that begin with "Linia " and contain "BŁĄD", which leaves out warnings,
    // the header and the summary. rfind with position 0 works as a prefix test.
    std::vector<std::pair<std::string, std::optional<Rgb>>> e;
    for (const auto& c : window_->ConsoleEntries())
      if (c.text.rfind("Linia ", 0) == 0 && c.text.find("BŁĄD") != std::string::npos)
        e.emplace_back(c.text, c.background);
    return e;
  }
  // Gives every console line in order, so the header, warnings and summary can be checked by
  // index.
  std::vector<std::string> consoleTexts() const {
    std::vector<std::string> t;
    for (const auto& e : window_->ConsoleEntries()) t.push_back(e.text);
    return t;
  }

  QTemporaryDir dir_;
  FakeClock clock_;
  ScriptedDialogs dialogs_;
  bool connected_ = false;
  // Paths passed to saveSettings and loadSettings, in call order.
  std::vector<std::string> savedSettings_, loadedSettings_;
  std::vector<std::uint16_t> checksums_;
  // Declared last, so on destruction it goes before the clock and dialogs it points to.
  std::unique_ptr<TFRerEvir> window_;
};

TEST_F(EditorWindowTest, TypeCompileWithErrorsWalkFixCompileSaveReopen) {
  show();
  // Starts from a new program so the text set below is all there is.
  window_->session().New();
  setText({"// test", "SET X = 1", "SET Y = BRAK", "IF X = 1", "  SET X = ZLE", "ENDIF", "SET Z = NIC"});
  typeAtEnd("\nEND");
  EXPECT_TRUE(window_->Modified());

  // Never saved: the save dialog comes and is cancelled; the compile goes on without files.
  dialogs_.savePaths.push_back(std::nullopt);
  // The path is queued before Compile because the scripted dialog hands out answers in order.
  // std::nullopt counts as a cancelled dialog.
  EditorCompileResult out = window_->Compile();
  EXPECT_FALSE(out.ok);
  // Only the save dialog appears: the failed compile shows no message box and puts its errors in
  // the console.
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"savedialog"});
  auto lines = consoleTexts();
  ASSERT_GE(lines.size(), 6u);
  // The console output starts with a rule of 52 dashes, followed by the line beginning
  // "Kompilacja: ".
  EXPECT_EQ(lines[0], std::string(52, '-'));
  EXPECT_EQ(lines[1].rfind("Kompilacja: ", 0), 0u);
  EXPECT_EQ(lines[2], "Linia 2 : UWAGA Ustawiono zmienną : \"X\"");
  const Rgb errorBackground{0xFF, 0x6F, 0x6F};
  EXPECT_EQ(consoleErrors(), (std::vector<std::pair<std::string, std::optional<Rgb>>>{
                                 {"Linia 3 : BŁĄD 17 Nierozpoznana zmienna", errorBackground},
                                 {"Linia 5 : BŁĄD 17 Nierozpoznana zmienna", errorBackground},
                                 {"Linia 7 : BŁĄD 17 Nierozpoznana zmienna", errorBackground}}));
  EXPECT_EQ(lines.back().rfind("Kompilacja zakończona BŁĘDEM", 0), 0u);
  // The closing summary line has its own background, different from the error lines.
  EXPECT_EQ(window_->ConsoleEntries().back().background, (Rgb{253, 124, 102}));
  EXPECT_EQ(window_->MarkedLines(), (std::vector<int>{2, 4, 6}));
  // A failed compile produces no checksum callback.
  EXPECT_TRUE(checksums_.empty());

  // From the end of the text "->" comes round to the first mark and walks
  // them in order; "<-" goes back.
  auto* next = child<QPushButton>("Btn_NextError");
  auto* prev = child<QPushButton>("Btn_PrevError");
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 2);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 4);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 6);
  QTest::mouseClick(prev, Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 4);
  QTest::mouseClick(prev, Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 2);

  // A click on a marked line takes its mark away.
  window_->RemoveMarksOnLine(window_->CaretLine());
  EXPECT_EQ(window_->MarkedLines(), (std::vector<int>{4, 6}));

  // Fix the errors, save under a name, compile clean.
  window_->document().ReplaceLine(2, "SET Y = X");
  window_->document().ReplaceLine(4, "  SET X = 2");
  window_->document().ReplaceLine(6, "SET Z = Y");
  const std::string prg = file("robot.prg");
  // This time the save dialog answers with a path, so the compile writes the program and its
  // companion files next to it.
  dialogs_.savePaths.push_back(prg);
  out = window_->Compile();
  EXPECT_TRUE(out.ok);
  EXPECT_TRUE(window_->CompiledOk());
  lines = consoleTexts();
  // The console was cleared first ("Wyczyść przed kompilacją" is ticked).
  EXPECT_EQ(lines[0], std::string(52, '-'));
  // Worked count: seven commands (SET X, SET Y, IF, SET X, ENDIF, SET Z, END; the comment line is
  // not counted), three variables X, Y and Z, and no labels. 2000 and 128 are the default limits.
  EXPECT_EQ(lines[lines.size() - 2], "Rozmiar programu: komendy 7/2000, zmienne 3/128, etykiety 0/128");
  EXPECT_EQ(lines.back(), "Kompilacja zakończona SUKCESEM");
  EXPECT_EQ(window_->ConsoleEntries().back().background, (Rgb{165, 255, 0}));
  // No marks remain after this clean compile.
  EXPECT_TRUE(window_->MarkedLines().empty());
  ASSERT_EQ(checksums_.size(), 1u);
  // The callback receives the same checksum that the result reports.
  EXPECT_EQ(checksums_[0], out.checksum);
  EXPECT_TRUE(IsExistingFile(prg));
  // Besides robot.prg, the compile leaves robot.voz, and the settings callback receives robot.cfg:
  // each companion file takes the program's base name.
  EXPECT_TRUE(IsExistingFile(file("robot.voz")));
  EXPECT_EQ(savedSettings_, std::vector<std::string>{file("robot.cfg")});
  // Once saved, the caption names the program by its base name without the extension.
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("REREvir  Program: robot"));
  EXPECT_FALSE(window_->Modified());

  // Typing clears the compiled flag.
  typeAtEnd(" ");
  EXPECT_FALSE(window_->CompiledOk());
  EXPECT_TRUE(window_->Modified());
}

TEST_F(EditorWindowTest, SavedFileIsWindows1250WithCrLfAndReopensByteIdentical) {
  show();
  // Code-page bytes with CR LF line ends, an empty line, and no line end after the last line. All
  // of this must come back unchanged after a save.
  const QByteArray original = "// Data: 1-2-2024\r\n// Podpowied\x9F: \xB9\xE6\xEA\xB3\r\nSET X = 1\r\n\r\nEND";
  const std::string prg = file("a.prg");
  {
    QFile f(QString::fromStdString(prg));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
  }
  ASSERT_TRUE(window_->OpenProgram(prg));
  // Opening decodes the code-page bytes into the UTF-8 text the document holds.
  EXPECT_EQ(window_->document().Line(1), "// Podpowiedź: ąćęł");
  // Opening records exactly one box, a warning. No settings file was written next to a.prg in this
  // test.
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"warn:Nie znaleziono pliku konfiguracji sterownika"});
  ASSERT_TRUE(window_->session().SaveToPath(file("b.prg")));
  // Saving to another path writes the same bytes: CR LF between lines and no line end added after
  // END.
  EXPECT_EQ(FileBytes(file("b.prg")), original);
  // Typed Polish letters reach the file in the code page.
  window_->document().ReplaceLine(2, "SET X = 1 // żółć");
  // Save without a path writes to b.prg, the last path used, as the next check on b.prg shows.
  ASSERT_TRUE(window_->session().Save());
  EXPECT_TRUE(FileBytes(file("b.prg")).contains("// \xBF\xF3\xB3\xE6\r\n"));
}

// A program saved as UTF-16 by another editor: refused with a message that
// names it, and no later save or compile writes anything over it.
TEST_F(EditorWindowTest, AFileThatIsNotSingleByteTextIsRefusedAndNeverSavedOver) {
  show();
  const std::string good = file("a.prg");
  // The tests assert false for WriteProgramFile as the result they expect when the file has been
  // written.
  ASSERT_FALSE(WriteProgramFile(good, {"SET X = 1", "END"}));
  ASSERT_TRUE(window_->OpenProgram(good));
  const std::string wide = file("wide.prg");
  // The length of 30 is given explicitly because the literal holds zero bytes, which would
  // otherwise end the array at the first one.
  const QByteArray utf16("\xFF\xFES\0E\0T\0 \0Y\0 \0=\0 \0\x32\0\r\0\n\0E\0N\0D\0", 30);
  {
    QFile f(QString::fromStdString(wide));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(utf16);
  }
  dialogs_.boxes.clear();
  dialogs_.openPaths.push_back(wide);
  // The click takes the queued open path.
  QTest::mouseClick(child<QPushButton>("Btn_ProgramOpen"), Qt::LeftButton);
  // The click records two boxes, and the refusal that names the file is the second.
  ASSERT_EQ(dialogs_.boxes.size(), 2u);
  EXPECT_EQ(dialogs_.boxes[1].rfind("error:Plik " + wide + " nie jest tekstem programu", 0), 0u) << dialogs_.boxes[1];
  // After the refusal the window keeps the program and text it already had.
  EXPECT_EQ(window_->ProgramPath(), good);
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");

  // Compile writes only the open program, so wide.prg keeps its 30 bytes.
  EXPECT_TRUE(window_->Compile().ok);
  EXPECT_EQ(FileBytes(wide), utf16);
  // The open program is rewritten as CR LF-separated lines with no line end after the last line.
  EXPECT_EQ(FileBytes(good), QByteArray("SET X = 1\r\nEND"));

  // The same file as the program the window reopens on its first showing.
  IniFile(file("voz_config.ini")).writeString("Options", "LastProgramPath", wide);
  window_ = makeWindow();
  dialogs_.boxes.clear();
  show();
  // One more round of events lets any work deferred from the first showing run before the boxes
  // are counted.
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].rfind("error:Plik " + wide, 0), 0u);
  // The refused file does not become the program, so the path stays empty. The compile below must
  // then ask for a save path, and the cancelled dialog leaves wide.prg untouched.
  EXPECT_EQ(window_->ProgramPath(), "");
  dialogs_.savePaths.push_back(std::nullopt);
  window_->Compile();
  EXPECT_EQ(FileBytes(wide), utf16);
}

TEST_F(EditorWindowTest, NewForgetsThePathAndCtrlSAsks) {
  show();
  const std::string prg = file("a.prg");
  ASSERT_FALSE(WriteProgramFile(prg, {"SET X = 1"}));
  ASSERT_TRUE(window_->OpenProgram(prg));
  QTest::mouseClick(child<QPushButton>("Btn_Save"), Qt::LeftButton);  // nothing changed, saved in place
  dialogs_.boxes.clear();
  // The action is triggered directly. Nothing was changed, so no save question comes first.
  window_->findChild<QAction*>(QStringLiteral("actNewProgram"))->trigger();
  // New fills the document with 34 lines instead of leaving it empty.
  EXPECT_EQ(window_->document().LineCount(), 34);
  EXPECT_EQ(window_->ProgramPath(), "");
  EXPECT_TRUE(window_->windowTitle().startsWith(QStringLiteral("Tworzenie programów ruchu (REREvir) ver.:3.27")));
  // With the path forgotten, Save must show the save dialog instead of writing a.prg, whose bytes
  // stay as written.
  window_->findChild<QAction*>(QStringLiteral("actSaveProgram"))->trigger();
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"savedialog"});
  EXPECT_EQ(FileBytes(prg), QByteArray("SET X = 1"));
}

// The question with answers named for what they do is a real box over the
// editor: its two named buttons and Cancel, each giving its own answer, the
// first as the default.
TEST_F(EditorWindowTest, NamedAnswersQuestionIsARealBoxOverTheEditor) {
  show();
  // Real Qt dialogs with no parent: the box has to find its parent itself, and the check below
  // expects that parent to be the active window.
  QtDialogs real(nullptr);
  struct Press {
    const char* button;  // nullptr: Escape
    DialogAnswer answer;
  };
  for (const Press& press : {Press{"Wyślij i uruchom", DialogAnswer::Yes}, Press{"Uruchom mimo to", DialogAnswer::No},
                             Press{nullptr, DialogAnswer::Cancel}}) {
    SCOPED_TRACE(press.button ? press.button : "Escape");
    // The window is made active before each question because the parent check depends on the
    // active window.
    QApplication::setActiveWindow(window_.get());
    QStringList texts;
    QString defaultText;
    QWidget* parent = nullptr;
    // AskChoice blocks in the box's own event loop, so the press is scheduled with a zero timer
    // before the call. The timer runs once the modal box is up.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      parent = box->parentWidget();
      // The captions and the default button are read before any press, while the box still exists.
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      if (box->defaultButton()) defaultText = box->defaultButton()->text();
      if (!press.button) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromUtf8(press.button)) return b->click();
      QTest::keyClick(box, Qt::Key_Escape);  // no such button: the box must not stay up
    });
    EXPECT_EQ(real.AskChoice(DialogIcon::Question, "Wysłać?", "Uruchomienie programu.", "Wyślij i uruchom",
                             "Uruchom mimo to"),
              press.answer);
    EXPECT_EQ(parent, window_.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("Wyślij i uruchom")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Uruchom mimo to")));
    // Exactly three buttons: the two named ones and Cancel.
    EXPECT_EQ(texts.size(), 3);
    EXPECT_EQ(defaultText, QStringLiteral("Wyślij i uruchom"));
  }
}

// The save question is a real box with Yes, No and Cancel; Cancel (as
// Escape) stops New and keeps the typed text.
TEST_F(EditorWindowTest, SaveQuestionIsARealBoxWhoseCancelKeepsTheText) {
  // The dialogs are parented to the window. dialogs_ is put back at the end because real is
  // destroyed when the test returns, while the window lives on until TearDown.
  QtDialogs real(window_.get());
  window_->SetDialogs(&real);
  show();
  typeAtEnd("\nSET X = 1");
  const std::vector<std::string> before = window_->document().AllLines();
  QString seen;
  QMessageBox::StandardButtons buttons;
  // Scheduled before New, which blocks in the modal question. Escape on a Yes/No/Cancel box gives
  // Cancel.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = box->text();
    buttons = box->standardButtons();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // New returns false when it is stopped, and both the text and the modified flag stay.
  EXPECT_FALSE(window_->session().New());
  EXPECT_EQ(seen, QStringLiteral("Wkryto zmiany w aktualnym programie, zapisać?"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(window_->document().AllLines(), before);
  EXPECT_TRUE(window_->Modified());
  window_->SetDialogs(&dialogs_);
}

TEST_F(EditorWindowTest, OpenAsksBeforeDroppingTypedText) {
  show();
  const std::string prg = file("a.prg");
  ASSERT_FALSE(WriteProgramFile(prg, {"A"}));
  typeAtEnd("SET X = 1");
  dialogs_.Answer(true);                       // save?
  dialogs_.savePaths.push_back(std::nullopt);  // ... cancelled
  // The click asks the save question first and then shows the save dialog. That dialog is
  // cancelled, so the open never starts and no open path is needed.
  QTest::mouseClick(child<QPushButton>("Btn_ProgramOpen"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.boxes,
            (std::vector<std::string>{"ask:Wkryto zmiany w aktualnym programie, zapisać?", "savedialog"}));
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");
  dialogs_.boxes.clear();
  // Answering no drops the typed text without saving, and the open then takes the queued path.
  dialogs_.Answer(false);
  dialogs_.openPaths.push_back(prg);
  QTest::mouseClick(child<QPushButton>("Btn_ProgramOpen"), Qt::LeftButton);
  EXPECT_EQ(window_->document().Line(0), "A");
  EXPECT_FALSE(window_->Modified());
}

TEST_F(EditorWindowTest, CancelledSaveOnCloseKeepsTheWindowAndShowingKeepsTheText) {
  show();
  typeAtEnd("SET X = 1");
  dialogs_.Answer(true);
  dialogs_.savePaths.push_back(std::nullopt);
  // Closing goes through the same save question, and a cancelled save dialog stops the close.
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");
  // "No" closes; showing again keeps the unsaved text and its flag.
  dialogs_.Answer(false);
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  // Close only hides the window, so showing it again finds the same document.
  show();
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");
  EXPECT_TRUE(window_->Modified());
}

TEST_F(EditorWindowTest, CloseWritesVozConfigAndTheNextWindowReadsIt) {
  show();
  const std::string prg = file("a.prg");
  ASSERT_FALSE(WriteProgramFile(prg, {"SET X = 1", "END"}));
  ASSERT_TRUE(window_->OpenProgram(prg));
  // The console is collapsed before closing, so the height saved is the collapsed one, 50.
  QTest::mouseClick(child<QPushButton>("Btn_ConsoleHide"), Qt::LeftButton);
  EXPECT_EQ(child<QPushButton>("Btn_ConsoleHide")->text(), QStringLiteral("Pokaż"));
  window_->close();
  IniFile ini(file("voz_config.ini"));
  EXPECT_EQ(ini.readInt("Options", "ConsoleHeight", 0), 50);
  EXPECT_EQ(ini.readString("Options", "LastProgramPath", ""), prg);
  EXPECT_TRUE(ini.hasKey("Options", "WindowWidth"));
  EXPECT_TRUE(ini.hasKey("Options", "WindowHeight"));
  // The window was not maximized, so 0 is written. The default of -1 would show the key is
  // missing.
  EXPECT_EQ(ini.readInt("Options", "WindowMaximize", -1), 0);

  // The next start opens the last program when first shown.
  window_ = makeWindow();
  show();
  // The last program is reopened on the first showing, after that showing's events have run.
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->ProgramPath(), prg);
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");
  EXPECT_EQ(window_->consolePanel().height(), 50);
  // Two toggles from the collapsed start give 160, not the 50 read from the file.
  window_->ToggleConsole();
  window_->ToggleConsole();
  EXPECT_EQ(window_->consolePanel().height(), 160);
}

TEST_F(EditorWindowTest, SearchReplaceAndRepeat) {
  show();
  setText({"SET POS = 1", "SET X = pos", "SET Y = POS"});
  window_->MoveCaretToLine(0);
  // Search starts from the caret, so the caret is put at the very start.
  window_->editor().setCursorPosition(0, 0);
  EXPECT_TRUE(window_->Find(FindRequest{"pos", {}}));
  EXPECT_EQ(window_->editor().selectedText(), QStringLiteral("POS"));
  window_->RepeatSearch();  // F3
  int l1, c1, l2, c2;
  window_->editor().getSelection(&l1, &c1, &l2, &c2);
  EXPECT_EQ(l1, 1);
  EXPECT_EQ(c1, 8);
  window_->RepeatSearch();
  window_->RepeatSearch();  // past the last one
  EXPECT_EQ(dialogs_.boxes.back(), "info:Szukany tekst ''pos'' nie został znaleziony");

  dialogs_.boxes.clear();
  window_->editor().setCursorPosition(0, 0);
  // Replace-all from the start, case-blind: one match on each line, 3 in all, reported in a single
  // info box.
  EXPECT_EQ(window_->Replace(ReplaceRequest{"pos", "P", {}, true}), 3);
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"info:Ok. Ilość zamian: 3"});
  EXPECT_EQ(window_->SourceLines(), (std::vector<std::string>{"SET P = 1", "SET X = P", "SET Y = P"}));
  EXPECT_TRUE(window_->Modified());
  // One undo step takes the whole replace back.
  window_->editor().undo();
  EXPECT_EQ(window_->document().Line(2), "SET Y = POS");

  // Replace one at a time, then F3 replaces the next.
  window_->editor().setCursorPosition(0, 0);
  EXPECT_EQ(window_->Replace(ReplaceRequest{"POS", "Q", {true, false}, false}), 0);  // selects the first
  EXPECT_EQ(window_->Replace(ReplaceRequest{"POS", "Q", {true, false}, false}), 1);
  window_->RepeatSearch();
  EXPECT_EQ(window_->SourceLines(), (std::vector<std::string>{"SET Q = 1", "SET X = pos", "SET Y = Q"}));
  // Replace-all limited to a selection the user chose.
  window_->editor().setSelection(1, 0, 1, 11);
  EXPECT_EQ(window_->Replace(ReplaceRequest{"pos", "R", {}, true, true}), 1);
  EXPECT_EQ(window_->SourceLines()[1], "SET X = R");
}

// "Zamień wszystko" with the caret in the middle of the program and the
// word just found selected: every match is replaced, above the caret too,
// unless the user ticks "only in the selection". Through the real dialog.
TEST_F(EditorWindowTest, ReplaceAllReachesTheWholeProgramUnlessTheSelectionIsChosen) {
  show();
  struct Case {
    bool selectionOnly;
    std::vector<std::string> expected;
    int count;
  } cases[] = {
      {false, {"SET Q = 1", "SET Q = Q + 1", "SET Q = 2", "SET Q = 3"}, 5},
      {true, {"SET P = 1", "SET Q = P + 1", "SET P = 2", "SET P = 3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectionOnly ? "selection only" : "whole program");
    setText({"SET P = 1", "SET P = P + 1", "SET P = 2", "SET P = 3"});
    dialogs_.boxes.clear();
    // The caret on line 2, the first P there selected (as a search leaves it).
    window_->editor().setSelection(1, 4, 1, 5);
    bool seen = false;
    // The replace dialog is modal. The zero timer fills it and clicks "Zamień wszystko" once it is
    // up.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      seen = true;
      dlg->findChild<QLineEdit*>("Edit_FindText")->setText("P");
      dlg->findChild<QLineEdit*>("Edit_ReplaceText")->setText("Q");
      // The second checkbox in the dialog's child order is ticked, so the test depends on that
      // order rather than on a name.
      auto* whole = dlg->findChildren<QCheckBox*>().at(1);
      whole->setChecked(true);
      auto* scope = dlg->findChild<QCheckBox*>("Cb_SelectionOnly");
      ASSERT_NE(scope, nullptr);
      EXPECT_TRUE(scope->isEnabled());
      EXPECT_FALSE(scope->isChecked());  // never chosen for the user
      scope->setChecked(c.selectionOnly);
      for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == "Zamień wszystko") b->click();
    });
    // Triggering the action opens the dialog and returns only after the dialog closes.
    window_->findChild<QAction*>("actReplace")->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(window_->SourceLines(), c.expected);
    EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"info:Ok. Ilość zamian: " + std::to_string(c.count)});
  }
  // Without a selection the choice cannot be made.
  window_->editor().setCursorPosition(2, 0);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("Cb_SelectionOnly")->isEnabled());
    dlg->reject();
  });
  window_->findChild<QAction*>("actReplace")->trigger();
  EXPECT_TRUE(seen);
}

// Ctrl+F opens the find bar with the word at the caret: every match is
// marked in the text, the bar counts them ("2 z 3"), Enter and Shift+Enter
// go round them, typing narrows the search, Escape closes the bar and takes
// the marks away.
TEST_F(EditorWindowTest, FindBarMarksAndCountsEveryMatchAndGoesRoundThem) {
  show();
  QApplication::setActiveWindow(window_.get());
  setText({"SET POS = 1", "SET X = pos", "// POSITION", "SET Y = POS"});
  QsciScintilla& ed = window_->editor();
  ed.setFocus();
  // Column 9 lies inside "pos" (columns 8 to 10), so the bar is filled with that word.
  ed.setCursorPosition(1, 9);  // inside "pos" on line 2
  QTest::keyClick(&ed, Qt::Key_F, Qt::ControlModifier);
  EditorFindBar* bar = window_->FindBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  auto* field = bar->findChild<QLineEdit*>("Edit_FindBarText");
  EXPECT_EQ(field->text(), "pos");
  EXPECT_TRUE(field->hasFocus());
  // The runs of text the find marks cover.
  auto marked = [&] {
    int runs = 0;
    bool before = false;
    for (long p = 0; p < ed.SendScintilla(QsciScintilla::SCI_GETLENGTH); ++p) {
      const bool on = ed.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 9UL, p) != 0;
      if (on && !before) ++runs;
      before = on;
    }
    return runs;
  };
  auto selected = [&] {
    int l1, c1, l2, c2;
    ed.getSelection(&l1, &c1, &l2, &c2);
    return std::make_pair(l1, c1);
  };
  // Four matches, case-blind: POS, pos, POS(ITION), POS; each run marked.
  EXPECT_EQ(marked(), 4);
  // The caret's match is the second of four, so the bar starts at "2 z 4" with (1, 8) selected.
  EXPECT_EQ(bar->CountText(), "2 z 4");
  EXPECT_EQ(selected(), std::make_pair(1, 8));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(selected(), std::make_pair(2, 3));
  EXPECT_EQ(bar->CountText(), "3 z 4");
  // This Return goes to the fourth match, at (3, 8), and the next one wraps.
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Return);  // round to the first
  EXPECT_EQ(selected(), std::make_pair(0, 4));
  EXPECT_EQ(bar->CountText(), "1 z 4");
  QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);  // back round to the last
  EXPECT_EQ(selected(), std::make_pair(3, 8));
  EXPECT_EQ(bar->CountText(), "4 z 4");

  // Narrowed as the user types; nothing found tints the field.
  field->end(false);
  // "posi" matches only inside "// POSITION" at (2, 3), so the count is 1 of 1.
  QTest::keyClicks(field, "i");
  EXPECT_EQ(bar->CountText(), "1 z 1");
  EXPECT_EQ(selected(), std::make_pair(2, 3));
  // "posix" matches nothing, so the marks go away and the field gets a style sheet.
  QTest::keyClicks(field, "x");
  EXPECT_EQ(bar->CountText(), "Brak wyników");
  EXPECT_EQ(marked(), 0);
  EXPECT_FALSE(field->styleSheet().isEmpty());
  field->setText("POS");
  // With case matching on, lowercase "pos" drops out and three matches remain.
  bar->findChild<QCheckBox*>("Cb_FindCase")->setChecked(true);
  EXPECT_EQ(window_->search().MarkedCount(), 3);
  // An edit of the text is counted at once.
  window_->document().ReplaceLine(1, "SET X = POS + POS");
  EXPECT_EQ(window_->search().MarkedCount(), 5);

  // Escape in the field closes the bar, clears its marks and gives focus back to the editor.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(marked(), 0);
  EXPECT_TRUE(ed.hasFocus());
  // Escape in the text closes it as well.
  QTest::keyClick(&ed, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(bar->isVisible());
  ed.setFocus();
  QTest::keyClick(&ed, Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(EditorWindowTest, RepeatBeforeAnySearchBeeps) {
  show();
  // Nothing has been searched yet, so repeat only beeps and shows no box.
  window_->RepeatSearch();
  EXPECT_EQ(dialogs_.beeps, 1);
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(EditorWindowTest, DiagnosticsFollowTypingAfterAPauseWithoutFilesOrConsole) {
  show();
  const std::string prg = file("d.prg");
  ASSERT_FALSE(WriteProgramFile(prg, {"SET X = 1", "END"}));
  ASSERT_TRUE(window_->OpenProgram(prg));
  // 400 ms without typing after the open produce no diagnostics, because the check waits for an
  // edit.
  clock_.advance(400);
  EXPECT_TRUE(window_->Diagnostics().empty());
  window_->editor().setCursorPosition(0, 9);
  QTest::keyClicks(&window_->editor(), " + BRAK");
  EXPECT_TRUE(window_->DiagnosticsPending());
  // 299 ms is one short of the pause.
  clock_.advance(299);
  EXPECT_TRUE(window_->Diagnostics().empty());
  // Typing again restarts the pause.
  QTest::keyClicks(&window_->editor(), "X");
  // The pause counts from the last keystroke: 299 ms after "X" nothing has run, and 1 ms more
  // reaches 300, so the check runs.
  clock_.advance(299);
  EXPECT_TRUE(window_->Diagnostics().empty());
  clock_.advance(1);
  ASSERT_EQ(window_->Diagnostics().size(), 1u);
  // Diagnostics use zero-based lines, while the message text says "Linia 1".
  EXPECT_EQ(window_->Diagnostics()[0].line, 0);
  EXPECT_EQ(window_->DiagnosticAt(0), "Linia 1 : BŁĄD 17 Nierozpoznana zmienna");
  EXPECT_EQ(window_->DiagnosticAt(1), "");
  const long pos = window_->editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 0L);
  EXPECT_NE(window_->editor().SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8UL, pos + 4), 0);
  const long pos1 = window_->editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1L);
  EXPECT_EQ(window_->editor().SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8UL, pos1), 0);
  // The as-you-type check leaves no console lines, no error marks and no .voz file, and the
  // program file keeps its bytes.
  EXPECT_TRUE(window_->ConsoleEntries().empty());
  EXPECT_TRUE(window_->MarkedLines().empty());
  EXPECT_FALSE(IsExistingFile(file("d.voz")));
  EXPECT_EQ(FileBytes(prg), QByteArray("SET X = 1\r\nEND"));

  // Fixing the line clears the mark after the next pause.
  window_->document().ReplaceLine(0, "SET X = 1");
  // An edit through ReplaceLine also starts the pause, and after 300 ms the list and the mark are
  // gone.
  clock_.advance(300);
  EXPECT_TRUE(window_->Diagnostics().empty());
  EXPECT_EQ(window_->editor().SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8UL, pos + 4), 0);
}

TEST_F(EditorWindowTest, CompletionOffersVocabularyAndProgramNames) {
  show();
  setText({"SET LICZNIK = 1", ""});
  // Diagnostics run first so the program's own names, such as LICZNIK, join the completion list.
  window_->RunDiagnostics();
  window_->editor().setCursorPosition(1, 0);
  QTest::keyClicks(&window_->editor(), "LIC");
  const auto words = window_->CompletionAtCaret();
  EXPECT_NE(std::find(words.begin(), words.end(), "LICZNIK"), words.end());
  EXPECT_TRUE(window_->editor().SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  // The list is closed before the second part so its state does not carry over.
  window_->editor().SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  window_->document().ReplaceLine(1, "");
  window_->editor().setCursorPosition(1, 0);
  // "DELAY " with its space brings up a call tip rather than a list.
  QTest::keyClicks(&window_->editor(), "DELAY ");
  EXPECT_TRUE(window_->editor().SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE));
}

// Typed by hand, as a user types: a line whose last word the completion
// list holds as it stands, Return, and the next line.
TEST_F(EditorWindowTest, ReturnAfterAWordTheListHoldsExactlyStartsANewLine) {
  show();
  struct Case {
    const char* what;
    const char* typed;
  } cases[] = {
      {"named constant", "SET OUT1 = ON"},   {"keyword", "ENDIF"},    {"register", "SET X = VACT"},
      {"known variable", "SET X = LICZNIK"}, {"label", "JUMP PETLA"},
  };
  for (const Case& c : cases) {
    setText({"SET LICZNIK = 1", "PETLA:", "SET X = 0", ""});
    window_->RunDiagnostics();
    QsciScintilla& ed = window_->editor();
    ed.setFocus();
    ed.setCursorPosition(3, 0);
    QTest::keyClicks(&ed, QString::fromLatin1(c.typed));
    // Without an open list this case would not exercise how Return is handled.
    ASSERT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE)) << c.what << ": no list to test against";
    QTest::keyClick(&ed, Qt::Key_Return);
    QTest::keyClicks(&ed, QStringLiteral("SET A = 0"));
    EXPECT_EQ(window_->document().Line(3), c.typed) << c.what;
    EXPECT_EQ(window_->document().Line(4), "SET A = 0") << c.what;
    EXPECT_EQ(window_->document().LineCount(), 5) << c.what;
  }
}

TEST_F(EditorWindowTest, TabAndADoubleClickStillTakeTheEntry) {
  show();
  setText({"SET LICZNIK = 1", ""});
  window_->RunDiagnostics();
  QsciScintilla& ed = window_->editor();
  ed.setFocus();
  ed.setCursorPosition(1, 0);
  QTest::keyClicks(&ed, QStringLiteral("SET X = LICZ"));
  ASSERT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  // Tab takes the list entry and completes LICZ to LICZNIK.
  QTest::keyClick(&ed, Qt::Key_Tab);
  EXPECT_EQ(window_->document().Line(1), "SET X = LICZNIK");

  // A prefix, not yet a word of the list: Return takes the entry as before.
  window_->document().ReplaceLine(1, "");
  ed.setCursorPosition(1, 0);
  QTest::keyClicks(&ed, QStringLiteral("SET X = LICZ"));
  ASSERT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  QTest::keyClick(&ed, Qt::Key_Return);
  EXPECT_EQ(window_->document().Line(1), "SET X = LICZNIK");
  EXPECT_EQ(window_->document().LineCount(), 2);

  window_->document().ReplaceLine(1, "");
  ed.setCursorPosition(1, 0);
  QTest::keyClicks(&ed, QStringLiteral("SET X = LICZ"));
  ASSERT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  // The popup list is a window of its own. The first search looks for a visible, non-empty list
  // outside the main window, and the second for a list that is itself a top-level window.
  QListWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    for (QListWidget* l : w->findChildren<QListWidget*>())
      if (l->isVisible() && l->count() > 0 && l->window() != window_.get()) list = l;
  if (!list)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<QListWidget*>(w); l && l->isVisible()) list = l;
  ASSERT_NE(list, nullptr);
  // Only LICZNIK starts with LICZ, so the list has one entry, and its centre is double-clicked.
  ASSERT_EQ(list->count(), 1);
  const QRect item = list->visualItemRect(list->item(0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  EXPECT_EQ(window_->document().Line(1), "SET X = LICZNIK");
}

TEST_F(EditorWindowTest, AfterOpeningTheKeysGoToTheText) {
  show();
  const std::string prg = file("a.prg");
  ASSERT_FALSE(WriteProgramFile(prg, {"SET X = 1", "END"}));
  window_->activateWindow();
  QApplication::setActiveWindow(window_.get());
  auto* open = child<QPushButton>("Btn_ProgramOpen");
  dialogs_.openPaths.push_back(prg);
  // The open button has focus before the click, and after the open the focus must be in the
  // editor.
  open->setFocus();
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_EQ(window_->ProgramPath(), prg);
  EXPECT_EQ(QApplication::focusWidget(), &window_->editor());
  // So the first Return breaks a line of the program, not the open dialog's way back.
  window_->editor().setCursorPosition(0, 0);
  dialogs_.boxes.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_EQ(window_->document().Line(1), "SET X = 1");
}

TEST_F(EditorWindowTest, F12GoesFromJumpToItsLabel) {
  show();
  setText({"SET X = 1", "PETLA:", "SET X = X + 1", "JUMP PETLA", "END"});
  window_->MoveCaretToLine(3);
  // F12 goes to the window, not the editor. The caret on the JUMP line, 3, moves to the PETLA:
  // line, 1.
  QTest::keyClick(window_.get(), Qt::Key_F12);
  EXPECT_EQ(window_->CaretLine(), 1);
}

// The keys of an IDE: F4 / Shift+F4 walk the errors (with one error too),
// Ctrl+G asks for a line in the real dialog, the status row shows the
// caret's line and column, Ctrl+Space completes.
TEST_F(EditorWindowTest, ErrorKeysGoToLineAndCaretPosition) {
  show();
  window_->session().New();
  setText({"// test", "SET Y = BRAK", "SET X = 1", "  SET X = ZLE"});
  dialogs_.savePaths.push_back(std::nullopt);
  ASSERT_FALSE(window_->Compile().ok);
  ASSERT_EQ(window_->MarkedLines(), (std::vector<int>{1, 3}));
  QsciScintilla& ed = window_->editor();
  ed.setFocus();
  ed.setCursorPosition(0, 0);
  QTest::keyClick(&ed, Qt::Key_F4);
  EXPECT_EQ(window_->CaretLine(), 1);
  QTest::keyClick(&ed, Qt::Key_F4);
  EXPECT_EQ(window_->CaretLine(), 3);
  QTest::keyClick(&ed, Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(window_->CaretLine(), 1);

  QTest::keyClick(&ed, Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(window_->CaretLine(), 3) << "round from the first error to the last";

  window_->RemoveMarksOnLine(3);
  ed.setCursorPosition(0, 0);
  QTest::keyClick(&ed, Qt::Key_F4);
  EXPECT_EQ(window_->CaretLine(), 1) << "one error is reached too";

  ed.setCursorPosition(3, 4);
  QCoreApplication::processEvents();
  // The caret label shows 1-based line:column, so (3, 4) reads "4:5".
  EXPECT_EQ(child<QLabel>("Label_CaretPosition")->text(), QStringLiteral("4:5"));

  bool answered = false;
  // The go-to-line dialog is modal, and the zero timer answers 3 once it is up.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->setIntValue(3);
    box->accept();
    answered = true;
  });
  QTest::keyClick(&ed, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(answered);
  EXPECT_EQ(window_->CaretLine(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(child<QLabel>("Label_CaretPosition")->text().section(QLatin1Char(':'), 0, 0), QStringLiteral("3"));

  // A click on a console error line goes to its program line.
  auto* console = child<QTextEdit>("RichEdit_Console");
  ASSERT_NE(console, nullptr);
  const QTextBlock errorBlock =
      console->document()->findBlock(console->document()->find(QStringLiteral("Linia 4 : ")).position());
  ASSERT_TRUE(errorBlock.isValid());
  QTextCursor at(errorBlock);
  // Three characters into the block, so the click lands on the text and not on its edge.
  at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  ed.setCursorPosition(0, 0);
  QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, console->cursorRect(at).center());
  EXPECT_EQ(window_->CaretLine(), 3);
  // The first block is the dashed rule, which names no program line.
  const QTextBlock plain = console->document()->firstBlock();
  QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier,
                    console->cursorRect(QTextCursor(plain)).center());
  EXPECT_EQ(window_->CaretLine(), 3) << "a line without a program line moves nothing";

  // Ctrl+Space brings back the completion list Escape closed.
  ed.setCursorPosition(2, 0);
  // Typing opens the list, Escape closes it, and Ctrl+Space must open it again.
  QTest::keyClicks(&ed, QStringLiteral("SET A = VAC"));
  ASSERT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  QTest::keyClick(&ed, Qt::Key_Escape);
  ASSERT_FALSE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
  QTest::keyClick(&ed, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(ed.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
}

TEST_F(EditorWindowTest, CtrlClickOnAJumpGoesToItsLabel) {
  show();
  setText({"PETLA:", "SET X = 1", "JUMP PETLA", "END"});
  QsciScintilla& ed = window_->editor();
  const long pos = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 2L);
  // Offset 6 in "JUMP PETLA" falls inside the label name. The y position is the top of the line,
  // so 4 pixels are added to land inside it.
  const int x = int(ed.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos + 6));
  const int y = int(ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos + 6)) + 4;
  QTest::mouseClick(ed.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(x, y));
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->CaretLine(), 0);
}

TEST_F(EditorWindowTest, RecentProgramsInTheProjectMenuReopen) {
  show();
  const std::string a = file("a.prg");
  const std::string b = file("b.prg");
  ASSERT_FALSE(WriteProgramFile(a, {"A"}));
  ASSERT_FALSE(WriteProgramFile(b, {"B"}));
  ASSERT_TRUE(window_->OpenProgram(a));
  ASSERT_TRUE(window_->OpenProgram(b));
  auto* recent = window_->findChild<QMenu*>(QStringLiteral("Menu_RecentPrograms"));
  ASSERT_NE(recent, nullptr);
  // Calls aboutToShow on the recent menu's parent, as opening that menu would, so the entries are
  // built before they are read.
  QMetaObject::invokeMethod(recent->parent(), "aboutToShow");
  ASSERT_EQ(recent->actions().size(), 2);
  // Newest first: b was opened last, so it is entry 0 and a is entry 1.
  EXPECT_EQ(recent->actions()[0]->text(), QString::fromStdString(b));
  recent->actions()[1]->trigger();
  // Triggering a reopens it and makes it the newest, so the list saved on close reads a, then b.
  EXPECT_EQ(window_->ProgramPath(), a);
  EXPECT_EQ(window_->document().Line(0), "A");
  // Kept across runs in voz_config.ini, newest first.
  window_->close();
  window_ = makeWindow();
  EXPECT_EQ(window_->session().recentPrograms(), (std::vector<std::string>{a, b}));
}

TEST_F(EditorWindowTest, HintsPanelListsHelpLabelsAndSlide) {
  show();
  auto* cmd = child<QListWidget>("ListBox_Cmd");
  auto* regs = child<QListWidget>("ListBox_Regs");
  // Command items begin with a space, as " SET" shows, and SelectCommandHelp is given text in the
  // same form.
  ASSERT_EQ(cmd->count(), 26);
  EXPECT_EQ(cmd->item(0)->text(), QStringLiteral(" SET"));
  EXPECT_EQ(cmd->item(25)->text(), QStringLiteral(" WAITPOS"));
  ASSERT_EQ(regs->count(), 31);
  EXPECT_EQ(regs->item(0)->text(), QStringLiteral("OUT"));
  window_->SelectCommandHelp(QStringLiteral(" DELAY"));
  EXPECT_TRUE(child<QPlainTextEdit>("Memo_CmdInfo")->toPlainText().contains(QStringLiteral("PRZYKŁAD")));
  window_->SelectRegisterHelp(QStringLiteral("VMAX"));
  EXPECT_FALSE(child<QPlainTextEdit>("Memo_CmdInfo")->toPlainText().isEmpty());

  setText({"SET X = 1", "START:", "SET X = 2", "KONIEC:", "END"});
  auto* pages = child<QTabWidget>("PageControl_Help");
  // Page 3 is the labels page, filled from the current text with START and KONIEC in text order.
  pages->setCurrentIndex(3);
  auto* labels = child<QListWidget>("ListBox_Labels");
  ASSERT_EQ(labels->count(), 2);
  EXPECT_EQ(labels->item(1)->text(), QStringLiteral("KONIEC"));
  window_->GoToLabel(QStringLiteral("KONIEC"));
  EXPECT_EQ(window_->CaretLine(), 3);
  dialogs_.savePaths.push_back(std::nullopt);
  // A compile whose save dialog is cancelled still fills the variables list on page 2, here with X
  // only.
  window_->Compile();
  pages->setCurrentIndex(2);
  ASSERT_EQ(child<QListWidget>("ListBox_Var")->count(), 1);
  EXPECT_EQ(child<QListWidget>("ListBox_Var")->item(0)->text(), QStringLiteral("X"));
  // After a clean compile the label leads to the command that follows it.
  window_->GoToLabel(QStringLiteral("START"));
  EXPECT_EQ(window_->CaretLine(), 2);

  // The slide: 14 ticks of 10 ms to 20 pixels and back.
  auto* panel = child<QWidget>("Panel_Commands");
  QTest::mouseClick(child<QWidget>("Btn_PanelCommandsHide"), Qt::LeftButton);
  clock_.advance(130);
  EXPECT_EQ(panel->width(), 40);
  clock_.advance(10);
  EXPECT_EQ(panel->width(), 20);
  clock_.advance(100);
  EXPECT_EQ(panel->width(), 20);
  QTest::mouseClick(child<QWidget>("Btn_PanelCommandsHide"), Qt::LeftButton);
  // The second click slides the panel back over the same 14 ticks to 300 pixels.
  clock_.advance(140);
  EXPECT_EQ(panel->width(), 300);
}

TEST_F(EditorWindowTest, AClickOnAMarkedLineTakesItsMarkAndCollapsesTheConsole) {
  show();
  setText({"SET X = BRAK", "SET Y = BRAK", "END"});
  dialogs_.savePaths.push_back(std::nullopt);
  window_->Compile();
  ASSERT_EQ(window_->MarkedLines(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(window_->consolePanel().textShown());
  QsciScintilla& ed = window_->editor();
  const long pos = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1L);
  const int x = int(ed.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos + 2));
  const int y = int(ed.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos + 2)) + 4;
  QTest::mouseClick(ed.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  EXPECT_EQ(window_->CaretLine(), 1);
  // A plain click on a marked line removes only that line's mark and collapses the console text.
  EXPECT_EQ(window_->MarkedLines(), std::vector<int>{0});
  EXPECT_FALSE(window_->consolePanel().textShown());
  EXPECT_EQ(child<QPushButton>("Btn_ConsoleHide")->text(), QStringLiteral("Pokaż"));
  // The one mark left is still reached.
  QTest::mouseClick(child<QPushButton>("Btn_NextError"), Qt::LeftButton);
  EXPECT_EQ(window_->CaretLine(), 0);
}

TEST_F(EditorWindowTest, F7OpensACollapsedConsoleOnItsResult) {
  show();
  setText({"SET X = BRAK", "END"});
  // The console is collapsed first, and the compile output must open it again.
  QTest::mouseClick(child<QPushButton>("Btn_ConsoleHide"), Qt::LeftButton);
  ASSERT_FALSE(child<QTextEdit>("RichEdit_Console")->isVisible());
  dialogs_.savePaths.push_back(std::nullopt);
  window_->activateWindow();
  QApplication::setActiveWindow(window_.get());
  // F7 is sent to the editor, with the window made active before it.
  QTest::keyClick(&window_->editor(), Qt::Key_F7);
  ASSERT_FALSE(window_->ConsoleEntries().empty()) << "F7 did not compile";
  EXPECT_EQ(window_->ConsoleEntries().back().text.rfind("Kompilacja zakończona BŁĘDEM", 0), 0u);
  EXPECT_TRUE(window_->consolePanel().textShown());
  EXPECT_TRUE(child<QTextEdit>("RichEdit_Console")->isVisible());
  EXPECT_EQ(child<QPushButton>("Btn_ConsoleHide")->text(), QStringLiteral("Ukryj"));
  // The reopened console is at least its minimum height.
  EXPECT_GE(child<QWidget>("Panel_Console")->height(), ConsolePanel::kMinHeight);
}

TEST_F(EditorWindowTest, LineToolsThroughTheContextMenuActions) {
  show();
  setText({"A", "B", "C"});
  window_->MoveCaretToLine(1);
  window_->findChild<QAction*>(QStringLiteral("LineCUT"))->trigger();
  EXPECT_EQ(window_->SourceLines(), (std::vector<std::string>{"A", "C"}));
  window_->MoveCaretToLine(0);
  // Paste inserts above the caret's line, so B goes before A.
  window_->findChild<QAction*>(QStringLiteral("LinePASTE"))->trigger();
  EXPECT_EQ(window_->SourceLines(), (std::vector<std::string>{"B", "A", "C"}));
  window_->MoveCaretToLine(2);
  window_->findChild<QAction*>(QStringLiteral("LineCOPY"))->trigger();
  window_->findChild<QAction*>(QStringLiteral("LinePASTE"))->trigger();
  EXPECT_EQ(window_->SourceLines(), (std::vector<std::string>{"B", "A", "C", "C"}));
  // Changes through the menu count as changes: closing asks.
  EXPECT_TRUE(window_->Modified());
}

TEST_F(EditorWindowTest, StatusAndLinkFieldsOnTheMainTimer) {
  show();
  auto* status = window_->findChild<QLineEdit*>(QStringLiteral("Edit_StatusBarText"));
  auto* com = window_->findChild<QLineEdit*>(QStringLiteral("Edit_StatusBarCom"));
  // The status and link fields update on the main timer, which runs on the fake clock.
  window_->ShowStatus("Komunikat", Rgb{255, 255, 0}, 2);
  clock_.advance(40);
  EXPECT_EQ(status->text(), QStringLiteral("Komunikat"));
  clock_.advance(80);
  EXPECT_EQ(status->text(), QStringLiteral("..."));
  EXPECT_EQ(com->text(), QStringLiteral("Offline"));
  // The link field reads connected_ through the callback on a later tick and turns Online with its
  // colour.
  connected_ = true;
  clock_.advance(40);
  EXPECT_EQ(com->text(), QStringLiteral("Online"));
  EXPECT_EQ(com->palette().color(QPalette::Base), QColor(0xAF, 0xD8, 0x87));
}

TEST_F(EditorWindowTest, MarksExecutionLineReadOnlyAndLimits) {
  show();
  setText({"SET X = 1", "SET Y = 2", "END"});
  window_->SetExecutionLine(1);
  EXPECT_EQ(window_->ExecutionLine(), 1);
  // -1 clears the execution line.
  window_->SetExecutionLine(-1);
  EXPECT_EQ(window_->ExecutionLine(), -1);
  window_->SetReadOnly(true);
  EXPECT_TRUE(window_->IsReadOnly());
  // Keys typed while the editor is read-only leave the text unchanged.
  QTest::keyClicks(&window_->editor(), "ABC");
  EXPECT_EQ(window_->document().Line(0), "SET X = 1");
  window_->SetReadOnly(false);
  // The controller's limits replace the defaults.
  window_->SetCompileLimits(EditorCompileLimits{2, 128});
  dialogs_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(window_->Compile().ok);
  ASSERT_EQ(consoleErrors().size(), 1u);
  EXPECT_EQ(consoleErrors()[0].first, "Linia 3 : BŁĄD 11 Przekroczony rozmiar programu (2000 linii)");
  // A successful compile puts the breakpoint back with its look.
  window_->SetCompileLimits(EditorCompileLimits{});
  window_->SetBreakpointLine(1);
  dialogs_.savePaths.push_back(std::nullopt);
  EXPECT_TRUE(window_->Compile().ok);
  EXPECT_EQ(window_->MarkedLines(), std::vector<int>{1});
}

TEST_F(EditorWindowTest, RunControlsStandDisabledForTheirCode) {
  // The window is never shown here. Each run control must exist and be disabled.
  const auto& run = window_->RunControls();
  for (QWidget* w :
       std::initializer_list<QWidget*>{run.upload, run.start, run.stop, run.pause, run.stepBack, run.stepForward}) {
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  EXPECT_EQ(run.upload->objectName(), QStringLiteral("Bt_UploadProgram"));
  EXPECT_FALSE(run.uploadAction->isEnabled());
  EXPECT_EQ(run.uploadAction->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_EQ(run.programStatus->objectName(), QStringLiteral("Disp_ProgramStatus"));
  // isVisibleTo the window: the watch panel stays hidden even when checked against the window
  // itself.
  EXPECT_FALSE(run.watchPanel->isVisibleTo(window_.get()));
  // "Dodatki" is out of the menu bar but its entries are under "Opcje".
  EXPECT_FALSE(window_->ExtrasMenu()->menuAction()->isVisible());
  auto* options = window_->findChild<QMenu*>(QStringLiteral("Menu_Options"));
  ASSERT_NE(options, nullptr);
  bool found = false;
  for (QAction* a : options->actions())
    if (a->menu())
      for (QAction* b : a->menu()->actions())
        found = found || b->objectName() == QStringLiteral("Action_PositionTable");
  EXPECT_TRUE(found);
}

TEST_F(EditorWindowTest, FitsTheAvailableScreen) {
  show();
  // The frame geometry includes the window frame and is compared with the screen's available area.
  const QRect avail = window_->screen()->availableGeometry();
  EXPECT_LE(window_->frameGeometry().width(), avail.width());
  EXPECT_LE(window_->frameGeometry().height(), avail.height());
  EXPECT_TRUE(child<QWidget>("Edit_StatusBarText")->isVisible());
  EXPECT_TRUE(child<QWidget>("Panel_Commands")->isVisible());
  EXPECT_TRUE(child<QWidget>("Panel_Console")->isVisible());
}

// Both languages: the texts follow the switch and the window, with a program
// open and the console shown, stays whole within 1366x740 with its hints
// panel, console and status row visible. With KTR_SHOT_DIR set (and a real
// display) the window is photographed.
TEST_F(EditorWindowTest, FitsTheScreenInBothLanguages) {
  // An optional folder for screenshots, empty when the variable is unset.
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  QTranslator translator;
  // The English translation is loaded from resources, and a load failure stops the test.
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/ktr_en.qm")));
  show();
  setText({"// Data: 1-1-2026", "#VMAXD 200", "START:", "IF IN1 = ON", "   SET OUT2 = ON // wyjście", "ELSE",
           "   SET OUT2 = OFF", "ENDIF", "WHILE X < 10", "   SET X = X + 1", "ENDWHILE", "SET $R100 = 0x1F",
           "JUMP START", "END"});
  dialogs_.savePaths.push_back(std::nullopt);
  // Compiled so the console holds output during the layout checks.
  window_->Compile();
  // The find bar open on the word at the caret, its matches marked.
  window_->editor().setCursorPosition(9, 7);
  // Opens the find bar directly, with the word at the caret as the search.
  window_->OpenFindBar();
  for (int lang = 0; lang < 2; ++lang) {
    if (lang == 1) {
      // The translator is installed and the posted LanguageChange events are delivered at once, so
      // the texts switch before the checks.
      QCoreApplication::installTranslator(&translator);
      SetCurrentLanguage(Language::English);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
      EXPECT_EQ(child<QPushButton>("Btn_Compile")->text(), QStringLiteral("Compile"));
      EXPECT_EQ(child<QCheckBox>("CheckBox_ConsoleAutoClear")->text(), QStringLiteral("Clear before compiling"));
      // The text was set and not saved: the caption says so.
      EXPECT_EQ(window_->windowTitle(), QStringLiteral("Creating motion programs (REREvir) ver .:3.27 *"));
      EXPECT_EQ(child<QLabel>("Label_FindCount")->text(), QStringLiteral("3 of 5"));
    } else {
      EXPECT_EQ(child<QPushButton>("Btn_Compile")->text(), QStringLiteral("Kompiluj"));
      EXPECT_EQ(child<QLabel>("Label_FindCount")->text(), QStringLiteral("3 z 5"));
    }
    // A 1366x768 screen with a task bar.
    window_->resize(1024, 787);
    window_->PlaceWithin(QRect(0, 0, 1366, 740));
    QCoreApplication::processEvents();
    const QSize size = window_->frameGeometry().size();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 740);
    for (const char* name :
         {"Panel_Commands", "Panel_Console", "RichEdit_Console", "Edit_StatusBarText", "Edit_StatusBarCom",
          "Btn_Compile", "Btn_NextError", "CheckBox_ConsoleAutoClear", "FindBar", "Label_FindCount", "Btn_FindClose"}) {
      QWidget* w = child<QWidget>(name);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_TRUE(w->isVisible()) << name;
      // Each widget's rectangle is mapped into window coordinates and must lie fully inside the
      // window.
      const QRect r(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(window_->rect().contains(r)) << name;
    }
    if (!shots.isEmpty()) {
      window_->move(0, 0);
      // Waits half a second for painting, then captures the whole root window with the external
      // import command.
      QTest::qWait(500);
      const QString file =
          QStringLiteral("%1/TFRerEvir_%2.png").arg(shots, lang ? QStringLiteral("en") : QStringLiteral("pl"));
      QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    }
  }
  // The translator is a local, so it is removed and Polish restored before it is destroyed. Later
  // checks expect the Polish texts.
  QCoreApplication::removeTranslator(&translator);
  SetCurrentLanguage(Language::Polish);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The menu bar, the window's shortcuts and the captions of its buttons and
// panels, written out as the user meets them, in both languages.
std::string MenuAndCaptions(TFRerEvir& w) {
  // Builds one text line per item, so a whole set of menus and captions can be compared as a
  // single string.
  std::string out;
  auto add = [&out](const QString& line) { out += line.toStdString() + "\n"; };
  // The recursive walk writes separators as "--" and submenus as their text plus " >", with their
  // entries two spaces deeper. Other actions are written as text, object name in braces, shortcut,
  // and " off" when disabled. An action without a shortcut still ends in "} ", so the expected
  // lines keep that trailing space.
  std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& indent) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) {
        add(indent + QStringLiteral("--"));
      } else if (a->menu()) {
        add(indent + a->text() + QStringLiteral(" >"));
        walk(a->menu(), indent + QStringLiteral("  "));
      } else {
        add(indent + a->text() + QStringLiteral(" {") + a->objectName() + QStringLiteral("} ") +
            a->shortcut().toString() + (a->isEnabled() ? QString() : QStringLiteral(" off")));
      }
    }
  };
  for (QAction* top : w.menuBar()->actions())
    if (top->menu()) {
      // Top-level menus hidden from the bar are still written, marked " (hidden)".
      add(top->text() + (top->isVisible() ? QString() : QStringLiteral(" (hidden)")));
      walk(top->menu(), QStringLiteral("  "));
    }
  // The context menu is prepared before the walk so its entries exist with their enabled states.
  w.PrepareContextMenu();
  add(QStringLiteral("Context menu"));
  walk(w.ContextMenu(), QStringLiteral("  "));
  const char* buttons[] = {"GroupBox_Project",
                           "Btn_ProgramOpen",
                           "Btn_Save",
                           "Btn_ProgramSaveAs",
                           "Btn_Compile",
                           "Bt_UploadProgram",
                           "GroupBox_ProgramTest",
                           "Btn_Prog_Start",
                           "Btn_Prog_Stop",
                           "Btn_Prog_Pause",
                           "ProgStepBack",
                           "ProgStepFoward",
                           "Disp_ProgramStatus",
                           "CB_StopTimersWhilePause",
                           "BitBtn1",
                           "Btn_PrevError",
                           "Btn_NextError",
                           "Btn_ConsoleHide",
                           "CheckBox_ConsoleAutoClear"};
  for (const char* name : buttons) {
    QWidget* widget = w.findChild<QWidget*>(QString::fromLatin1(name));
    // A missing widget writes a "missing" line, which fails the comparison instead of
    // dereferencing null.
    if (!widget) {
      add(QString::fromLatin1(name) + QStringLiteral(" missing"));
      continue;
    }
    // The "text" property covers buttons, checkboxes and labels, and a group box's title takes its
    // place. The tooltip follows " | ", so an empty tooltip leaves a trailing space.
    QString text = widget->property("text").toString();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) text = box->title();
    add(QString::fromLatin1(name) + QStringLiteral(": ") + text + QStringLiteral(" | ") + widget->toolTip());
  }
  auto* pages = w.findChild<QTabWidget*>(QStringLiteral("PageControl_Help"));
  for (int i = 0; pages && i < pages->count(); ++i) {
    QString label;
    // Each help page is written as its tab text followed by the texts of all labels on that page,
    // run together.
    for (QLabel* l : pages->widget(i)->findChildren<QLabel*>()) label += l->text();
    add(pages->tabText(i) + QStringLiteral(": ") + label);
  }
  QStringList labels;
  // Labels whose grandparent widget is a tab widget are skipped. The rest are sorted, so the line
  // does not depend on the order in which the widgets were created.
  for (QLabel* l : w.findChildren<QLabel*>())
    if (!l->text().isEmpty() && !qobject_cast<QTabWidget*>(l->parentWidget()->parentWidget())) labels << l->text();
  labels.sort();
  add(labels.join(QStringLiteral(" / ")));
  return out;
}

TEST_F(EditorWindowTest, MenusShortcutsAndCaptionsInBothLanguages) {
  // The expected Polish dump. Spaces after "}" and after " | " are part of the expected text.
  const std::string polish = R"(Projekt
  Nowy {actNewProgram} Ctrl+N
  Otwórz {actOpenProgram} Ctrl+O
  Ostatnie programy >
  Zapisz {actSaveProgram} Ctrl+S
  Zapisz jako {actSaveProgramAs} 
  --
  Kompiluj {actCompile} F7
  Wyślij do sterownika {actUploadProgram} F8 off
Edycja
  Kopiuj {actCopy} 
  Wytnij {actCut} 
  Wklej {actPaste} 
  --
  Cofnij {actUndo} 
  Powtórz {actRedo} 
  --
  Szukaj {actSearch} Ctrl+F
  Zamień {actReplace} Ctrl+H
  Szukaj/zamień następne {actSearchNext} F3
  Przejdź do etykiety {actGoToLabel} F12
  Przejdź do linii... {actGoToLine} Ctrl+G
  Podpowiedz słowo {actComplete} Ctrl+Space
  --
  Następny błąd {actNextError} F4
  Poprzedni błąd {actPreviousError} Shift+F4
Testowanie
  Start {actProgStart} F5 off
  Stop {actProgStop} Shift+F5 off
  Pauza {actProgPause}  off
  Krok przód {actProgStepForward} F10 off
  Krok tył {actProgStepBack}  off
  --
  Breakpoint w linii kursora {actToggleBreakpoint} F9 off
Dodatki (hidden)
  Tablica pozycji {Action_PositionTable} 
  Panel diagnostyczny {Action_PanelDiag} 
  Sterowanie manualne (JOG) {Action_ManualControll} 
Opcje
  Dodatki >
    Tablica pozycji {Action_PositionTable} 
    Panel diagnostyczny {Action_PanelDiag} 
    Sterowanie manualne (JOG) {Action_ManualControll} 
Pomoc
  Spis komend i rejestrów {actLanguageHelp} 
Context menu
  Wytnij linię {LineCUT} 
  Kopiuj linię {LineCOPY} 
  Wklej linię {LinePASTE} 
  --
  Ustaw breakpoint {LineBreakpointSet}  off
  Kasuj breakpoint {LineBreakpointReset}  off
GroupBox_Project: Projekt | 
Btn_ProgramOpen: Otwórz | Otwórz projekt
Btn_Save: Zapisz | Zapisz
Btn_ProgramSaveAs: Zapisz jako | Zapisz projekt jako
Btn_Compile: Kompiluj | Kompiluj
Bt_UploadProgram: Wyślij | Wyślij do sterownika
GroupBox_ProgramTest: Testowanie programu | 
Btn_Prog_Start: Start | Uruchom program
Btn_Prog_Stop: Stop | Zakończ program
Btn_Prog_Pause: Pauza | Wstrzymaj program
ProgStepBack: <| | Poprzedni rozkaz
ProgStepFoward: |> | Następny rozkaz
Disp_ProgramStatus: Program zatrzymany | 
CB_StopTimersWhilePause: Wstrzymuj timery podczas pauzy | 
BitBtn1: Pomoc | 
Btn_PrevError: <- | 
Btn_NextError: -> | 
Btn_ConsoleHide: Ukryj | 
CheckBox_ConsoleAutoClear: Wyczyść przed kompilacją | 
CMD: Dostępne komendy
REG: Rejestry  (zmienne systemowe)
VAR: Zmienne użytkownika
LAB: Uzyte etykiety (kliknij by pokazać)
1:1 / Aktualna linia: / Dostępne komendy / Konsola / Panel podpowiedzi / Podgląd rejestrów/zmiennych / Program zatrzymany / Rejestry  (zmienne systemowe) / Szukaj: / Uzyte etykiety (kliknij by pokazać) / Zmienne użytkownika
)";
  // The same dump in English, with identical object names, shortcuts and " off" flags.
  const std::string english = R"(Project
  New {actNewProgram} Ctrl+N
  Open {actOpenProgram} Ctrl+O
  Recent programs >
  Save {actSaveProgram} Ctrl+S
  Save as {actSaveProgramAs} 
  --
  Compile {actCompile} F7
  Send to controller {actUploadProgram} F8 off
Edit
  Copy {actCopy} 
  Cut {actCut} 
  Paste {actPaste} 
  --
  Undo {actUndo} 
  Redo {actRedo} 
  --
  Search {actSearch} Ctrl+F
  Replace {actReplace} Ctrl+H
  Search/replace next {actSearchNext} F3
  Go to label {actGoToLabel} F12
  Go to line... {actGoToLine} Ctrl+G
  Complete word {actComplete} Ctrl+Space
  --
  Next error {actNextError} F4
  Previous error {actPreviousError} Shift+F4
Testing
  Start {actProgStart} F5 off
  Stop {actProgStop} Shift+F5 off
  Pause {actProgPause}  off
  Step forward {actProgStepForward} F10 off
  Step back {actProgStepBack}  off
  --
  Breakpoint on the caret line {actToggleBreakpoint} F9 off
Extras (hidden)
  Position table {Action_PositionTable} 
  Diagnostic panel {Action_PanelDiag} 
  Manual control (JOG) {Action_ManualControll} 
Options
  Extras >
    Position table {Action_PositionTable} 
    Diagnostic panel {Action_PanelDiag} 
    Manual control (JOG) {Action_ManualControll} 
Help
  Commands and registers {actLanguageHelp} 
Context menu
  Cut line {LineCUT} 
  Copy line {LineCOPY} 
  Paste line {LinePASTE} 
  --
  Set breakpoint {LineBreakpointSet}  off
  Clear breakpoint {LineBreakpointReset}  off
GroupBox_Project: Project | 
Btn_ProgramOpen: Open | Open project
Btn_Save: Save | Save
Btn_ProgramSaveAs: Save as | Save project as
Btn_Compile: Compile | Compile
Bt_UploadProgram: Send | Send to controller
GroupBox_ProgramTest: Program testing | 
Btn_Prog_Start: Start | Run program
Btn_Prog_Stop: Stop | End program
Btn_Prog_Pause: Pause | Pause program
ProgStepBack: <| | Previous instruction
ProgStepFoward: |> | Next instruction
Disp_ProgramStatus: Program stopped | 
CB_StopTimersWhilePause: Stop timers while paused | 
BitBtn1: Help | 
Btn_PrevError: <- | 
Btn_NextError: -> | 
Btn_ConsoleHide: Hide | 
CheckBox_ConsoleAutoClear: Clear before compiling | 
CMD: Available commands
REG: Registers  (system variables)
VAR: User variables
LAB: Labels used (click to show)
1:1 / Available commands / Console / Current line: / Find: / Hints panel / Labels used (click to show) / Program stopped / Register/variable watch / Registers  (system variables) / User variables
)";
  // Polish first, then English after the switch, then Polish again to show that switching back
  // restores every caption.
  EXPECT_EQ(MenuAndCaptions(*window_), polish);
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/ktr_en.qm")));
  QCoreApplication::installTranslator(&translator);
  SetCurrentLanguage(Language::English);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(MenuAndCaptions(*window_), english);
  QCoreApplication::removeTranslator(&translator);
  SetCurrentLanguage(Language::Polish);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(MenuAndCaptions(*window_), polish);
}

}  // namespace
}  // namespace ktr
