#pragma once
// Colour helpers shared by the diagnostic windows.

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <optional>

#include "util/rgb.h"

namespace ktr {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Paints the widget's text background (QPalette::Base), or restores the
// style's own when colour is empty.
inline void SetBaseColour(QWidget* widget, std::optional<Rgb> colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Base, colour ? ToQColor(*colour) : widget->style()->standardPalette().color(QPalette::Base));
  widget->setPalette(p);
}

}  // namespace ktr
