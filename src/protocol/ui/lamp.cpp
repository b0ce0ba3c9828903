/*
 * Paints a round lamp centred in the widget, filled with its colour, and repaints only when that
 * colour changes.
 */
#include "protocol/ui/lamp.h"

#include <QPainter>

namespace ktr {

Lamp::Lamp(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

void Lamp::setColor(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

void Lamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // At 18 by 18 this gives a 16-pixel circle, leaving room for the 1-pixel outline.
  const int d = qMin(width(), height()) - 2;
  const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(colour_);
  p.drawEllipse(r);
}

}  // namespace ktr
