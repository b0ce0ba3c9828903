#pragma once
// Pages taller than a laptop screen scroll instead of pushing the window's
// minimum height past the screen edge.

#include <initializer_list>

class QLayout;
class QScrollArea;
class QWidget;

namespace ktr {

// Moves the page's layout, with everything in it, into a scroll area that
// fills the page. Rows listed in `pinned` (layouts of the page's layout, for
// example a row of action buttons) are taken out first and stay below the
// scroll area, always visible. The page's named layout keeps working: it is
// the layout of the scrolled contents afterwards.
QScrollArea* ScrollPage(QWidget* page, std::initializer_list<QLayout*> pinned = {});

}  // namespace ktr
