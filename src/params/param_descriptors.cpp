/*
 * Holds one constant table that describes every configuration control: its vocabulary key, the
 * page control's name, the name of the block field it fills, its kind, its minimum and maximum,
 * the decimals shown, the number of list entries and their texts, and a Polish and an English
 * title and help. FindParamByKey and FindParamByControl search the table front to back and return
 * the first match; each key and each control name appears in it once. The page code reads ranges
 * and option counts through these lookups, and ParamHoverHelp builds tooltip text from the titles
 * and helps.
 */
#include "params/param_descriptors.h"

#include <algorithm>

namespace ktr {

namespace {

using O = std::array<std::string_view, ParamDescriptor::kMaxOptions>;

// Polish help shared by the left and right home/limit input lists in place of per-entry help;
// entries 6 to 8 of those lists are marked as encoder channels.
constexpr std::string_view kEncoderInputWarning = "UWAGA: Dla pracy z enkoderem nie należy wybierać wejść enkodera.";
// English help for the same two lists, chosen when the hover language is English.
constexpr std::string_view kEncoderInputWarningEn =
    "NOTE: Do not choose the encoder inputs when working with an encoder.";
// English help shared by the two limit check boxes, which together fill one LimitMode byte.
constexpr std::string_view kLimitHelpEn =
    "Sets the limit switches that bound the drive's range of motion:\n"
    "\tKL - left limit switch (motion towards \"-\")\n"
    "\tKR - right limit switch (motion towards \"+\")\n"
    "\tKL+KR - both limit switches";

// For a List row the minimum is 0 and the maximum is the option count minus one (UNIT: 0 to 5 over
// 6 entries). MBUS_ADR is the exception: 1 to 32 are addresses, and index i is address i + 1. For
// NumberList rows the minimum and maximum bound the numbers the entries hold. The decimals column
// is 5 for GEAR and 3 for the other decimal fields, the same digits ShowBlocksOnPage formats them
// with. Two rows name LimitMode, because the left and right boxes are its values 1 and 2.
constexpr ParamDescriptor kTable[] = {
    // Lists with vocabulary keys.
    {"UNIT", "Cb_Units", "Unit", ParamKind::List, 0, 5, 0, 6, O{"imp", "obr", "st", "mm", "cm", "m"}, "Jednostki ruchu",
     "Określa jednostkę ruchu napędu:\n"
     "\timp - impulsy\n"
     "\tobr - obroty\n"
     "\tst - stopnie\n"
     "\tmm - milimetry\n"
     "\tcm - centymetry\n"
     "\tm - metry",
     "Motion units",
     "Sets the drive's unit of motion:\n"
     "\timp - pulses\n"
     "\tobr - revolutions\n"
     "\tst - degrees\n"
     "\tmm - millimetres\n"
     "\tcm - centimetres\n"
     "\tm - metres"},
    {"HOME", "Cb_HomeMode", "HomeMode", ParamKind::List, 0, 4, 0, 5, O{"HOME0", "HOME1", "HOME2", "HOME3", "HOME4"},
     "Tryb bazowania",
     "Określa sposób bazowania napędu:\n"
     "\tHOME0 - bazowanie proste (zatrzymanie po dojeździe do czujnika)\n"
     "\tHOME1 - bazowanie precyzyjne tryb 1 (dojazd do czujnika i powolny zjazd z czujnika do zaniku sygnału)\n"
     "\tHOME2 - bazowanie precyzyjne tryb 2 (dojazd do czujnika i powolny przejazd przez czujnik do zaniku "
     "sygnału)\n"
     "\tHOME3 - bazowanie enkoder tryb 1 (dojazd do zderzaka mechanicznego i powrót do kanału C)\n"
     "\tHOME4 - bazowanie enkoder tryb 2 (dojazd do krańcówki i powrót do kanału C)",
     "Homing mode",
     "Sets how the drive homes:\n"
     "\tHOME0 - simple homing (stop on reaching the sensor)\n"
     "\tHOME1 - precise homing mode 1 (run to the sensor, then slowly off the sensor until the signal goes)\n"
     "\tHOME2 - precise homing mode 2 (run to the sensor, then slowly through the sensor until the signal goes)\n"
     "\tHOME3 - encoder homing mode 1 (run to a mechanical stop and back to channel C)\n"
     "\tHOME4 - encoder homing mode 2 (run to the limit switch and back to channel C)"},
    {"HOME_KL", "Cb_InputL", "InKL", ParamKind::List, 0, 9, 0, 10,
     O{"IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7 (ENCA)", "IN8 (ENCB", "IN9 (ENCC)", "OFF"},
     "Wejście sygnału bazowania/krańcowego lewego", kEncoderInputWarning, "Input of the home/left limit signal",
     kEncoderInputWarningEn},
    {"HOME_KR", "Cb_InputR", "InKR", ParamKind::List, 0, 9, 0, 10,
     O{"IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7 (ENCA)", "IN8 (ENCB", "IN9 (ENCC)", "OFF"},
     "Wejście sygnału bazowania/krańcowego prawego", kEncoderInputWarning, "Input of the home/right limit signal",
     kEncoderInputWarningEn},
    {"POSCTR", "Edit_CotrolPosMode", "PosCtrlMode", ParamKind::List, 0, 1, 0, 2, O{"OFF", "ENCODER"},
     "Kontroli pozycji silnika",
     "Określa sposób kontroli pozycji silnika:\n"
     "\tOFF - brak kontroli pozycji\n"
     "\tENCODER - kontrola pozycji przez enkoder\n"
     "\tENCFOLLOW - nadążanie za pozycją enkodera",
     "Motor position control",
     "Sets how the motor position is checked:\n"
     "\tOFF - no position control\n"
     "\tENCODER - position control by the encoder\n"
     "\tENCFOLLOW - following the encoder position"},
    {"ERRCTR", "Cb_ErrorMode", "ErrCtrlMode", ParamKind::List, 0, 3, 0, 4,
     O{"NONE", "ERRMODE 0", "ERRMODE 1", "ERRMODE 2"}, "Reakcja na wykrycie zatrzymania napędu",
     "Określa reakcję na wykrycie zgubienia kroków (zatrzymania napędu). Działa tylko przy kontroli pozycji "
     "przez enkoder:\n"
     "\tNONE - brak reakcji\n"
     "\tERRMODE 0 - zatrzymanie napędu i ustawienie statusu napędu na błąd pozycji (M_POS_ERROR)\n"
     "\tERRMODE 1 - jak ERRMODE 0 oraz zatrzymanie programu\n"
     "\tERRMODE 2 - jak ERRMODE 1 oraz załączenie wyjścia OUT1",
     "Reaction to a stalled drive",
     "Sets the reaction to lost steps (a stalled drive). Works only with position control by the encoder:\n"
     "\tNONE - no reaction\n"
     "\tERRMODE 0 - stop the drive and set the drive status to position error (M_POS_ERROR)\n"
     "\tERRMODE 1 - as ERRMODE 0 and stop the program\n"
     "\tERRMODE 2 - as ERRMODE 1 and switch output OUT1 on"},
    {"IO_FILTER", "Cb_Filter_IN", "Filter", ParamKind::List, 0, 6, 0, 7,
     O{"1ms", "10ms", "50ms", "100ms", "250ms", "500ms", "1s"}, "Poziom filtracji wejścia",
     "Minimalny czas jaki musi byc podany na wejście by je aktywować ", "Input filter level",
     "The shortest time a signal must be present on the input to activate it"},

    // Decimal fields.
    {"GEAR", "Edit_RevCoef", "Gear", ParamKind::Decimal, -999999, 999999, 5, 0, O{},
     "Przelicznik impulsów na jednostkę.",
     "Określa ilość impulsów silnika przypadających na wybraną jednostkę ruchu.\n"
     "Przykład: 400 impulsów na 1 mm.",
     "Pulses per unit.",
     "Sets the number of motor pulses per chosen unit of motion.\n"
     "Example: 400 pulses per 1 mm."},
    {"VEL", "Edit_Vmax", "Vel", ParamKind::Decimal, 0, 999999, 3, 0, O{}, "Domyślna prędkość [UNIT/s]",
     "Określa prędkość maksymalną dla trybu pozycji.", "Default velocity [UNIT/s]",
     "Sets the maximum velocity for position mode."},
    {"ACC", "Edit_Acc", "Acc", ParamKind::Decimal, 0, 999999, 3, 0, O{}, "Domyślne przyspieszenie [UNIT/s^2]",
     "Określa przyspieszenie podczas rozpędzania napędu.\n"
     "Przykład: 10 [UNIT/s^2] oznacza osiągnięcie prędkości 10 [UNIT/s] w ciągu jednej sekundy.",
     "Default acceleration [UNIT/s^2]",
     "Sets the acceleration while the drive speeds up.\n"
     "Example: 10 [UNIT/s^2] means reaching a velocity of 10 [UNIT/s] within one second."},
    {"DEC", "Edit_Dec", "Dec", ParamKind::Decimal, 0, 999999, 3, 0, O{}, "Domyślne opóźnienie [UNIT/s^2]",
     "Określa opóźnienie podczas hamowania napędu.\n"
     "Przykład: 10 [UNIT/s^2] oznacza wyhamowanie z prędkości 10 [UNIT/s] do zera w ciągu jednej sekundy.",
     "Default deceleration [UNIT/s^2]",
     "Sets the deceleration while the drive brakes.\n"
     "Example: 10 [UNIT/s^2] means braking from 10 [UNIT/s] to zero within one second."},
    {"AIN_LO", "Edit_AinMin", "LoVal", ParamKind::Decimal, 0, 999999, 3, 0, O{}, "Wartość dla sygnału wejściowego 0V",
     "Wartość jaką przyjmie zmienna AIN1 dla napięcia 0V.", "Value for a 0V input signal",
     "The value the variable AIN1 takes for 0V."},
    {"AIN_HI", "Edit_AinMax", "HiVal", ParamKind::Decimal, 0, 999999, 3, 0, O{}, "", "", "", ""},

    // Integer fields.
    {"ENC_RESOL", "Edit_EncoderResolution", "EncResol", ParamKind::Integer, 0, 65535, 0, 0, O{},
     "Ilość impulsów enkodera na obrót silnika",
     "Określa ilość impulsów enkodera na pełny obrót napędu, na którym enkoder jest zamontowany, z "
     "uwzględnieniem kwadratury (x4).\n"
     "Przykład: enkoder 400 impulsów/obr wymaga wartości 1600.",
     "Encoder pulses per motor revolution",
     "Sets the number of encoder pulses per full revolution of the drive the encoder is mounted on, with "
     "quadrature (x4).\n"
     "Example: an encoder with 400 pulses/rev needs the value 1600."},
    {"ENC_OFFSET", "Edit_EncOffset", "EncOffset", ParamKind::Integer, 0, 65535, 0, 0, O{},
     "Domyślna wartość enkodera po resecie", "Wartość enkodera po resecie ", "Default encoder value after a reset",
     "Encoder value after a reset"},
    {"KP", "Edit_Kp", "Kp", ParamKind::Integer, 0, 1000, 0, 0, O{}, "Wzmocnienie regulatora pozycji",
     "Określa wzmocnienie regulatora pozycji przy kontroli pozycji przez enkoder. Większa wartość powoduje "
     "szybsze ustalenie pozycji po zgubieniu kroków.",
     "Position controller gain",
     "Sets the gain of the position controller under position control by the encoder. A larger value "
     "settles the position faster after lost steps."},
    {"CORR_VMAX", "Edit_CorrectionVMAXpercent", "CorrectionVMAXpercent", ParamKind::Integer, 1, 100, 0, 0, O{},
     "Procent prędkości Vmax korekcji pozycji",
     "Określa procent zadanej prędkości maksymnalnej (VMax) do którego ograniczona zostanie prędkość podczas "
     "korekcji pozycji. ",
     "Percent of Vmax for position correction",
     "Sets the percentage of the maximum velocity (VMax) the velocity is limited to while the position is "
     "corrected."},
    {"LOCK_TIME", "Edit_TimeToError", "MotorLockTimeToError", ParamKind::Integer, 10, 65535, 0, 0, O{},
     "Czas (ms) zablokowania napędu do błędu",
     "Określa czas (w milisekundach), dla zablokowanego napędu, po którym następuje sygnalizacja błędu pozycji.",
     "Time (ms) of a locked drive until an error",
     "Sets the time (in milliseconds) after which a locked drive signals a position error."},

    // Scroll bars, check boxes and number lists.
    {"CURRENT", "ScrollBar_Current", "DriverCurrent", ParamKind::Scroll, 5, 100, 0, 0, O{}, "", "", "", ""},
    {"CURRENT_RED", "ScrollBar_RedCurrent", "DriverCurrentRed", ParamKind::Scroll, 5, 100, 0, 0, O{}, "", "", "", ""},
    {"LIMIT_KL", "Cb_LimiitPosL", "LimitMode", ParamKind::Check, 0, 1, 0, 0, O{}, "Kontrola skrajnych pozycji",
     "Określa sygnały krańcowe ograniczające zakres ruchu napędu:\n"
     "\tKL - krańcówka lewa (ruch w stronę \"-\")\n"
     "\tKR - krańcówka prawa (ruch w stronę \"+\")\n"
     "\tKL+KR - obie krańcówki",
     "Limit position control", kLimitHelpEn},
    {"LIMIT_KR", "Cb_LimiitPosR", "LimitMode", ParamKind::Check, 0, 1, 0, 0, O{}, "Kontrola skrajnych pozycji",
     "Określa sygnały krańcowe ograniczające zakres ruchu napędu:\n"
     "\tKL - krańcówka lewa (ruch w stronę \"-\")\n"
     "\tKR - krańcówka prawa (ruch w stronę \"+\")\n"
     "\tKL+KR - obie krańcówki",
     "Limit position control", kLimitHelpEn},
    {"IO_LEVEL", "Cb_Neg_IN", "Level", ParamKind::Check, 0, 1, 0, 0, O{}, "Poziom sterowania wejścia ",
     "Poziom sygnału (0-LOW lub 24V-HIGH)  podany na wejście oznaczający stan wysoki (1/ON). ", "Input signal level",
     "The signal level (0-LOW or 24V-HIGH) on the input that means the high state (1/ON)."},
    {"MOTOR_RESOL", "ComboBox_MotorResol", "MotorSteps", ParamKind::List, 0, 5, 0, 6,
     O{"400   (0,9°)", "300   (1,2°)", "200   (1,8°)", "100   (3,6°)", "48     (7,5°)", "24     (15°)"}, "", "", "",
     ""},
    {"STEP_DIV", "ComboBox_StepDiv", "DriverDivSteps", ParamKind::NumberList, 2, 128, 0, 8,
     O{"2", "8", "10", "16", "20", "32", "40", "64"}, "Podział kroku sterownika",
     "Określa podział kroku sterownika. Im większy podział tym precyzyjniej można ustalić pozycję napędu.",
     "Driver step division",
     "Sets the driver's step division. The larger the division, the more precisely the drive position can be set."},
    {"MBUS_RATE", "ComboBox_MBusRate", "Baud", ParamKind::NumberList, 9600, 921600, 0, 8,
     O{"9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"}, "Prędkość transmisji",
     "Określa prędkość transmisji połączenia szeregowego.", "Transmission speed",
     "Sets the speed of the serial connection."},
    {"MBUS_ADR", "ComboBox_ModbusAdr", "ID", ParamKind::List, 1, 32, 0, 32,
     O{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
       "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32"},
     "Adres slave urządzenia", "Określa adres slave urządzenia do połączenia z urządzeniem MASTER.",
     "Device slave address", "Sets the device's slave address for the connection with the MASTER device."},
    {"MBUS_DELAY", "CB_ModbusAckDelay", "AckDelay", ParamKind::Check, 0, 1, 0, 0, O{}, "", "", "", ""},
    {"RUN_MODE", "Rb_RunProgramMode", "Activate", ParamKind::List, 0, 2, 0, 3,
     O{"Nie aktywuj automatycznie programu ruchu", "Aktywuj program ruchu po włączeniu zasilania",
       "Aktywuj program ruchu wejściem IN1 (stanem wysokim)"},
     "", "", "", ""},
};

// A family control ("Cb_Filter_IN") matches its numbered members "Cb_Filter_IN1" .. "Cb_Filter_IN9".
bool ControlMatches(std::string_view family, std::string_view control) {
  // An exact match covers every ordinary row, and also a family row asked for by its own name.
  if (family == control) return true;
  // Only these two rows stand for nine numbered controls each; every other row must match exactly.
  bool isFamily = family == "Cb_Filter_IN" || family == "Cb_Neg_IN";
  // A member name is the family name plus exactly one character, so "Cb_Filter_IN10" fails here on
  // length.
  if (!isFamily || control.size() != family.size() + 1 || !control.starts_with(family)) return false;
  char digit = control.back();
  // The added character must be a digit from 1 to 9, one per input of ConfigPage::kInputs;
  // "Cb_Filter_IN3" matches, while "Cb_Filter_IN0" and "Cb_Filter_INx" do not.
  return digit >= '1' && digit <= '9';
}

}  // namespace

// The whole table as a read-only span in row order; the array has static storage, so the span
// stays valid for the program's whole run.
std::span<const ParamDescriptor> ParamDescriptors() { return kTable; }

const ParamDescriptor* FindParamByKey(std::string_view key) {
  // Linear search by vocabulary key; for an unknown key it returns nullptr, which OptionCount
  // turns into 0 options.
  auto it = std::find_if(std::begin(kTable), std::end(kTable), [&](const ParamDescriptor& d) { return d.key == key; });
  // The pointer addresses a row inside the static table, so callers may keep it.
  return it == std::end(kTable) ? nullptr : &*it;
}

const ParamDescriptor* FindParamByControl(std::string_view control) {
  // Searches by control name through ControlMatches, so a numbered input control such as
  // "Cb_Neg_IN5" finds the IO_LEVEL row. It returns nullptr when nothing matches, and the page's
  // Param helper dereferences the result, so every name it passes must be in the table.
  auto it = std::find_if(std::begin(kTable), std::end(kTable),
                         [&](const ParamDescriptor& d) { return ControlMatches(d.control, control); });
  return it == std::end(kTable) ? nullptr : &*it;
}

// Tooltip text in the form "title: help" in the chosen language; for Cb_Units in English it starts
// "Motion units: Sets the drive's unit of motion:".
std::optional<std::string> ParamHoverHelp(std::string_view control, Language lang) {
  const ParamDescriptor* d = FindParamByControl(control);
  // The Polish title decides whether help exists, even for English. AIN_HI, the scroll bars,
  // MOTOR_RESOL, MBUS_DELAY and RUN_MODE have an empty one and give nullopt, so those controls
  // show no help.
  if (!d || d->title.empty()) return std::nullopt;
  // Any language other than English gets the Polish texts.
  const bool en = lang == Language::English;
  // The title is copied into an owning string because the table holds only views.
  std::string text(en ? d->titleEn : d->title);
  text += ": ";
  text += en ? d->helpEn : d->help;
  return text;
}

}  // namespace ktr
