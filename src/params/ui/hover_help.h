#pragma once
// What the help pane MemoHelp shows when the pointer rests on a control of
// the main window: the configuration controls bring "title: description"
// from the parameter table, the other pages' controls a text of their own.
// The texts follow the chosen language.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/language.h"

class QTextEdit;
class QWidget;

namespace ktr {

// nullopt for a control without help; the pane then keeps its text.
std::optional<std::string> HoverHelpText(std::string_view control, Language lang = Language::Polish);

// Every control outside the parameter table that has a help text.
const std::vector<std::string_view>& HoverHelpControls();

// Controls whose help follows the pointer moving over them, not only its
// entering: groups whose children have help of their own, so coming back
// from a child onto the group's free area shows the group's text again.
bool HoverHelpOnMove(std::string_view control);

// Shows the help of the controls under root in pane as the pointer comes
// onto them.
void InstallHoverHelp(QTextEdit* pane, QWidget* root);

}  // namespace ktr
