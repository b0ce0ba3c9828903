#pragma once
// How the workbench is asked to bring its link up at start.

#include <string>

#include "util/language.h"

namespace ktr {

// A link named on the command line: the simulator, or a serial port with an
// optional baud rate (0 keeps the window's choice).
struct LinkStartRequest {
  bool simulator = false;
  std::string port;
  int baud = 0;
  bool any() const { return simulator || !port.empty(); }
};

inline constexpr BiText kChoosePortText{"Wybierz port COM w oknie \"Ustawienia połączenia\"",
                                        "Choose a COM port in the \"Connection settings\" window"};

}  // namespace ktr
