#pragma once
// The order in which the workbench creates its windows at start-up. Every
// window is created once, completely, before the next; the main window comes
// first so the others may refer to it, and the connection window after the
// main window has loaded the USB device number. Windows that this build does
// not have yet keep their place with no factory and are skipped.

#include <functional>
#include <vector>

namespace ktr {

class Workbench;

struct WindowSlot {
  const char* className;
  std::function<void(Workbench&)> create;  // empty: not part of this build
};

std::vector<WindowSlot> WindowCreationOrder();

}  // namespace ktr
