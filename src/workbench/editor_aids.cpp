/*
 * Implements the editor's small state machines. StatusField copies its pending message into its
 * view on each Tick until the tick count runs out, then resets the view. ConsolePanel keeps the
 * last shown height so that a hide and a show restore it. HintsSlider moves its width one step per
 * Tick toward the end its collapsed flag picks. The marked-line walks wrap round, and LineTools
 * keeps one line of text as its clipboard.
 */
#include "workbench/editor_aids.h"

#include <algorithm>

#include "workbench/editor_texts.h"

namespace ktr {

// A count of 0 means the next Tick clears the field at once, so the message and its background
// never show.
void StatusField::Show(std::string text, std::optional<Rgb> background, int ticks) {
  text_ = std::move(text);
  ticks_ = ticks;
  view_.background = background;
}

// A count of 2 shows the text on two ticks, for example, and the third tick resets the field to
// "..." with no background.
void StatusField::Tick() {
  if (ticks_ != 0) {
    // A negative count never reaches 0: the message stays.
    if (ticks_ > 0) --ticks_;
    view_.text = text_;
  } else {
    view_.background.reset();
    view_.text = "...";
  }
}

LinkFieldView LinkField(bool connected) {
  return connected ? LinkFieldView{"Online", Rgb{0xAF, 0xD8, 0x87}} : LinkFieldView{"Offline", Rgb{0xFD, 0x7C, 0x66}};
}

void ConsolePanel::SetHeight(int height) {
  // While the panel is collapsed, splitter moves are ignored, so the collapsed height is never
  // clamped up to the shown range.
  if (!textShown_) return;
  height_ = std::clamp(height, kMinHeight, kMaxHeight);
}

std::string ConsolePanel::ButtonCaption() const {
  return Tr(textShown_ ? editor_texts::kConsoleHide : editor_texts::kConsoleShow);
}

void ConsolePanel::Toggle() {
  // Seeds the remembered height with the constructor's value, so the show branch below never reads
  // an empty optional.
  if (!remembered_) remembered_ = height_;
  if (textShown_) {
    remembered_ = height_;
    height_ = kCollapsedHeight;
    textShown_ = false;
  } else {
    textShown_ = true;
    // A panel dragged down to 100 and then hidden comes back at 160, not 100.
    height_ = std::max(*remembered_, kMinShownHeight);
  }
}

bool HintsSlider::Tick() {
  if (collapsed_ && width_ > kCollapsedWidth) {
    width_ -= kStep;
    image_ = "IMG_SLIDE_RIGHT";
  } else if (!collapsed_ && width_ < kExpandedWidth) {
    width_ += kStep;
    image_ = "IMG_SLIDE_LEFT";
  }
  // Widths move in steps of 20 between 20 and 300, so they land exactly on an end; collapsing from
  // 300 takes 14 ticks.
  return !(width_ == kExpandedWidth || width_ == kCollapsedWidth);
}

// below is the nearest mark after the caret, and first is the smallest mark off the caret's line,
// used to wrap. With marks {3, 8} and the caret on 9, the result is 3.
std::optional<int> NextMarkedLine(const std::vector<int>& markedLines, int caretLine) {
  std::optional<int> below, first;
  for (int line : markedLines) {
    if (line > caretLine && (!below || line < *below)) below = line;
    if (line != caretLine && (!first || line < *first)) first = line;
  }
  return below ? below : first;
}

std::optional<int> PreviousMarkedLine(const std::vector<int>& markedLines, int caretLine) {
  std::optional<int> above, last;
  for (int line : markedLines) {
    if (line < caretLine && (!above || line > *above)) above = line;
    if (line != caretLine && (!last || line > *last)) last = line;
  }
  return above ? above : last;
}

void LineTools::Cut(EditorDocument& doc) {
  const int line = doc.CaretLine();
  clipboard_ = doc.Line(line);
  doc.DeleteLine(line);
}

void LineTools::Copy(const EditorDocument& doc) { clipboard_ = doc.Line(doc.CaretLine()); }

void LineTools::Paste(EditorDocument& doc) const {
  // A caret past the end is clamped to LineCount, so the line is appended.
  doc.InsertLines(std::min(doc.CaretLine(), doc.LineCount()), {clipboard_});
}

std::string CompileSeparatorLine() { return std::string(52, '-'); }

std::string CompileStartLine(const std::string& date, const std::string& time) {
  return std::string(Tr(editor_texts::kCompileStart)) + date + " " + time;
}

// A count of 0 or less keeps the default of 2000 instructions or 128 variables; negative input or
// output counts become 0, meaning not known.
EditorCompileLimits LimitsFromIdentity(int reportedInstructions, int reportedVariables, int reportedInputs,
                                       int reportedOutputs) {
  EditorCompileLimits limits;
  if (reportedInstructions > 0) limits.instructions = reportedInstructions;
  if (reportedVariables > 0) limits.variables = reportedVariables;
  limits.inputs = std::max(reportedInputs, 0);
  limits.outputs = std::max(reportedOutputs, 0);
  return limits;
}

}  // namespace ktr
