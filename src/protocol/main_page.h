#pragma once
// The pages of the main window's page control that the protocol layer asks
// about.

namespace ktr {

enum class MainPage {
  Control,   // Page_Control "Sterowanie manualne"
  Config,    // Page_Config "Konfiguracja"
  Program,   // Page_Program "Program ruchu"
  UserRegs,  // Page_UserRegs
  Other,
};

}  // namespace ktr
