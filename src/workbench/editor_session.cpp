/*
 * Implements VectorProgramText, a list of lines that is kept at one line or more, and
 * EditorSession, which runs New, Open and Save over a ProgramText, an EditorHost and Dialogs. Each
 * operation that replaces the text first calls SettleUnsavedChanges, whose Yes answer saves
 * through SaveAs and can still be cancelled there. A successful open or save sets path_ and clears
 * modified_ only after the file was read or written, then ends in Announce, which records the path
 * among the recent programs, shows the status and refreshes the caption.
 */
#include "workbench/editor_session.h"

#include <filesystem>

#include "workbench/editor_texts.h"
#include "workbench/program_file.h"
#include "workbench/workbench_config.h"

namespace ktr {

namespace t = editor_texts;

std::string VectorProgramText::Line(int index) const {
  // An out-of-range index gives an empty string instead of failing.
  if (index < 0 || index >= LineCount()) return {};
  return lines_[std::size_t(index)];
}

void VectorProgramText::InsertLines(int before, const std::vector<std::string>& lines) {
  // The insert point is clamped to 0..LineCount, so a negative index prepends and a too large one
  // appends.
  if (before < 0) before = 0;
  if (before > LineCount()) before = LineCount();
  lines_.insert(lines_.begin() + before, lines.begin(), lines.end());
}

void VectorProgramText::ReplaceLine(int index, const std::string& text) {
  if (index >= 0 && index < LineCount()) lines_[std::size_t(index)] = text;
}

void VectorProgramText::DeleteLine(int index) {
  if (index < 0 || index >= LineCount()) return;
  lines_.erase(lines_.begin() + index);
  // Keeps the one-line minimum that both constructors set up, so deleting the only line leaves one
  // empty line.
  if (lines_.empty()) lines_.push_back("");
}

void VectorProgramText::SetAllLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  if (lines_.empty()) lines_.push_back("");
}

std::string NewProgramDateLine(const CalendarDate& d) {
  return std::string(Tr(t::kDateLine)) + std::to_string(d.day) + "-" + std::to_string(d.month) + "-" +
         std::to_string(d.year);
}

std::vector<std::string> NewProgramLines(const CalendarDate& date) {
  std::vector<std::string> lines{NewProgramDateLine(date), Tr(t::kHintLine)};
  lines.resize(34);
  return lines;
}

EditorSession::EditorSession(ProgramText& text, EditorHost& host, Dialogs& dialogs)
    : text_(text), host_(host), dialogs_(&dialogs) {}

void EditorSession::SetStoredPath(const std::string& stored) {
  // Both an empty value and kNoProgramPath mean no program; StoredPath maps an empty path_ back to
  // kNoProgramPath.
  path_ = (stored.empty() || stored == kNoProgramPath) ? std::string() : stored;
}

std::string EditorSession::StoredPath() const { return path_.empty() ? std::string(kNoProgramPath) : path_; }

void EditorSession::SetModified(bool modified) {
  // The host hears only of real changes, so repeated SetModified(true) calls do not rebuild the
  // caption.
  if (modified == modified_) return;
  modified_ = modified;
  host_.CaptionChanged(Caption());
}

std::string EditorSession::Caption() const {
  std::string caption =
      path_.empty() ? std::string(Tr(t::kCaption)) + "3.27" : "REREvir  Program: " + ProjectDisplayName(path_);
  if (modified_) caption += " *";
  return caption;
}

bool EditorSession::SettleUnsavedChanges() {
  if (!modified_) return true;
  // Yes always shows the Save As dialog, even when a path is known; a cancelled dialog or a failed
  // write returns false, so the caller stops and the text stays.
  switch (dialogs_->Ask(DialogIcon::Information, Tr(t::kSaveQuestion), Tr(t::kSaveQuestionCaption),
                        DialogButtons::YesNoCancel)) {
    case DialogAnswer::Yes:
      // The text is only given up once it is safely on disk.
      return SaveAs();
    case DialogAnswer::No:
      return true;
    case DialogAnswer::Cancel:
      break;
  }
  return false;
}

bool EditorSession::New() {
  if (!SettleUnsavedChanges()) return false;
  // Two lines, the date line from the host's UTC date and the hint line, followed by 32 empty
  // lines.
  text_.SetAllLines(NewProgramLines(host_.UtcToday()));
  // A new program has no file yet, so Save asks where it goes.
  path_.clear();
  // Set directly rather than through SetModified, because the caption is sent explicitly below in
  // any case.
  modified_ = false;
  host_.DocumentReplaced();
  host_.CaptionChanged(Caption());
  return true;
}

bool EditorSession::OpenChosen() {
  if (!SettleUnsavedChanges()) return false;
  // The dialog starts in the current program's folder.
  const std::string folder = path_.empty() ? std::string() : std::filesystem::absolute(path_).parent_path().string();
  const std::optional<std::string> chosen = dialogs_->ChoosePath(
      PathRequest{PathRequest::Mode::Open, Tr(t::kOpenTitle), folder, Tr(t::kProgramFilter), "prg"});
  if (!chosen) return false;
  return OpenNoQuestion(*chosen);
}

bool EditorSession::Open(const std::string& path) {
  // Checked before the question, so a path that names no file never prompts the user to save.
  if (!IsExistingFile(path)) return false;
  if (!SettleUnsavedChanges()) return false;
  return OpenNoQuestion(path);
}

bool EditorSession::OpenNoQuestion(const std::string& path) {
  const ProgramFileRead read = ReadProgramFile(path);
  // A missing file fails silently; a read error shows a dialog and leaves the text and path_ as
  // they were.
  if (!read.exists) return false;
  if (read.error) {
    dialogs_->ShowError(*read.error, Caption());
    return false;
  }
  text_.SetAllLines(read.lines);
  path_ = path;
  modified_ = false;
  host_.DocumentReplaced();
  // The settings file is the program's sibling with the "cfg" extension; when it is absent, the
  // warning appears on every open.
  const std::string cfg = SiblingPath(path, "cfg");
  if (IsExistingFile(cfg)) {
    if (dialogs_->AskOkCancel(Tr(t::kLoadSettingsQuestion), Tr(t::kLoadSettingsCaption))) host_.LoadSettings(cfg);
  } else {
    dialogs_->Warn(Tr(t::kNoSettingsFile), Tr(t::kNoSettingsFileCaption));
  }
  // Runs after path_ is updated, so the recent list records the new program.
  Announce(std::string(Tr(t::kOpened)) + path);
  return true;
}

bool EditorSession::Save() {
  // When path_ names no existing file, for example after New or after the file was deleted, Save
  // falls back to the Save As dialog.
  if (IsExistingFile(path_)) return SaveToPath(path_);
  return SaveAs();
}

bool EditorSession::SaveAs() {
  const std::optional<std::string> chosen = dialogs_->ChoosePath(
      PathRequest{PathRequest::Mode::Save, Tr(t::kSaveTitle), path_, Tr(t::kProgramFilter), "prg"});
  if (!chosen) return false;
  return SaveToPath(*chosen);
}

bool EditorSession::SaveToPath(const std::string& path) {
  // On a write error, path_ and modified_ stay unchanged, so the text still counts as unsaved.
  if (const auto error = WriteProgramFile(path, text_.AllLines())) {
    dialogs_->ShowError(*error, Caption());
    return false;
  }
  path_ = path;
  modified_ = false;
  // Settings are written beside the new path only after the program itself was written.
  host_.SaveSettings(SiblingPath(path, "cfg"));
  Announce(std::string(Tr(t::kSaved)) + path);
  return true;
}

// True when nothing is unsaved, when the user answers No, or when the save succeeded.
bool EditorSession::QueryClose() { return SettleUnsavedChanges(); }

void EditorSession::Announce(const std::string& status) {
  RememberRecentProgram(recent_, path_);
  host_.ShowProgramStatus(status);
  host_.CaptionChanged(Caption());
}

}  // namespace ktr
