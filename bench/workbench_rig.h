#pragma once
// The whole workbench for a benchmark over the real serial path: every window
// made, the main window and the program editor shown, on `serial` with no
// USB and the boxes of `dialogs`, its config.ini at `configPath`.

#include <string>

#include "app/ui/link_stack.h"
#include "app/ui/workbench.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/ui/tform_com.h"

namespace ktr::bench {

struct WorkbenchRig {
  WorkbenchRig(const std::string& configPath, SerialPort& serial, Dialogs& dialogs)
      : workbench(configPath, Platform(serial, dialogs)) {
    workbench.CreateWindows();
    workbench.Show();
    workbench.ShowProgramEditor();
  }
  // Connects the serial link to `device`; false when the baud rate is not offered.
  bool Connect(const std::string& device, int baud) {
    workbench.formCom().ChooseSerial();
    ConnectionManager& link = workbench.link().Manager();
    link.SelectPortName(device);
    if (!link.SelectBaud(baud)) return false;
    link.Connect();
    return true;
  }

  NullHidBackend hid;
  Workbench workbench;

 private:
  WorkbenchPlatform Platform(SerialPort& serial, Dialogs& dialogs) {
    WorkbenchPlatform p;
    p.serial = &serial;
    p.hid = &hid;
    p.dialogs = &dialogs;
    return p;
  }
};

}  // namespace ktr::bench
