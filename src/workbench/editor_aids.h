#pragma once
// The small state machines around the program editor: the status field, the
// collapsible console, the sliding hints panel, the walk over error marks,
// the line tools, and the texts the compile button prints before a run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/rgb.h"
#include "workbench/editor_document.h"

namespace ktr {

// The status field at the bottom of the editor. A message stays for its tick
// count of MainTimer ticks; -1 keeps it until another replaces it.
class StatusField {
 public:
  struct View {
    std::string text = "...";
    std::optional<Rgb> background;  // nullopt: the system's button face
  };

  // The background changes at once; the text with the next tick.
  void Show(std::string text, std::optional<Rgb> background, int ticks);
  // One MainTimer tick.
  void Tick();
  const View& view() const { return view_; }

 private:
  std::string text_;
  int ticks_ = 0;
  View view_;
};

// "Online" on #AFD887 while the link is connected, "Offline" on #FD7C66.
struct LinkFieldView {
  const char* text;
  Rgb background;
};
LinkFieldView LinkField(bool connected);

// The console panel under the editor and its "Ukryj"/"Pokaż" button.
class ConsolePanel {
 public:
  static constexpr int kCollapsedHeight = 50;
  static constexpr int kMinShownHeight = 160;
  static constexpr int kMinHeight = 40;
  static constexpr int kMaxHeight = 250;

  explicit ConsolePanel(int height) : height_(height) {}

  int height() const { return height_; }
  // The splitter moved the panel (kept within 40..250).
  void SetHeight(int height);
  bool textShown() const { return textShown_; }
  bool splitterEnabled() const { return textShown_; }
  // "Ukryj" while shown, "Pokaż" while collapsed, in the active language.
  std::string ButtonCaption() const;
  void Toggle();

 private:
  int height_;
  bool textShown_ = true;
  std::optional<int> remembered_;
};

// The hints panel's slide: 20 pixels every 10 ms between 300 and 20.
class HintsSlider {
 public:
  static constexpr int kExpandedWidth = 300;
  static constexpr int kCollapsedWidth = 20;
  static constexpr int kStep = 20;
  static constexpr int kTickMs = 10;

  int width() const { return width_; }
  bool collapsed() const { return collapsed_; }
  // The button's picture name, "IMG_SLIDE_LEFT" or "IMG_SLIDE_RIGHT".
  const char* image() const { return image_; }
  // The button: flips the target state; the timer then runs Tick.
  void Toggle() { collapsed_ = !collapsed_; }
  // One timer tick; false once the slide has ended (stop the timer).
  bool Tick();

 private:
  int width_ = kExpandedWidth;
  bool collapsed_ = false;
  const char* image_ = "IMG_SLIDE_LEFT";
};

// "->" and F4 go to the first marked line below the caret, "<-" and
// Shift+F4 to the last one above it, coming round from the other end as in
// an IDE; nullopt without marks or when the caret's line is the only one.
std::optional<int> NextMarkedLine(const std::vector<int>& markedLines, int caretLine);
std::optional<int> PreviousMarkedLine(const std::vector<int>& markedLines, int caretLine);

// "Wytnij linię", "Kopiuj linię", "Wklej linię".
class LineTools {
 public:
  void Cut(EditorDocument& doc);
  void Copy(const EditorDocument& doc);
  // Inserts the kept text as a line before the caret line.
  void Paste(EditorDocument& doc) const;
  const std::string& clipboard() const { return clipboard_; }

 private:
  std::string clipboard_;
};

// The two lines the compile button prints before the run: 52 dashes, then
// "Kompilacja: " with the local date and time as the system writes them.
std::string CompileSeparatorLine();
std::string CompileStartLine(const std::string& date, const std::string& time);

// An error the as-you-type check found.
struct Diagnostic {
  int line = 0;         // 0-based
  std::string message;  // the console line the full compile would print (UTF-8)
  bool operator==(const Diagnostic&) const = default;
};

// What a compile from the editor gave.
struct EditorCompileResult {
  bool ok = false;
  std::uint16_t checksum = 0;  // 0 after a failed run
  bool fileWritten = false;    // the compiled file beside the program
};

// The compile limits from the controller's identification: the reported
// instruction and variable counts, 0 meaning the default; the digital inputs
// and outputs, 0 meaning not known.
struct EditorCompileLimits {
  int instructions = 2000;
  int variables = 128;
  int inputs = 0;
  int outputs = 0;
};
EditorCompileLimits LimitsFromIdentity(int reportedInstructions, int reportedVariables, int reportedInputs = 0,
                                       int reportedOutputs = 0);

}  // namespace ktr
