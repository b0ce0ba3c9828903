// The parameter descriptor table against the parameter tables as documented
// for the controller: every bound, every number format, every option text and
// every hover title. The expected rows below are written out from the block
// layout and the configuration page documentation, not from the code, so a
// wrong bound or a misspelt option fails here even when the rest of the
// program agrees with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "param_names.h"
#include "params/config_page.h"
#include "params/param_descriptors.h"

namespace ktr {
namespace {

// One documented row: the control, the block field it fills, its kind, bounds, write-back
// decimals, option texts and hover help. For lists, min and max are the block values of the first
// and last option.
struct ExpectedParam {
  const char* control;
  const char* field;
  ParamKind kind;
  double min;
  double max;
  int decimals;  // decimals written back (decimal fields), 0 otherwise
  std::vector<std::string_view> options;
  // Hover help: the title, and the description exactly or only how it begins
  // (long descriptions are documented in outline). Empty title: no hover help.
  const char* title;
  const char* help;
  // When true, help only has to begin with the documented text, so an empty help with true accepts
  // any description.
  bool helpIsPrefix;
};

// Lets gtest print a failing parameter by its control name instead of dumping the struct's bytes.
void PrintTo(const ExpectedParam& c, std::ostream* os) { *os << c.control; }

// Shared by the left and right home/limit inputs: ten entries, indexes 0 to 9, with OFF last.
const std::vector<std::string_view> kInputChoice = {"IN1", "IN2",        "IN3",       "IN4",        "IN5",
                                                    "IN6", "IN7 (ENCA)", "IN8 (ENCB", "IN9 (ENCC)", "OFF"};
const char* const kEncoderWarning = "UWAGA: Dla pracy z enkoderem nie należy wybierać wejść enkodera.";

std::vector<std::string_view> Addresses() {
  // Kept in a function-static vector so the returned string_views stay valid after the call. It is
  // filled once with "1" to "32" and never grows again, so its buffer never moves.
  static std::vector<std::string> texts;
  if (texts.empty())
    for (int i = 1; i <= 32; ++i) texts.push_back(std::to_string(i));
  return {texts.begin(), texts.end()};
}

const std::vector<ExpectedParam>& Expected() {
  // Built once on first use. Both limit checks feed the same LimitMode field. The address list is
  // bounded 1 to 32 because its block value is the index plus one. NumberList bounds are the first
  // and last numbers (2 to 128, 9600 to 921600), not indexes.
  static const std::vector<ExpectedParam> rows = {
      // Drive block.
      {"Cb_Units",
       "Unit",
       ParamKind::List,
       0,
       5,
       0,
       {"imp", "obr", "st", "mm", "cm", "m"},
       "Jednostki ruchu",
       "Określa jednostkę ruchu napędu:",
       true},
      {"Edit_RevCoef",
       "Gear",
       ParamKind::Decimal,
       -999999,
       999999,
       5,
       {},
       "Przelicznik impulsów na jednostkę.",
       "",
       true},
      {"Edit_Acc", "Acc", ParamKind::Decimal, 0, 999999, 3, {}, "Domyślne przyspieszenie [UNIT/s^2]", "", true},
      {"Edit_Dec", "Dec", ParamKind::Decimal, 0, 999999, 3, {}, "Domyślne opóźnienie [UNIT/s^2]", "", true},
      {"Edit_Vmax",
       "Vel",
       ParamKind::Decimal,
       0,
       999999,
       3,
       {},
       "Domyślna prędkość [UNIT/s]",
       "Określa prędkość maksymalną dla trybu pozycji.",
       false},
      {"Edit_EncoderResolution",
       "EncResol",
       ParamKind::Integer,
       0,
       65535,
       0,
       {},
       "Ilość impulsów enkodera na obrót silnika",
       "",
       true},
      {"Edit_EncOffset",
       "EncOffset",
       ParamKind::Integer,
       0,
       65535,
       0,
       {},
       "Domyślna wartość enkodera po resecie",
       "Wartość enkodera po resecie ",
       false},
      {"Cb_HomeMode",
       "HomeMode",
       ParamKind::List,
       0,
       4,
       0,
       {"HOME0", "HOME1", "HOME2", "HOME3", "HOME4"},
       "Tryb bazowania",
       "Określa sposób bazowania napędu:",
       true},
      {"Cb_LimiitPosL", "LimitMode", ParamKind::Check, 0, 1, 0, {}, "Kontrola skrajnych pozycji", "", true},
      {"Cb_LimiitPosR", "LimitMode", ParamKind::Check, 0, 1, 0, {}, "Kontrola skrajnych pozycji", "", true},
      {"Cb_InputL", "InKL", ParamKind::List, 0, 9, 0, kInputChoice, "Wejście sygnału bazowania/krańcowego lewego",
       kEncoderWarning, false},
      {"Cb_InputR", "InKR", ParamKind::List, 0, 9, 0, kInputChoice, "Wejście sygnału bazowania/krańcowego prawego",
       kEncoderWarning, false},
      {"Edit_CotrolPosMode",
       "PosCtrlMode",
       ParamKind::List,
       0,
       1,
       0,
       {"OFF", "ENCODER"},
       "Kontroli pozycji silnika",
       "Określa sposób kontroli pozycji silnika:",
       true},
      {"Cb_ErrorMode",
       "ErrCtrlMode",
       ParamKind::List,
       0,
       3,
       0,
       {"NONE", "ERRMODE 0", "ERRMODE 1", "ERRMODE 2"},
       "Reakcja na wykrycie zatrzymania napędu",
       "",
       true},
      {"Edit_Kp", "Kp", ParamKind::Integer, 0, 1000, 0, {}, "Wzmocnienie regulatora pozycji", "", true},
      {"ComboBox_MotorResol",
       "MotorSteps",
       ParamKind::List,
       0,
       5,
       0,
       {"400   (0,9°)", "300   (1,2°)", "200   (1,8°)", "100   (3,6°)", "48     (7,5°)", "24     (15°)"},
       "",
       "",
       false},
      {"ComboBox_StepDiv",
       "DriverDivSteps",
       ParamKind::NumberList,
       2,
       128,
       0,
       {"2", "8", "10", "16", "20", "32", "40", "64"},
       "Podział kroku sterownika",
       "Określa podział kroku sterownika. Im większy podział tym precyzyjniej można ustalić pozycję napędu.",
       false},
      {"ScrollBar_Current", "DriverCurrent", ParamKind::Scroll, 5, 100, 0, {}, "", "", false},
      {"ScrollBar_RedCurrent", "DriverCurrentRed", ParamKind::Scroll, 5, 100, 0, {}, "", "", false},
      {"Edit_CorrectionVMAXpercent",
       "CorrectionVMAXpercent",
       ParamKind::Integer,
       1,
       100,
       0,
       {},
       "Procent prędkości Vmax korekcji pozycji",
       "Określa procent zadanej prędkości maksymnalnej (VMax) do którego ograniczona zostanie prędkość podczas "
       "korekcji pozycji. ",
       false},
      {"Edit_TimeToError",
       "MotorLockTimeToError",
       ParamKind::Integer,
       10,
       65535,
       0,
       {},
       "Czas (ms) zablokowania napędu do błędu",
       "Określa czas (w milisekundach), dla zablokowanego napędu, po którym następuje sygnalizacja błędu pozycji.",
       false},
      // Inputs, analog input, RS485, program start.
      {"Cb_Filter_IN",
       "Filter",
       ParamKind::List,
       0,
       6,
       0,
       {"1ms", "10ms", "50ms", "100ms", "250ms", "500ms", "1s"},
       "Poziom filtracji wejścia",
       "Minimalny czas jaki musi byc podany na wejście by je aktywować ",
       false},
      {"Cb_Neg_IN",
       "Level",
       ParamKind::Check,
       0,
       1,
       0,
       {},
       "Poziom sterowania wejścia ",
       "Poziom sygnału (0-LOW lub 24V-HIGH)  podany na wejście oznaczający stan wysoki (1/ON). ",
       false},
      {"Edit_AinMin",
       "LoVal",
       ParamKind::Decimal,
       0,
       999999,
       3,
       {},
       "Wartość dla sygnału wejściowego 0V",
       "Wartość jaką przyjmie zmienna AIN1 dla napięcia 0V.",
       false},
      {"Edit_AinMax", "HiVal", ParamKind::Decimal, 0, 999999, 3, {}, "", "", false},
      {"ComboBox_MBusRate",
       "Baud",
       ParamKind::NumberList,
       9600,
       921600,
       0,
       {"9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"},
       "Prędkość transmisji",
       "Określa prędkość transmisji połączenia szeregowego.",
       false},
      {"ComboBox_ModbusAdr", "ID", ParamKind::List, 1, 32, 0, Addresses(), "Adres slave urządzenia",
       "Określa adres slave urządzenia do połączenia z urządzeniem MASTER.", false},
      {"CB_ModbusAckDelay", "AckDelay", ParamKind::Check, 0, 1, 0, {}, "", "", false},
      {"Rb_RunProgramMode",
       "Activate",
       ParamKind::List,
       0,
       2,
       0,
       {"Nie aktywuj automatycznie programu ruchu", "Aktywuj program ruchu po włączeniu zasilania",
        "Aktywuj program ruchu wejściem IN1 (stanem wysokim)"},
       "",
       "",
       false},
  };
  return rows;
}

class ParamTableTest : public ::testing::TestWithParam<ExpectedParam> {};

TEST_P(ParamTableTest, DescriptorMatchesTheDocumentedRow) {
  const ExpectedParam& e = GetParam();
  // A missing descriptor stops only this row's test; the other rows still run.
  const ParamDescriptor* d = FindParamByControl(e.control);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->control, e.control);
  EXPECT_EQ(d->field, e.field);
  EXPECT_EQ(d->kind, e.kind);
  EXPECT_EQ(d->min, e.min);
  EXPECT_EQ(d->max, e.max);
  EXPECT_EQ(d->decimals, e.decimals);
  const auto options = d->Options();
  // Copied into a vector so count, order and every text are compared in one check.
  EXPECT_EQ(std::vector<std::string_view>(options.begin(), options.end()), e.options);
  EXPECT_EQ(d->title, e.title);
  // With a prefix row, starts_with on an empty expected help is always true.
  if (e.helpIsPrefix)
    EXPECT_TRUE(d->help.starts_with(e.help)) << d->help;
  else
    EXPECT_EQ(d->help, e.help);
  // A list's bounds are its item indexes, except the address list, whose
  // block value is the index + 1.
  if (e.kind == ParamKind::List) {
    // The address list has 32 entries with min 1 and max 32, so 32 - 1 + 1 = 32. The home-mode
    // list has 5 entries with bounds 0 to 4.
    const double first = std::string_view(e.control) == "ComboBox_ModbusAdr" ? 1 : 0;
    EXPECT_EQ(e.max - e.min + 1, double(e.options.size()));
    EXPECT_EQ(e.min, first);
  }
}

// Each row becomes a test named after its control. Control names are letters, digits and
// underscores, as gtest names require, and each row's name is distinct.
INSTANTIATE_TEST_SUITE_P(Documented, ParamTableTest, ::testing::ValuesIn(Expected()),
                         [](const ::testing::TestParamInfo<ExpectedParam>& info) {
                           return std::string(info.param.control);
                         });

TEST(ParamTable, HoldsNoParameterBeyondTheDocumentedOnes) {
  std::vector<std::string_view> documented;
  for (const ExpectedParam& e : Expected()) documented.push_back(e.control);
  // Every descriptor must be a documented control, and the counts must match. With distinct
  // control names, table and rows therefore correspond one to one.
  for (const ParamDescriptor& d : ParamDescriptors())
    EXPECT_NE(std::find(documented.begin(), documented.end(), d.control), documented.end()) << d.control;
  EXPECT_EQ(ParamDescriptors().size(), documented.size());
}

// The pages hold the descriptors to their word: a value beyond a bound is
// clamped to exactly the documented bound, and the text is rewritten with
// the documented number of decimals.
struct EditFieldCase {
  const char* control;
  // below and above are texts one step outside the documented bounds.
  const char* below;  // nullptr when the bound cannot be undershot
  const char* above;
  // Reads, from a filled config, the block field that this control fills.
  std::function<double(const ControllerConfig&)> value;
};

ConfigPage ValidPage() {
  ConfigPage p;
  AdaptPageToModel(p, "KTR320");
  // Writes "50" into every edit field through its member pointer. 50 lies inside every documented
  // bound (the tightest are 1 to 100 and 10 to 65535), so a fill of this page succeeds.
  for (const EditFieldRef& f : kConfigEditFields) (p.*f.field).text = "50";
  return p;
}

// Fills the block the control belongs to; the fill never stops on a clamp.
ControllerConfig Fill(ConfigPage& p) {
  // Both fills run because the control under test may belong to either block. EXPECT is used
  // rather than ASSERT because this function returns a value.
  ControllerConfig c;
  EXPECT_TRUE(FillDriveFromPage(p, c.axis, '.').ok());
  EXPECT_TRUE(FillIoFromPage(p, c.analog, c.rs485, c.inputs, '.').ok());
  return c;
}

TEST(ParamTable, EditFieldsClampToTheDocumentedBoundsAndFormat) {
  const std::vector<EditFieldCase> cases = {
      {"Edit_RevCoef", "-1000000", "1000000", [](const ControllerConfig& c) { return double(c.axis.Gear); }},
      {"Edit_Vmax", "-1", "1000000", [](const ControllerConfig& c) { return double(c.axis.Vel); }},
      {"Edit_Acc", "-1", "1000000", [](const ControllerConfig& c) { return double(c.axis.Acc); }},
      {"Edit_Dec", "-1", "1000000", [](const ControllerConfig& c) { return double(c.axis.Dec); }},
      {"Edit_EncoderResolution", nullptr, "65536", [](const ControllerConfig& c) { return double(c.axis.EncResol); }},
      {"Edit_EncOffset", nullptr, "65536", [](const ControllerConfig& c) { return double(c.axis.EncOffset); }},
      {"Edit_Kp", nullptr, "1001", [](const ControllerConfig& c) { return double(c.axis.Kp); }},
      {"Edit_CorrectionVMAXpercent", "0", "101",
       [](const ControllerConfig& c) { return double(c.axis.CorrectionVMAXpercent); }},
      {"Edit_TimeToError", "9", "65536", [](const ControllerConfig& c) { return double(c.axis.MotorLockTimeToError); }},
      {"Edit_AinMin", "-1", "1000000", [](const ControllerConfig& c) { return double(c.analog.LoVal); }},
      {"Edit_AinMax", "-1", "1000000", [](const ControllerConfig& c) { return double(c.analog.HiVal); }},
  };
  // Equal sizes keep the case list in step with kConfigEditFields, so an edit field added without
  // a case fails here.
  ASSERT_EQ(cases.size(), kConfigEditFields.size());
  for (const EditFieldCase& k : cases) {
    SCOPED_TRACE(k.control);
    const ExpectedParam* e = nullptr;
    // The documented row supplies the bounds and decimals to check against.
    for (const ExpectedParam& row : Expected())
      if (std::string_view(row.control) == k.control) e = &row;
    ASSERT_NE(e, nullptr);

    // For example, "65536" in Edit_EncoderResolution must give exactly 65535, and "9" in
    // Edit_TimeToError must give exactly 10.
    for (const char* text : {k.below, k.above}) {
      if (!text) continue;
      ConfigPage p = ValidPage();
      FindEditField(p, k.control)->text = text;
      const ControllerConfig c = Fill(p);
      // Comparing the pointers works because text is taken from the same two pointers.
      EXPECT_EQ(k.value(c), text == k.below ? e->min : e->max) << text;
      EXPECT_EQ(FindEditField(p, k.control)->colour, FieldColour::Orange) << text;
    }
    // Inside the bounds: kept, and written back with the documented decimals.
    ConfigPage p = ValidPage();
    // 12 lies inside every range, so it must be kept unchanged.
    FindEditField(p, k.control)->text = "12";
    const ControllerConfig c = Fill(p);
    EXPECT_EQ(k.value(c), 12);
    // Written back with the documented decimals: Edit_RevCoef (5) shows "12.00000", Edit_Vmax (3)
    // shows "12.000", and Edit_Kp (0) shows "12".
    EXPECT_EQ(FindEditField(p, k.control)->text,
              e->decimals ? "12." + std::string(std::size_t(e->decimals), '0') : "12");
  }
}

}  // namespace
}  // namespace ktr
