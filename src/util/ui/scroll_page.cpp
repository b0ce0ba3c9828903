#include "util/ui/scroll_page.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace ktr {

namespace {

// Scrolls vertically only: its minimum width is the contents' minimum width
// plus the scroll bar, so the window grows sideways instead (in any language)
// and no text is cut at the right edge.
class PageScrollArea : public QScrollArea {
 public:
  static constexpr int kPreferredHeight = 440;
  QSize minimumSizeHint() const override {
    QSize s = QScrollArea::minimumSizeHint();
    if (widget()) {
      const int needed =
          widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
      s.setWidth(std::max(s.width(), needed));
    }
    return s;
  }
  QSize sizeHint() const override {
    QSize s = QScrollArea::sizeHint();
    s.setWidth(std::max(s.width(), minimumSizeHint().width()));
    // As tall as the contents up to a height that suits a laptop; the window
    // takes its first height from the screen, not from this.
    if (widget()) s.setHeight(std::min(widget()->sizeHint().height() + 2 * frameWidth(), kPreferredHeight));
    return s;
  }
};

}  // namespace

QScrollArea* ScrollPage(QWidget* page, std::initializer_list<QLayout*> pinned) {
  QLayout* inner = page->layout();
  if (!inner) return nullptr;
  for (QLayout* row : pinned) {
    if (!row) continue;
    inner->removeItem(row);
    row->setParent(nullptr);
  }
  auto* contents = new QWidget;
  contents->setObjectName(page->objectName() + QStringLiteral("_Contents"));
  // setLayout takes the layout off the page and moves its widgets along.
  contents->setLayout(inner);

  auto* area = new PageScrollArea;
  area->setObjectName(page->objectName() + QStringLiteral("_Scroll"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(contents);

  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(inner->spacing() >= 0 ? inner->spacing() : 4);
  outer->addWidget(area, 1);
  int left = 0, top = 0, right = 0, bottom = 0;
  inner->getContentsMargins(&left, &top, &right, &bottom);
  for (QLayout* row : pinned) {
    if (!row) continue;
    row->setContentsMargins(left, 0, right, bottom);
    outer->addLayout(row);
  }
  return area;
}

}  // namespace ktr
