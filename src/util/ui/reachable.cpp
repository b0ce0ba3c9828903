/*
 * Switches a widget between usable and disabled for lack of a link. Its own tooltip is kept in one
 * dynamic property and the no-link text it showed in another, so the own tooltip can come back.
 */
#include "util/ui/reachable.h"

#include <QVariant>
#include <QWidget>

#include "util/ui/language_text.h"

namespace ktr {

namespace {
constexpr const char* kOwnTip = "ktrOwnToolTip";
constexpr const char* kNoLinkTip = "ktrNoLinkToolTip";
}  // namespace

void SetReachable(QWidget* widget, bool reachable, bool enabled) {
  if (!widget) return;
  const QVariant shown = widget->property(kNoLinkTip);
  const QString now = widget->toolTip();
  // Anything but the text this function put there is the widget's own.
  if (!shown.isValid() || now != shown.toString()) widget->setProperty(kOwnTip, now);
  if (!reachable) {
    const QString hover = QTr(kNoConnectionHover);
    if (widget->isEnabled()) widget->setEnabled(false);
    if (now != hover) widget->setToolTip(hover);
    // Stored on every call, so a language switch refreshes both the hint and the marker.
    widget->setProperty(kNoLinkTip, hover);
    return;
  }
  if (widget->isEnabled() != enabled) widget->setEnabled(enabled);
  // Only a widget that this function marked gets its tip restored and the marker cleared.
  if (shown.isValid()) {
    widget->setToolTip(widget->property(kOwnTip).toString());
    widget->setProperty(kNoLinkTip, QVariant());
  }
}

}  // namespace ktr
