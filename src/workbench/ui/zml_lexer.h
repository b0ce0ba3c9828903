#pragma once
// The ZML lexer of the program editor: paints the colouring classes that
// HighlightZmlLine computes and sets the fold levels of IF/WHILE/SWITCH
// blocks. Each line's state (block comment open, block depth) is kept in the
// editor's line state so a change repaints only from the changed line on.

#include "workbench/ui/qsci.h"

namespace ktr {

class ZmlLexer : public QsciLexerCustom {
  Q_OBJECT
 public:
  explicit ZmlLexer(QObject* parent = nullptr);

  const char* language() const override { return "ZML"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  QColor defaultPaper(int style) const override;
  void styleText(int start, int end) override;

  // Read-only text has its own background.
  void SetReadOnlyLook(bool readOnly);
  QFont baseFont() const { return base_; }

 private:
  QFont base_;
  bool readOnly_ = false;
};

}  // namespace ktr
