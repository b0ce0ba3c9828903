/*
 * Lists each start-up window as a name and a factory, in the order Workbench::CreateWindows runs
 * them. Entries with an empty function are skipped, and only names with a factory are recorded as
 * created. The main window comes first because later factories reach into its form.
 */
#include "app/ui/window_order.h"

#include "app/ui/workbench.h"
#include "tools/ui/tools_windows.h"

namespace ktr {

// Builds a new vector on each call. The lambdas capture nothing and act on the Workbench passed
// in.
std::vector<WindowSlot> WindowCreationOrder() {
  // TFormCom comes after TFMain because its factory reads the USB device number from the main
  // window's combo box, which TFMain's factory fills from the config. All TTHelp entries after
  // TTHelp_BRAKE are made by that entry's one factory.
  return {
      {"TFMain", [](Workbench& w) { w.CreateMain(); }},
      {"TFPreview", [](Workbench& w) { w.CreatePreview(); }},
      {"TFInfo", [](Workbench& w) { w.CreateInfo(); }},
      {"TFSettings", [](Workbench& w) { w.CreateSettings(); }},
      {"TFAxisConfig", [](Workbench& w) { w.tools().CreateAxisConfig(); }},
      {"TFRerEvir", [](Workbench& w) { w.CreateRerEvir(); }},
      {"TFPosPanel", [](Workbench& w) { w.CreatePosPanel(); }},
      {"TFormUpload", {}},
      {"TFormSym", {}},
      {"TFJog", [](Workbench& w) { w.CreateJog(); }},
      {"TFVozHelp", [](Workbench& w) { w.CreateVozHelp(); }},
      {"TFGetVal", [](Workbench& w) { w.CreateGetVal(); }},
      {"TFormCom", [](Workbench& w) { w.CreateFormCom(); }},
      // The command dialogs and the register picker are made together.
      {"TTHelp_BRAKE", [](Workbench& w) { w.CreateCommandDialogs(); }},
      {"TTHelp_CIRC", {}},
      {"TTHelp_Delay", {}},
      {"TTHelp_EN", {}},
      {"TTHelp_HOME", {}},
      {"TTHelp_IFIN", {}},
      {"TTHelp_IFVar", {}},
      {"TTHelp_Jump", {}},
      {"TTHelp_Label", {}},
      {"TTHelp_MOVELIN", {}},
      {"TTHelp_MOVEPTP", {}},
      {"TTHelp_RAMP", {}},
      {"TTHelp_SETReg", {}},
      {"TTHelp_SetOUT", {}},
      {"TTHelp_SETPOS", {}},
      {"TTHelp_SETVEL", {}},
      {"TTHelp_STOP", {}},
      {"TTHelp_WAITPOS", {}},
      {"TTHelp_ZEROPOS", {}},
      {"TTHelp_SelectRegister", {}},
      {"TFEncTest", [](Workbench& w) { w.tools().CreateEncTest(); }},
      {"TFDevInfo", [](Workbench& w) { w.CreateDevInfo(); }},
      {"TFdevKTR320", [](Workbench& w) { w.CreateDevKTR320(); }},
      {"TFdevKTR310", [](Workbench& w) { w.CreateDevKTR310(); }},
  };
}

}  // namespace ktr
