#pragma once
// EditorConsole: the console under the program editor (Panel_Console): the
// compile's lines with their backgrounds, the error walk buttons, "Ukryj" /
// "Pokaż" and "Wyczyść przed kompilacją". It lives in the editor's splitter
// and sets its own share of it as it collapses and opens.

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/rgb.h"
#include "workbench/editor_aids.h"
#include "workbench/workbench_config.h"

class QSplitter;

namespace ktr {

class Ui_EditorConsole;

struct ConsoleEntry {
  std::string text;
  std::optional<Rgb> background;
};

class EditorConsole : public QWidget {
  Q_OBJECT
 public:
  explicit EditorConsole(QWidget* parent = nullptr);
  ~EditorConsole() override;

  void Clear();
  void Append(const std::string& text, std::optional<Rgb> background = std::nullopt);
  const std::vector<ConsoleEntry>& Entries() const { return entries_; }
  // Whether a compile clears the console first.
  bool ClearsBeforeCompile() const;
  // Opens a collapsed console and shows its last line (after a compile).
  void ShowEnd();
  void SetTextFont(const QFont& font);

  ConsolePanel& panel() { return panel_; }
  const ConsolePanel& panel() const { return panel_; }
  // The height voz_config.ini keeps, applied to the splitter.
  void SetStoredHeight(int height);
  void Toggle();

 Q_SIGNALS:
  void previousError();
  void nextError();
  // A click on a line "Linia N : ..." asks for program line N (0-based here).
  void programLineClicked(int line);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLayout();
  QSplitter* splitter() const;

  std::unique_ptr<Ui_EditorConsole> ui_;
  std::vector<ConsoleEntry> entries_;
  ConsolePanel panel_{kDefaultConsoleHeight};
};

}  // namespace ktr
