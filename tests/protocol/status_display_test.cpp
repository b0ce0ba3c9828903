/*
 * Drives StatusDisplay with hand-written status records. Each test pokes bytes into the raw status
 * block of a DeviceState through rec(), sets DisplayInputs and calls Tick, then checks the texts,
 * colours and lamps of the LiveDisplayView. The display keeps state between ticks: a blink counter
 * shared by the error states, and the last drive state, program state and numbers. Those stay when
 * a code is unknown, a number cannot be formatted, the page differs or the link is down. Texts
 * follow the process-wide language. The last test checks the connection captions.
 */
#include "protocol/status_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "protocol/connection_caption.h"
#include "util/language.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

class StatusDisplayTest : public ::testing::Test {
 protected:
  // Every test starts connected on the control page in Polish. The two current texts are passed in
  // ready-made, and the view only wraps them, as in "Prąd: 2.5 [A]".
  void SetUp() override {
    SetCurrentLanguage(Language::Polish);
    in.link = LinkState::Connected;
    in.page = MainPage::Control;
    in.displayDecimals = 2;
    in.currentText = "2.5";
    in.reducedCurrentText = "1.2";
  }
  // The language is process-wide, so a test that switches to English would otherwise leak it into
  // later tests.
  void TearDown() override { SetCurrentLanguage(Language::Polish); }

  // Tests write the status record directly at fixed offsets, and the display reads it from state
  // on the next Tick.
  std::uint8_t* rec() { return state.status.raw.data(); }
  // Runs one display update. The returned reference is the display's own view, so it also reflects
  // later ticks.
  const LiveDisplayView& Tick() {
    display.Tick(state, in);
    return display.view();
  }

  DeviceState state;
  DisplayInputs in;
  StatusDisplay display;
};

TEST_F(StatusDisplayTest, ManualPageShowsEveryLiveValue) {
  rec()[2] = 1;
  rec()[3] = 0x05;  // EN and CLK
  WriteI32(rec() + 5, -42);
  WriteF32(rec() + 9, 1.234f);
  rec()[13] = 0xA5;
  rec()[14] = 0x01;
  rec()[17] = 0x02;
  WriteU16(rec() + 21, 4321);
  rec()[30] = 3;
  WriteF32(rec() + 31, 1500.0f);
  WriteF32(rec() + 35, -1500.0f);

  const auto& v = Tick();
  EXPECT_EQ(v.driveStateText, " Tryb pozycji ");
  EXPECT_EQ(v.driveStateColour, (Rgb{165, 255, 0}));
  EXPECT_EQ(v.speedText, "1500.0");
  EXPECT_EQ(v.positionText, "-1500.0");
  EXPECT_EQ(v.encoderPositionText, "1.23");
  EXPECT_EQ(v.encoderCountText, "-42");
  // Nine lamps come from two bytes: 0xA5 at offset 13 gives bits 0 to 7 as 1,0,1,0,0,1,0,1, and
  // bit 0 of offset 14 gives the ninth.
  EXPECT_EQ(v.inputLamps, (std::array<bool, 9>{true, false, true, false, false, true, false, true, true}));
  // Offset 17 holds 0x02, so bit 0 is off and bit 1 is on.
  EXPECT_EQ(v.outputLamps, (std::array<bool, 2>{false, true}));
  EXPECT_TRUE(v.lampEn);
  EXPECT_FALSE(v.lampDir);
  EXPECT_TRUE(v.lampClk);
  EXPECT_EQ(v.currentText, "Prąd: 2.5 [A]");
  EXPECT_EQ(v.currentColour, (Rgb{253, 124, 102}));
  // The 16-bit value 4321 is shown divided by a thousand, with three decimals.
  EXPECT_EQ(v.analogText, "4.321");
  EXPECT_EQ(v.modbusText, "WRITE");
  EXPECT_EQ(v.modbusColour, (Rgb{255, 165, 0}));
  EXPECT_TRUE(v.manualButtonsEnabled);
  EXPECT_FALSE(v.manualControlBlockedVisible);
  EXPECT_EQ(LampColour(true), (Rgb{165, 255, 0}));
  EXPECT_EQ(LampColour(false), (Rgb{255, 0, 0}));
}

TEST_F(StatusDisplayTest, CurrentReductionAndModbusStates) {
  // Bit 0x08 of offset 3 selects the reduced current text and its green colour. Modbus code 2
  // reads READ, and an unlisted code such as 7 gives the grey "...".
  rec()[3] = 0x08;
  rec()[2] = 2;
  Tick();
  EXPECT_EQ(display.view().currentText, "Prąd: 1.2 [A]");
  EXPECT_EQ(display.view().currentColour, (Rgb{175, 216, 135}));
  EXPECT_EQ(display.view().modbusText, "READ");
  EXPECT_EQ(display.view().modbusColour, (Rgb{165, 255, 0}));
  rec()[2] = 7;
  Tick();
  EXPECT_EQ(display.view().modbusText, "...");
  EXPECT_EQ(display.view().modbusColour, (Rgb{211, 211, 211}));
}

TEST_F(StatusDisplayTest, DriveStateTextsInBothLanguages) {
  struct Case {
    std::uint8_t code;
    const char* pl;
    const char* en;
    Rgb colour;
  } cases[] = {{0, " Wyłączony", " Off", {211, 211, 211}},
               {1, " Włączony", " On", {255, 165, 0}},
               {2, " Tryb predkosci", " Velocity mode ", {165, 255, 0}},
               {4, " Pozycja osiągnięta ", " Position reached", {173, 216, 230}},
               {6, " Bazowanie ", " Homing", {165, 255, 0}},
               {8, " Korekcja pozycji ", " Position correction", {255, 165, 0}},
               {9, " Limit L", " Limit L", {255, 165, 0}},
               {10, " Limit R", " Limit R", {255, 165, 0}}};
  for (const auto& c : cases) {
    rec()[30] = c.code;
    SetCurrentLanguage(Language::Polish);
    EXPECT_EQ(Tick().driveStateText, c.pl);
    EXPECT_EQ(display.view().driveStateColour, c.colour) << int(c.code);
    SetCurrentLanguage(Language::English);
    EXPECT_EQ(Tick().driveStateText, c.en);
  }
}

// Each Tick advances one blink counter, and the colour flips every second tick, so six ticks give
// window, red, red, window, window, red.
TEST_F(StatusDisplayTest, ErrorStatesBlinkEveryHundredMilliseconds) {
  rec()[30] = 5;
  std::vector<Rgb> colours;
  for (int i = 0; i < 6; ++i) colours.push_back(Tick().driveStateColour);
  EXPECT_EQ(display.view().driveStateText, " Błąd pozycji ");
  const Rgb W = colors::kWindow, R = colors::kRed;
  EXPECT_EQ(colours, (std::vector<Rgb>{W, R, R, W, W, R}));
  // The overload state shares the counter and keeps the rhythm.
  rec()[30] = 7;
  // Moving from state 5 to 7 does not reset the counter: the seventh tick goes on with red and the
  // eighth with window.
  EXPECT_EQ(Tick().driveStateColour, R);
  EXPECT_EQ(Tick().driveStateColour, W);
  EXPECT_EQ(display.view().driveStateText, " Przeciążenie ");
}

// Code 11 matches no case, so the view keeps the text and colour that state 4 set on the tick
// before.
TEST_F(StatusDisplayTest, UnknownDriveStateKeepsTheLastTextAndColour) {
  rec()[30] = 4;
  Tick();
  rec()[30] = 11;
  Tick();
  EXPECT_EQ(display.view().driveStateText, " Pozycja osiągnięta ");
  EXPECT_EQ(display.view().driveStateColour, (Rgb{173, 216, 230}));
}

// The NaN position fails to format. Speed still takes its new 5.00, while position and both
// encoder values keep the ones from the first tick.
TEST_F(StatusDisplayTest, AValueThatCannotBeFormattedSkipsTheRestOfTheNumbers) {
  WriteF32(rec() + 31, 1.0f);
  WriteF32(rec() + 35, 2.0f);
  WriteF32(rec() + 9, 3.0f);
  WriteI32(rec() + 5, 4);
  Tick();
  WriteF32(rec() + 31, 5.0f);
  WriteF32(rec() + 35, std::nanf(""));
  WriteF32(rec() + 9, 7.0f);
  WriteI32(rec() + 5, 8);
  rec()[13] = 1;
  const auto& v = Tick();
  EXPECT_EQ(v.speedText, "5.00");
  EXPECT_EQ(v.positionText, "2.00");
  EXPECT_EQ(v.encoderPositionText, "3.00");
  EXPECT_EQ(v.encoderCountText, "4");
  EXPECT_TRUE(v.inputLamps[0]);  // the lamps still follow
}

// Program state 1 disables the manual buttons and shows the blocked notice; state 2 enables them
// again.
TEST_F(StatusDisplayTest, RunningProgramBlocksTheManualButtonsUntilItPauses) {
  rec()[25] = 1;
  EXPECT_FALSE(Tick().manualButtonsEnabled);
  EXPECT_TRUE(display.view().manualControlBlockedVisible);
  rec()[25] = 2;
  EXPECT_TRUE(Tick().manualButtonsEnabled);
  EXPECT_FALSE(display.view().manualControlBlockedVisible);
}

TEST_F(StatusDisplayTest, ProgramPageShowsTheProgramState) {
  in.page = MainPage::Program;
  struct Case {
    std::uint8_t state;
    const char* text;
    Rgb colour;
  } cases[] = {{0, "Program wyłączony", {211, 211, 211}},
               {1, "Program uruchomiony", {154, 205, 50}},
               {2, "Program wstrzymany", {255, 165, 0}},
               {3, "Błąd programu", {255, 0, 0}},
               {4, "Błąd programu", {255, 0, 0}}};  // unknown: unchanged
  // State 4 has no text of its own, so the text and colour of state 3 stay.
  for (const auto& c : cases) {
    rec()[25] = c.state;
    EXPECT_EQ(Tick().programStatusText, c.text);
    EXPECT_EQ(display.view().programStatusColour, c.colour);
  }
  // The manual page's values are not touched on the program page.
  EXPECT_EQ(display.view().driveStateText, "");
}

TEST_F(StatusDisplayTest, ProgramStateFollowsTheLanguage) {
  in.page = MainPage::Program;
  SetCurrentLanguage(Language::English);
  const struct {
    std::uint8_t state;
    const char* text;
  } cases[] = {{0, "Program STOP"}, {1, "Program RUN"}, {2, "Program PAUSE"}, {3, "Program error"}};
  for (const auto& c : cases) {
    rec()[25] = c.state;
    EXPECT_EQ(Tick().programStatusText, c.text);
  }
}

// The first tick, connected on the control page, sets drive state On and speed 7; the second, on
// the program page, sets the program state. The third tick, disconnected, blanks only the program
// state to a grey "----". Drive text and speed keep their old values, although the record now
// holds 0 and 9.
TEST_F(StatusDisplayTest, WithoutConnectionOnlyTheProgramStateIsBlanked) {
  rec()[30] = 1;
  WriteF32(rec() + 31, 7.0f);
  Tick();
  in.page = MainPage::Program;
  rec()[25] = 1;
  Tick();
  in.link = LinkState::Disconnected;
  rec()[30] = 0;
  WriteF32(rec() + 31, 9.0f);
  in.page = MainPage::Control;
  const auto& v = Tick();
  EXPECT_EQ(v.programStatusText, "----");
  EXPECT_EQ(v.programStatusColour, (Rgb{211, 211, 211}));
  EXPECT_EQ(v.driveStateText, " Włączony");
  EXPECT_EQ(v.speedText, "7.00");
}

// The first float of the identity block, 3.271, prints with two decimals. ConnectedCaptionText
// takes the decimal separator, so ',' gives "3,27".
TEST(ConnectionCaptionTest, ConnectedAndNotConnected) {
  SetCurrentLanguage(Language::Polish);
  DeviceState s;
  WriteF32(s.identity.data(), 3.271f);
  s.modelName = "PRX-KTR";
  s.versionText = "rev B";
  CaptionView c = ConnectedCaption(s);
  EXPECT_EQ(c.text, "Połączono z PRX-KTR ver.: 3.27  (rev B)");
  EXPECT_EQ(c.background, (Rgb{0, 102, 153}));
  EXPECT_EQ(c.textColour, (Rgb{255, 255, 255}));
  EXPECT_EQ(NotConnectedCaption().text, "Brak połączenia");
  EXPECT_EQ(NotConnectedCaption().background, (Rgb{128, 128, 128}));
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(NotConnectedCaption().text, "No connection");
  EXPECT_EQ(ConnectedCaptionText(s, ','), "Connected to PRX-KTR ver.: 3,27  (rev B)");
  SetCurrentLanguage(Language::Polish);
}

}  // namespace
}  // namespace ktr
