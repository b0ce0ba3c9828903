#pragma once
// Buttons that send to the controller are disabled while no controller can
// be reached, and say why when the pointer rests on them.

#include "util/language.h"

class QWidget;

namespace ktr {

inline constexpr BiText kNoConnectionHover{"Brak połączenia ze sterownikiem", "No connection to the controller"};

// reachable false: disabled, with kNoConnectionHover as its hover text.
// reachable true: enabled as `enabled` says, with its own hover text back
// (the text the widget had, or was given by a retranslation meanwhile).
void SetReachable(QWidget* widget, bool reachable, bool enabled = true);

}  // namespace ktr
