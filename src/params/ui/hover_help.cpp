#include "params/ui/hover_help.h"

#include <algorithm>
#include <array>

#include "params/param_descriptors.h"

namespace ktr {

namespace {

struct HelpEntry {
  std::string_view control;
  std::string_view text;
  bool onMove;
};

constexpr std::string_view kDefaultsChangeable =
    "\nParametry te mogą być zmieniane podczas pracy sterownika poprzez MODBUS lub z poziomu programu sterownika.";

constexpr std::array<HelpEntry, 14> kHelp = {{
    {"GroupBox24", "", true},  // text built below: it shares its second sentence with GroupBox25
    {"GroupBox25", "", true},
    {"GroupBox18",
     "Rejestry użytkownika MODBUS (adresy 0...998) mogą być odczytywane i zapisywane poprzez MODBUS oraz używane w "
     "programie ruchu sterownika.\nRejestry od adresu 500 mogą być zapisane do pamięci nieulotnej sterownika.",
     false},
    {"Btn_ProgramVOZ", "Tworzenie programów ruchu w języku ZML (język programowania ruchu sterowników KTR)", false},
    {"GroupBox7", "Pozwala określić sposób uruchamiania programu z pamięci sterownika.", false},
    {"GroupBox19",
     "Pozwala zaprogramować sterownik programem ruchu z pliku (plk z rozszerzeniem *.voz otrzymany po kompilacji)",
     false},
    {"Btn_MSTOP", "Zatrzymanie napędu", true},
    {"Btn_EnableON", "Włączenie napędu (sygnał EN aktywny)", true},
    {"Btn_EnableOFF", "Wyłączenie napędu (sygnał EN nieaktywny)", true},
    {"Btn_PosReset", "Reset pozycji napędu.", true},
    {"Btn_EncReset",
     "Reset pozycji enkodera. Jeśli włączony tryb kontroli pozycji z enkodera nastąpi także wyzerowanie pozycji.",
     true},
    {"GroupBox20",
     "Zadanie prędkości/pozycji lub bazowanie napędu. Możliwość wyboru dwóch niezależnych wartości do zadania.", true},
    {"Btn_JOG_Minus",
     "Tryb sterowania JOG - ruch napędu w momencie wciśnięcia przycisku z prędkością w % prędkości docelowej.", true},
    {"GroupBox17", "Parametry ruchu dla zadawanych wartości prędkości/pozycji oraz JOG", true},
}};

const HelpEntry* Find(std::string_view control) {
  auto it = std::find_if(kHelp.begin(), kHelp.end(), [&](const HelpEntry& e) { return e.control == control; });
  return it == kHelp.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> HoverHelpText(std::string_view control) {
  if (control == "GroupBox24" || control == "GroupBox25") {
    std::string text = control == "GroupBox24" ? "Domyślne parametry napędu" : "Domyślne parametry ruchu";
    text += " okreslają parametry z którymi pracuje sterownik po włączeniu zasilania.";
    text += kDefaultsChangeable;
    return text;
  }
  if (const HelpEntry* e = Find(control)) return std::string(e->text);
  return ParamHoverHelp(control);
}

const std::vector<std::string_view>& HoverHelpControls() {
  static const std::vector<std::string_view> controls = [] {
    std::vector<std::string_view> v;
    for (const HelpEntry& e : kHelp) v.push_back(e.control);
    return v;
  }();
  return controls;
}

bool HoverHelpOnMove(std::string_view control) {
  const HelpEntry* e = Find(control);
  return e && e->onMove;
}

}  // namespace ktr
