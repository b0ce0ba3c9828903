/*
 * Implements LinkLabel's hover styling and click handling: a release always emits activated, then
 * opens the URL only when it is valid.
 */
#include "app/ui/link_label.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace ktr {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral("color: %1;").arg(palette().color(QPalette::Link).name()));
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  unsetCursor();
  setStyleSheet(QStringLiteral("color: black;"));
  QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // An unset or invalid target falls back to parsing the label's own text as a URL.
  const QUrl url = target_.isValid() ? target_ : QUrl::fromUserInput(text());
  Q_EMIT activated(url);
  if (!url.isValid()) return;
  if (opener_) {
    opener_(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

}  // namespace ktr
