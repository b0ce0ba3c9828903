#pragma once
// The help pane under the pages (MemoHelp): asks for a few lines of height
// only, so the pages keep the window's height; a longer text scrolls, and
// the splitter above it lets the user make it taller.

#include <QTextEdit>

namespace ktr {

class HelpPane : public QTextEdit {
 public:
  explicit HelpPane(QWidget* parent = nullptr) : QTextEdit(parent) {}
  QSize sizeHint() const override {
    const int lines = 3;
    return {QTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * lines + 2 * frameWidth() + 8};
  }
};

}  // namespace ktr
