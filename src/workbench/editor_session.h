#pragma once
// The program editor's file work: New, Open, Save, Save As and the question
// before closing, over the editor's text and a host that asks the user,
// chooses files and handles the controller settings beside the program.
//
// The current program path changes only after a file was read or written,
// and every operation that would drop unsaved text asks first; cancelling a
// question's save keeps both the text and the window.

#include <optional>
#include <string>
#include <vector>

#include "util/dialogs.h"
#include "workbench/editor_document.h"

namespace ktr {

// The editor's whole text as lines (UTF-8, no line ends).
class ProgramText : public EditorDocument {
 public:
  virtual std::vector<std::string> AllLines() const = 0;
  virtual void SetAllLines(const std::vector<std::string>& lines) = 0;
};

// A plain list of lines: tests and tools without an edit control.
class VectorProgramText : public ProgramText {
 public:
  VectorProgramText() : lines_{""} {}
  explicit VectorProgramText(std::vector<std::string> lines) : lines_(std::move(lines)) {
    if (lines_.empty()) lines_.push_back("");
  }
  int LineCount() const override { return int(lines_.size()); }
  std::string Line(int index) const override;
  void InsertLines(int before, const std::vector<std::string>& lines) override;
  void ReplaceLine(int index, const std::string& text) override;
  void DeleteLine(int index) override;
  int CaretLine() const override { return caret_; }
  void SetCaretLine(int line) { caret_ = line; }
  std::vector<std::string> AllLines() const override { return lines_; }
  void SetAllLines(const std::vector<std::string>& lines) override;

 private:
  std::vector<std::string> lines_;
  int caret_ = 0;
};

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// What the session needs from the window (or from a test's script) besides
// the dialogs.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // The controller settings file beside a program.
  virtual void SaveSettings(const std::string& cfgPath) = 0;
  virtual void LoadSettings(const std::string& cfgPath) = 0;
  virtual void ShowProgramStatus(const std::string& text) = 0;
  virtual void CaptionChanged(const std::string& caption) = 0;
  // A new text stands in the editor (marks and the compile result are stale).
  virtual void DocumentReplaced() {}
  virtual CalendarDate UtcToday() const = 0;
};

// The date line New writes: "// Data: 5-3-2022".
std::string NewProgramDateLine(const CalendarDate& date);
// The 34 lines of a new program.
std::vector<std::string> NewProgramLines(const CalendarDate& date);

class EditorSession {
 public:
  // Questions, boxes and file dialogs go through dialogs.
  EditorSession(ProgramText& text, EditorHost& host, Dialogs& dialogs);
  void SetDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

  // The current program, empty when there is none.
  const std::string& path() const { return path_; }
  // The stored path from voz_config.ini; one blank (or nothing) names no program.
  void SetStoredPath(const std::string& stored);
  // The value voz_config.ini keeps: the path, or one blank.
  std::string StoredPath() const;

  bool modified() const { return modified_; }
  // A change of the flag shows in the caption.
  void SetModified(bool modified);

  // The window's caption; " *" at its end while there are unsaved changes.
  std::string Caption() const;
  const std::vector<std::string>& recentPrograms() const { return recent_; }
  void SetRecentPrograms(std::vector<std::string> recent) { recent_ = std::move(recent); }

  // Each returns false when nothing was done (cancelled, failed, no file).
  bool New();
  // Asks about unsaved changes, then shows the open dialog.
  bool OpenChosen();
  // Asks about unsaved changes first; a path that names no file does nothing.
  bool Open(const std::string& path);
  // Opens without the question (the window's own reopen of an untouched text).
  bool OpenNoQuestion(const std::string& path);
  bool Save();
  bool SaveAs();
  bool SaveToPath(const std::string& path);
  // Before the window is hidden: true when it may close.
  bool QueryClose();

 private:
  // The question before unsaved text is replaced; false when the caller must stop.
  bool SettleUnsavedChanges();
  void Announce(const std::string& status);

  ProgramText& text_;
  EditorHost& host_;
  Dialogs* dialogs_;
  std::string path_;
  bool modified_ = false;
  std::vector<std::string> recent_;
};

}  // namespace ktr
