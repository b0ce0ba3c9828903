/*
 * Colours ZML source and sets fold levels line by line. styleText resumes from the state stored on
 * the line before the asked range and runs HighlightZmlLine and FoldZmlLine on each line. It
 * writes the style runs and the fold level, then stores the packed state on the line. It goes on
 * past the range until a line's stored state is unchanged. The constructor applies one monospace
 * base font with each style's colour, font and paper; SetReadOnlyLook swaps the paper of all
 * styles.
 */
#include "workbench/ui/zml_lexer.h"

#include "workbench/ui/qsci.h"
#include "workbench/zml_highlight.h"

namespace ktr {

namespace {

// Line state: bit 0 = a block comment is open at the end of the line,
// the rest = block depth after the line; +1 so that 0 means "not styled yet".
int PackState(bool comment, int depth) { return ((depth << 1) | (comment ? 1 : 0)) + 1; }
// A state of 0 or less (a line never styled) reads as no open comment, depth 0. Example:
// PackState(true, 2) = ((2<<1)|1)+1 = 6; unpacking 6 gives 5, comment bit 1, depth 2.
void UnpackState(int state, bool& comment, int& depth) {
  if (state <= 0) {
    comment = false;
    depth = 0;
    return;
  }
  --state;
  comment = (state & 1) != 0;
  depth = state >> 1;
}

}  // namespace

ZmlLexer::ZmlLexer(QObject* parent) : QsciLexerCustom(parent) {
  base_ = QFont(QStringLiteral("Courier New"));
  base_.setStyleHint(QFont::Monospace);
  base_.setFixedPitch(true);
  // 13 pixels on a 96 dpi screen; the editor component sizes its fonts in points.
  base_.setPointSizeF(9.75);
  setDefaultFont(base_);
  for (int s = 0; s < kZmlStyleCount; ++s) {
    setColor(defaultColor(s), s);
    setFont(defaultFont(s), s);
    setPaper(defaultPaper(s), s);
  }
}

QString ZmlLexer::description(int style) const {
  static const char* names[kZmlStyleCount] = {"Default", "Keyword", "Motion",     "Function", "Register", "On",   "Off",
                                              "Number",  "Comment", "Definition", "Modbus",   "Position", "Label"};
  return style >= 0 && style < kZmlStyleCount ? QString::fromLatin1(names[style]) : QString();
}

QColor ZmlLexer::defaultColor(int style) const {
  switch (static_cast<ZmlStyle>(style)) {
    case ZmlStyle::Keyword:
      return Qt::black;
    case ZmlStyle::Motion:
    case ZmlStyle::ModbusRegister:
      return QColor(0, 128, 128);  // teal
    case ZmlStyle::Function:
      return QColor(0, 0, 128);  // navy
    case ZmlStyle::Register:
      return QColor(128, 0, 128);  // purple
    case ZmlStyle::OnConstant:
    case ZmlStyle::Definition:
      return QColor(0, 128, 0);  // green
    case ZmlStyle::OffConstant:
      return QColor(255, 0, 0);
    case ZmlStyle::Number:
    case ZmlStyle::Position:
      return QColor(0, 0, 255);
    case ZmlStyle::Comment:
      return QColor(128, 128, 128);
    case ZmlStyle::Label:
      return QColor(255, 0, 255);  // fuchsia
    default:
      return Qt::black;
  }
}

QFont ZmlLexer::defaultFont(int style) const {
  QFont f = base_;
  switch (static_cast<ZmlStyle>(style)) {
    case ZmlStyle::Keyword:
    case ZmlStyle::Motion:
    case ZmlStyle::Function:
    case ZmlStyle::Register:
    case ZmlStyle::OnConstant:
    case ZmlStyle::OffConstant:
    case ZmlStyle::ModbusRegister:
    case ZmlStyle::Position:
    case ZmlStyle::Label:
      f.setBold(true);
      break;
    default:
      break;
  }
  return f;
}

QColor ZmlLexer::defaultPaper(int) const { return readOnly_ ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white); }

void ZmlLexer::SetReadOnlyLook(bool readOnly) {
  readOnly_ = readOnly;
  // Style -1 sets the paper of every style at once; the default paper is set too, so unstyled
  // areas match.
  setPaper(defaultPaper(0), -1);
  setDefaultPaper(defaultPaper(0));
}

void ZmlLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed) return;
  int line = int(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int lastLine = int(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
  const int lineCount = ed->lines();
  bool comment = false;
  int depth = 0;
  if (line > 0) UnpackState(int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)), comment, depth);
  for (; line < lineCount; ++line) {
    const int from = int(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    const int to = int(ed->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line));
    const int next = line + 1 < lineCount ? int(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1)) : to;
    QByteArray bytes(to - from, '\0');
    if (to > from) ed->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));

    // Both helpers must start from the same entry state, so folding gets copies. The comment flag
    // kept is the one HighlightZmlLine leaves, and the depth is the one FoldZmlLine leaves.
    bool foldComment = comment;
    int foldDepth = depth;
    const FoldLine fold = FoldZmlLine(text, foldDepth, foldComment);
    const std::vector<StyleRun> runs = HighlightZmlLine(text, comment);
    depth = foldDepth;

    startStyling(from);
    int at = 0;
    for (const StyleRun& r : runs) {
      // Gaps between runs get the Default style so every byte of the line is styled.
      if (r.start > at) setStyling(r.start - at, int(ZmlStyle::Default));
      setStyling(r.length, int(r.style));
      at = r.start + r.length;
    }
    // next is the following line's start (or the line end on the last line), so this also styles
    // the end-of-line characters.
    if (next > from + at) setStyling(next - from - at, int(ZmlStyle::Default));

    int level = QsciScintilla::SC_FOLDLEVELBASE + fold.level;
    // The header flag makes the line a fold point in the editor.
    if (fold.header) level |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
    ed->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, level);

    const int state = PackState(comment, depth);
    const int old = int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line));
    ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, state);
    // Past the asked range, stop once a line ends as it did before: the
    // lines after it are painted right already.
    if (line >= lastLine && old == state) break;
  }
}

}  // namespace ktr
