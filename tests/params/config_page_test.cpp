/*
 * Tests the configuration page's conversion in both directions. FillDriveFromPage and
 * FillIoFromPage read the controls into the axis, analog, RS485 and input blocks. ShowBlocksOnPage
 * writes a ControllerConfig back onto the controls, using the decimal separator it is given. The
 * filled page and the round trip call AdaptPageToModel first, so that the step-division list
 * matches the model the selection indexes refer to. The tests cover unit mappings, clamping
 * (orange) and rejection (light red), which stops the fill at the first bad field. They also cover
 * list fallbacks for values with no entry, and the descriptor table's option lists and bilingual
 * hover help.
 */
#include "params/config_page.h"

#include <gtest/gtest.h>

#include "params/param_descriptors.h"

namespace ktr {
namespace {

// A page as a user leaves it after typing valid values everywhere.
ConfigPage FilledPage() {
  ConfigPage p;
  // Loads the KTR320 step-division list, so index 6 below names the "40" entry.
  AdaptPageToModel(p, "KTR320");
  p.Cb_Units = 3;
  p.ScrollBar_Current = 80;
  p.ScrollBar_RedCurrent = 40;
  p.cb_AutoRed = true;
  // A comma is typed here while the fill is given '.', yet the test expects Gear 2.5, so the fill
  // accepts either separator.
  p.Edit_RevCoef.text = "2,5";
  p.Edit_Vmax.text = "100";
  p.Edit_Acc.text = "200";
  p.Edit_Dec.text = "300";
  p.Edit_EncoderResolution.text = "1600";
  p.Edit_EncOffset.text = "5";
  p.Edit_CotrolPosMode = 1;
  p.Cb_ErrorMode = 2;
  p.Edit_Kp.text = "10";
  p.Cb_HomeMode = 4;
  p.Cb_InputL = 6;
  p.Cb_InputR = 9;
  // Left off and right on: the fill packs this pair into LimitMode 2, the right bit alone.
  p.Cb_LimiitPosL = false;
  p.Cb_LimiitPosR = true;
  p.ComboBox_StepDiv = 6;  // "40"
  // Index 0 is the 400-step entry, so MotorSteps becomes 400.
  p.ComboBox_MotorResol = 0;
  p.Edit_CorrectionVMAXpercent.text = "70";
  p.Edit_TimeToError.text = "500";
  p.Edit_AinMin.text = "1.25";
  p.Edit_AinMax.text = "99";
  p.ComboBox_MBusRate = 4;
  // Address index 6 stands for ID 7, since the address list starts at "1".
  p.ComboBox_ModbusAdr = 6;
  p.CB_ModbusAckDelay = true;
  // Nine inputs get filters cycling through 0 to 6, and odd inputs are negated, which the fill
  // stores as Level 1.
  for (int k = 0; k < 9; ++k) {
    p.Cb_Filter_IN[k] = k % 7;
    p.Cb_Neg_IN[k] = k % 2 == 1;
  }
  return p;
}

TEST(FillDrive, TakesEveryFieldInItsUnits) {
  ConfigPage p = FilledPage();
  AxisParams a;
  FillResult r = FillDriveFromPage(p, a, '.');
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(a.Unit, 3);
  EXPECT_EQ(a.DriverCurrent, 80);
  EXPECT_EQ(a.DriverCurrentRed, 40);
  EXPECT_FLOAT_EQ(a.Gear, 2.5f);
  EXPECT_FLOAT_EQ(a.Vel, 100);
  EXPECT_FLOAT_EQ(a.Acc, 200);
  EXPECT_FLOAT_EQ(a.Dec, 300);
  EXPECT_EQ(a.EncResol, 1600);
  EXPECT_EQ(a.EncOffset, 5);
  EXPECT_EQ(a.PosCtrlMode, 1);
  EXPECT_EQ(a.ErrCtrlMode, 2);
  EXPECT_EQ(a.Kp, 10);
  EXPECT_EQ(a.HomeMode, 4);
  EXPECT_EQ(a.InKL, 6);
  EXPECT_EQ(a.InKR, 9);
  // Only the right check is set here. SampleConfig's LimitMode 3 shows both checks, so left is bit
  // 1 and right is bit 2.
  EXPECT_EQ(a.LimitMode, 2);
  EXPECT_EQ(a.DriverDivSteps, 40);
  EXPECT_EQ(a.MotorSteps, 400);
  EXPECT_EQ(a.CorrectionVMAXpercent, 70);
  EXPECT_EQ(a.MotorLockTimeToError, 500);
  // Fields are rewritten by their validators.
  EXPECT_EQ(p.Edit_RevCoef.text, "2.50000");
  EXPECT_EQ(p.Edit_Vmax.text, "100.000");
}

TEST(FillDrive, AutoReductionOffStoresZeroAndNoSelectionStores255) {
  ConfigPage p = FilledPage();
  // With auto reduction unticked, the 40 still on the scrollbar is ignored and DriverCurrentRed
  // becomes 0.
  p.cb_AutoRed = false;
  // No home-mode selection (-1) is stored as the marker 255, not as an index.
  p.Cb_HomeMode = -1;
  AxisParams a;
  ASSERT_TRUE(FillDriveFromPage(p, a, '.').ok());
  EXPECT_EQ(a.DriverCurrentRed, 0);
  EXPECT_EQ(a.HomeMode, 255);
}

// The fill stops at the first field that fails: the ones before it are
// taken, it and all after it keep the block's previous values.
TEST(FillDrive, StopsAtTheFirstRejectedField) {
  ConfigPage p = FilledPage();
  p.Edit_Acc.text = "abc";
  AxisParams a;
  a.Acc = 7;
  a.Dec = 8;
  a.Kp = 9;
  a.MotorLockTimeToError = 11;
  FillResult r = FillDriveFromPage(p, a, '.');
  EXPECT_EQ(r.status, FillStatus::FieldRejected);
  // A rejected field still lets the caller go on, unlike the missing step-division selection
  // below. The result names the control so the caller can focus it, and carries a warning to show.
  EXPECT_TRUE(r.proceed());
  EXPECT_EQ(r.control, "Edit_Acc");
  ASSERT_TRUE(r.warning.has_value());
  EXPECT_EQ(r.warning->caption, "Błąd parametru");
  EXPECT_FLOAT_EQ(a.Vel, 100);  // before: taken
  EXPECT_FLOAT_EQ(a.Gear, 2.5f);
  EXPECT_FLOAT_EQ(a.Acc, 7);  // failing: kept
  EXPECT_FLOAT_EQ(a.Dec, 8);  // after: kept
  EXPECT_EQ(a.Kp, 9);
  EXPECT_EQ(a.MotorLockTimeToError, 11);
  // The rejected text stays exactly as typed and is only coloured.
  EXPECT_EQ(p.Edit_Acc.colour, FieldColour::LightRed);
  EXPECT_EQ(p.Edit_Acc.text, "abc");
}

TEST(FillDrive, StepDivisionWithoutSelectionEndsTheOperation) {
  ConfigPage p = FilledPage();
  // -1 means nothing is selected in the combo box.
  p.ComboBox_StepDiv = -1;
  AxisParams a;
  FillResult r = FillDriveFromPage(p, a, '.');
  EXPECT_EQ(r.status, FillStatus::NoSelection);
  // NoSelection ends the whole operation: proceed() is false, not just ok().
  EXPECT_FALSE(r.proceed());
  EXPECT_EQ(r.control, "ComboBox_StepDiv");
}

TEST(FillDrive, ClampedFieldTurnsOrangeAndIsUsed) {
  ConfigPage p = FilledPage();
  p.Edit_EncOffset.text = "-1";
  // 1234567 is over the 999999 bound. Both out-of-range fields are clamped, used in the block and
  // marked orange, and the fill still reports ok.
  p.Edit_Vmax.text = "1234567";
  AxisParams a;
  ASSERT_TRUE(FillDriveFromPage(p, a, '.').ok());
  EXPECT_EQ(a.EncOffset, 65535);
  EXPECT_EQ(p.Edit_EncOffset.colour, FieldColour::Orange);
  EXPECT_FLOAT_EQ(a.Vel, 999999);
  EXPECT_EQ(p.Edit_Vmax.colour, FieldColour::Orange);
}

TEST(FillDrive, MotorStepsKeepsTheBlockValueForAnUnknownIndex) {
  ConfigPage p = FilledPage();
  // An index outside the motor-resolution list leaves MotorSteps at whatever the block held.
  p.ComboBox_MotorResol = -1;
  AxisParams a;
  a.MotorSteps = 123;
  ASSERT_TRUE(FillDriveFromPage(p, a, '.').ok());
  EXPECT_EQ(a.MotorSteps, 123);
}

TEST(FillIo, TakesAnalogRs485AndInputs) {
  ConfigPage p = FilledPage();
  AnalogInputParams an;
  Rs485Params rs;
  InputParams in;
  // Baud index 4 gives 115200, address index 6 gives ID 7, the ack-delay check gives 1, and a
  // negated input gives Level 1.
  ASSERT_TRUE(FillIoFromPage(p, an, rs, in, '.').ok());
  EXPECT_FLOAT_EQ(an.LoVal, 1.25f);
  EXPECT_FLOAT_EQ(an.HiVal, 99);
  EXPECT_EQ(rs.Baud, 115200u);
  EXPECT_EQ(rs.ID, 7);
  EXPECT_EQ(rs.AckDelay, 1);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(in.In[k].Filter, k % 7);
    EXPECT_EQ(in.In[k].Level, k % 2 == 1 ? 1 : 0);
  }
}

TEST(FillIo, RejectedAnalogFieldLeavesTheRestAndBaudWithoutSelectionEnds) {
  ConfigPage p = FilledPage();
  // Edit_AinMax is filled after Edit_AinMin, so LoVal is taken while Baud and the inputs are never
  // reached.
  p.Edit_AinMax.text = "x";
  AnalogInputParams an;
  Rs485Params rs;
  rs.Baud = 9600;
  InputParams in;
  FillResult r = FillIoFromPage(p, an, rs, in, '.');
  EXPECT_EQ(r.status, FillStatus::FieldRejected);
  EXPECT_FLOAT_EQ(an.LoVal, 1.25f);
  EXPECT_EQ(rs.Baud, 9600u);
  EXPECT_EQ(in.In[1].Level, 0);

  // With AinMax valid again, the missing baud selection ends the fill with NoSelection.
  p.Edit_AinMax.text = "10";
  p.ComboBox_MBusRate = -1;
  EXPECT_EQ(FillIoFromPage(p, an, rs, in, '.').status, FillStatus::NoSelection);
}

// Mixes ordinary values with ones the page has no entry for (HomeMode 9, Filter 7, Level 5, ID 0),
// to test how ShowBlocksOnPage falls back.
ControllerConfig SampleConfig() {
  ControllerConfig c;
  c.axis.Unit = 3;
  c.axis.Vel = 1.5f;
  c.axis.Acc = 1234567.0f;
  c.axis.Dec = 10;
  c.axis.Gear = 0.1f;
  c.axis.LimitMode = 3;
  c.axis.EncResol = 1600;
  c.axis.MotorSteps = 48;
  c.axis.DriverDivSteps = 40;
  c.axis.DriverCurrent = 50;
  c.axis.DriverCurrentRed = 30;
  c.axis.HomeMode = 9;  // outside the list
  c.analog.HiVal = 10;
  c.rs485.Baud = 57600;
  c.rs485.ID = 0;
  c.rs485.AckDelay = 1;
  c.inputs.In[0].Filter = 6;
  c.inputs.In[1].Filter = 7;
  c.inputs.In[2].Level = 5;
  return c;
}

TEST(ShowBlocks, WritesEveryControl) {
  ConfigPage p;
  // Shown with ',' as separator, so every decimal text below uses a comma.
  ShowBlocksOnPage(SampleConfig(), PageDevice{"KTR320", 42}, p, ',');
  EXPECT_EQ(p.Cb_Units, 3);
  EXPECT_EQ(p.Edit_Vmax.text, "1,500");
  // 1234567 is written in exponent form with six significant digits: 1.23457E6.
  EXPECT_EQ(p.Edit_Acc.text, "1,23457E6");
  EXPECT_EQ(p.Edit_Dec.text, "10,000");
  EXPECT_EQ(p.Edit_RevCoef.text, "0,10000");
  EXPECT_TRUE(p.Cb_LimiitPosL);
  EXPECT_TRUE(p.Cb_LimiitPosR);
  EXPECT_EQ(p.Edit_EncoderResolution.text, "1600");
  // 48 steps is the fifth motor-resolution entry (index 4), and division 40 is index 6 of the
  // KTR320 list.
  EXPECT_EQ(p.ComboBox_MotorResol, 4);
  EXPECT_EQ(p.ComboBox_StepDiv, 6);
  EXPECT_EQ(p.ScrollBar_Current, 50);
  EXPECT_EQ(p.Text_Current, "2,1");  // 50 % of 4.2 A
  EXPECT_TRUE(p.cb_AutoRed);
  EXPECT_TRUE(p.ScrollBar_RedCurrent_Enabled);
  EXPECT_EQ(p.ScrollBar_RedCurrent, 30);
  // 30 % of 4.2 A is 1.26, shown with one decimal as "1,3".
  EXPECT_EQ(p.Text_RedCurrent, "1,3");
  // HomeMode 9 has no list entry, so the selection is cleared to -1.
  EXPECT_EQ(p.Cb_HomeMode, -1);
  // 57600 is the fourth baud entry, index 3.
  EXPECT_EQ(p.ComboBox_MBusRate, 3);
  EXPECT_EQ(p.ComboBox_ModbusAdr, 0);  // ID 0 shows address "1"
  EXPECT_TRUE(p.CB_ModbusAckDelay);
  EXPECT_EQ(p.Cb_Filter_IN[0], 6);  // "1s"
  EXPECT_EQ(p.Cb_Filter_IN[1], 0);  // 7 and above show "1ms"
  EXPECT_TRUE(p.Cb_Neg_IN[2]);
}

TEST(ShowBlocks, MappingTables) {
  struct Case {
    std::uint16_t value;
    int index;
  };
  // Values missing from the motor-resolution list (40 and 0) select index 2, the 200-step entry.
  for (Case c : {Case{400, 0}, {300, 1}, {200, 2}, {100, 3}, {48, 4}, {24, 5}, {40, 2}, {0, 2}}) {
    ControllerConfig cfg;
    cfg.axis.MotorSteps = c.value;
    ConfigPage p;
    ShowBlocksOnPage(cfg, {}, p, '.');
    EXPECT_EQ(p.ComboBox_MotorResol, c.index) << c.value;
  }
  // PRX-KTR is mapped like the KTR320 family: 128, absent from that list, falls back to index 3,
  // the 16 entry.
  for (Case c : {Case{2, 0}, {8, 1}, {10, 2}, {16, 3}, {20, 4}, {32, 5}, {40, 6}, {64, 7}, {128, 3}}) {
    ControllerConfig cfg;
    cfg.axis.DriverDivSteps = c.value;
    ConfigPage p;
    ShowBlocksOnPage(cfg, PageDevice{"PRX-KTR", 0}, p, '.');
    EXPECT_EQ(p.ComboBox_StepDiv, c.index) << "KTR320 family " << c.value;
  }
  // The KTR310 list holds 64 at index 6 and 128 at index 7. Its missing value 40 also falls back
  // to index 3.
  for (Case c : {Case{2, 0}, {16, 3}, {64, 6}, {128, 7}, {40, 3}}) {
    ControllerConfig cfg;
    cfg.axis.DriverDivSteps = c.value;
    ConfigPage p;
    ShowBlocksOnPage(cfg, PageDevice{"KTR310", 0}, p, '.');
    EXPECT_EQ(p.ComboBox_StepDiv, c.index) << "KTR310 " << c.value;
  }
  // An unknown rate (2) falls back to index 0 (9600), and 921600 is the last entry at index 7.
  for (auto [baud, index] : {std::pair{9600u, 0}, {19200u, 1}, {38400u, 2}, {921600u, 7}, {2u, 0}}) {
    ControllerConfig cfg;
    cfg.rs485.Baud = baud;
    ConfigPage p;
    ShowBlocksOnPage(cfg, {}, p, '.');
    EXPECT_EQ(p.ComboBox_MBusRate, index) << baud;
  }
}

TEST(ShowBlocks, UnknownModelLeavesStepDivisionAndFullReductionSwitchesItOff) {
  ConfigPage p;
  p.ComboBox_StepDiv = 1;
  p.cb_AutoRed = true;
  p.ScrollBar_RedCurrent_Enabled = true;
  p.ScrollBar_RedCurrent = 60;
  ControllerConfig cfg;
  cfg.axis.DriverDivSteps = 64;
  cfg.axis.DriverCurrentRed = 100;
  // An unknown model leaves the step-division selection untouched. DriverCurrentRed 100 unticks
  // auto reduction and disables its scrollbar without moving it.
  ShowBlocksOnPage(cfg, PageDevice{"OTHER", 10}, p, '.');
  EXPECT_EQ(p.ComboBox_StepDiv, 1);
  EXPECT_FALSE(p.cb_AutoRed);
  EXPECT_FALSE(p.ScrollBar_RedCurrent_Enabled);
  EXPECT_EQ(p.ScrollBar_RedCurrent, 60);  // position left as it was
}

TEST(ShowBlocks, ShowThenFillGivesTheSameBlocks) {
  ControllerConfig c = SampleConfig();
  // Replaces the SampleConfig values the page cannot carry back. Acc 1234567 would return as
  // 1234570 from its six-digit text, and HomeMode 9, ID 0, Filter 7 and Level 5 have no exact
  // control state.
  c.axis.Acc = 250;
  c.axis.HomeMode = 2;
  c.axis.Kp = 5;
  c.axis.CorrectionVMAXpercent = 50;
  c.axis.MotorLockTimeToError = 100;
  c.rs485.ID = 3;
  c.inputs.In[1].Filter = 2;
  c.inputs.In[2].Level = 1;
  ConfigPage p;
  AdaptPageToModel(p, "KTR320");
  ShowBlocksOnPage(c, PageDevice{"KTR320", 42}, p, '.');
  // back starts as a copy, so any field the fills do not touch still compares equal.
  ControllerConfig back = c;
  ASSERT_TRUE(FillDriveFromPage(p, back.axis, '.').ok());
  ASSERT_TRUE(FillIoFromPage(p, back.analog, back.rs485, back.inputs, '.').ok());
  EXPECT_EQ(back, c);
}

TEST(Model, StepDivisionEntriesFollowTheModel) {
  ConfigPage p;
  // A fresh page adapted to KTR310 ends its list with "128" and preselects index 5.
  ASSERT_TRUE(AdaptPageToModel(p, "KTR310"));
  EXPECT_EQ(p.ComboBox_StepDiv_Items.back(), "128");
  EXPECT_EQ(p.ComboBox_StepDiv, 5);
  ASSERT_TRUE(AdaptPageToModel(p, "KTR320"));
  EXPECT_EQ(p.ComboBox_StepDiv_Items[6], "40");
  p.ComboBox_StepDiv = 2;
  // An unknown model returns false and keeps the current selection.
  EXPECT_FALSE(AdaptPageToModel(p, "KTR999"));
  EXPECT_EQ(p.ComboBox_StepDiv, 2);
}

TEST(Descriptors, ListsHaveTheirOptionCountsAndTexts) {
  struct Case {
    const char* control;
    int count;
    const char* first;
    const char* last;
  };
  // The filter lists are found per input with suffixes 1 to 9, so "Cb_Filter_IN0" has no
  // descriptor.
  for (Case c : {Case{"Cb_HomeMode", 5, "HOME0", "HOME4"},
                 {"Cb_InputL", 10, "IN1", "OFF"},
                 {"Cb_InputR", 10, "IN1", "OFF"},
                 {"Edit_CotrolPosMode", 2, "OFF", "ENCODER"},
                 {"Cb_ErrorMode", 4, "NONE", "ERRMODE 2"},
                 {"Cb_Units", 6, "imp", "m"},
                 {"Cb_Filter_IN1", 7, "1ms", "1s"},
                 {"Cb_Filter_IN9", 7, "1ms", "1s"}}) {
    const ParamDescriptor* d = FindParamByControl(c.control);
    ASSERT_NE(d, nullptr) << c.control;
    EXPECT_EQ(d->optionCount, c.count) << c.control;
    EXPECT_EQ(d->Options().front(), c.first) << c.control;
    EXPECT_EQ(d->Options().back(), c.last) << c.control;
  }
  EXPECT_EQ(FindParamByControl("Cb_Filter_IN0"), nullptr);
  // Looked up by key rather than by control: the left home/limit input list, whose seventh option
  // is the first encoder input.
  EXPECT_EQ(FindParamByKey("HOME_KL")->options[6], "IN7 (ENCA)");
}

TEST(Descriptors, HoverHelpIsTitleColonText) {
  // Hover help is the title, a colon and a space, then the description; the default language is
  // Polish.
  EXPECT_EQ(*ParamHoverHelp("Edit_Vmax"), "Domyślna prędkość [UNIT/s]: Określa prędkość maksymalną dla trybu pozycji.");
  EXPECT_TRUE(ParamHoverHelp("Cb_Neg_IN4").has_value());
  // Controls without help leave the pane as it is.
  EXPECT_FALSE(ParamHoverHelp("ComboBox_MotorResol").has_value());
  EXPECT_FALSE(ParamHoverHelp("Edit_AinMax").has_value());
  EXPECT_EQ(*ParamHoverHelp("Edit_Vmax", Language::English),
            "Default velocity [UNIT/s]: Sets the maximum velocity for position mode.");
}

TEST(Descriptors, EveryHelpHasAnEnglishText) {
  for (const ParamDescriptor& d : ParamDescriptors()) {
    // Each text is either filled in both languages or empty in both, and filled pairs must differ,
    // so an untranslated copy fails.
    EXPECT_EQ(d.title.empty(), d.titleEn.empty()) << d.key;
    EXPECT_EQ(d.help.empty(), d.helpEn.empty()) << d.key;
    if (!d.title.empty()) {
      EXPECT_NE(d.title, d.titleEn) << d.key;
    }
    if (!d.help.empty()) {
      EXPECT_NE(d.help, d.helpEn) << d.key;
    }
  }
}

}  // namespace
}  // namespace ktr
