/*
 * Tests the reply dispatcher, which takes one complete controller reply, picks its handling by the
 * code in byte 0, and turns it into status-line text, stored device state, hook calls or a
 * follow-up request on the link. The fixture wires a fake clock, a recording link, a status line,
 * device state and recording hooks into one Dispatcher. Each test pushes raw byte vectors through
 * DispatchReply and then reads what landed in each of those parts. The link's up and answering
 * flags change whether requests are sent and whether command results are shown. The last test
 * checks the status line's clear timer on its own.
 */
#include "protocol/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_names.h"
#include "protocol/status_line.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"
#include "util/language.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One recorded ShowMessageBox call, kept in order so tests can check each box's text, caption and
// icon.
struct Box {
  std::string text, caption;
  MessageIcon icon;
};

// Hooks that only record: each override stores its argument or counts its call for the test to
// read afterwards, and CurrentPage returns whatever page the test set.
class RecordingHooks : public DispatchHooks {
 public:
  MainPage CurrentPage() const override { return page; }
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
    boxes.push_back({text, caption, icon});
  }
  void SetConnectedCaptionText(const std::string& text) override { caption = text; }
  void SetUpForModel(const std::string& model) override { setUpModel = model; }
  void SetStartModeIndex(int index) override { startMode = index; }
  void RefreshConfigPage() override { ++refreshes; }
  void ShowUserRegisters(const UserRegValues& v) override { regs = v; }
  void EvaluateEncoderTest(std::int16_t r) override { encoderResult = r; }
  // Counts the call and hands back whatever checksum the test set; left empty, it stands for no
  // program to compare against.
  std::optional<std::uint16_t> RecompileProgram() override {
    ++compiles;
    return programChecksum;
  }
  void TransferReply(const std::uint8_t* m, std::size_t n) override { transfer.emplace_back(m, m + n); }
  void MarkVelocityFieldExceeded() override { ++velocityMarks; }
  void SetSpeedDisplayBackground(Rgb c) override { speedColour = c; }

  MainPage page = MainPage::Control;
  std::vector<Box> boxes;
  std::string caption, setUpModel;
  // startMode starts at -1 so a test can tell that SetStartModeIndex was never called.
  int startMode = -1, refreshes = 0, compiles = 0, velocityMarks = 0;
  std::optional<UserRegValues> regs;
  std::optional<std::int16_t> encoderResult;
  std::optional<std::uint16_t> programChecksum;
  std::vector<Bytes> transfer;
  std::optional<Rgb> speedColour;
};

class DispatcherTest : public ::testing::Test {
 protected:
  // The language is global, so both SetUp and TearDown reset it to Polish; otherwise a test that
  // switches to English would change the expected texts of the next one.
  void SetUp() override { SetCurrentLanguage(Language::Polish); }
  void TearDown() override { SetCurrentLanguage(Language::Polish); }

  void Dispatch(const Bytes& m) { dispatcher.DispatchReply(m.data(), m.size()); }
  // Builds a zero-filled reply of exactly length bytes with code in byte 0; the tests choose the
  // length to match, or fall one short of, what a code needs.
  static Bytes Msg(std::uint8_t code, std::size_t length) {
    Bytes m(length, 0);
    m[0] = code;
    return m;
  }
  // Builds a 51-byte identification reply with code 0. It has the firmware float at byte 1, a
  // second float of 1.0 at byte 5, the model text from byte 9 and the version text from byte 25.
  // The zero fill ends each text.
  static Bytes Identity(float firmware, const char* model = "KTR320", const char* version = "v3.27 2024") {
    Bytes m = Msg(0, 51);
    WriteF32(&m[1], firmware);
    WriteF32(&m[5], 1.0f);
    for (std::size_t i = 0; model[i]; ++i) m[9 + i] = std::uint8_t(model[i]);
    for (std::size_t i = 0; version[i]; ++i) m[25 + i] = std::uint8_t(version[i]);
    return m;
  }

  FakeClock clock;
  test::RecordingLink link;
  StatusLine statusLine{clock};
  DeviceState state;
  RecordingHooks hooks;
  Dispatcher dispatcher{link, statusLine, state, hooks};
};

// One reply, with the status text expected under Polish and under English; where both strings
// match, that reply has only one wording.
struct TextCase {
  Bytes message;
  const char* polish;
  const char* english;
};

// Lets gtest print a failing parameter by its English text instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.english; }

class StatusTexts : public DispatcherTest, public ::testing::WithParamInterface<TextCase> {};

// The same reply is dispatched once per language, because the text is chosen when the reply is
// handled.
TEST_P(StatusTexts, BothLanguages) {
  const TextCase& c = GetParam();
  Dispatch(c.message);
  EXPECT_EQ(statusLine.text(), c.polish);
  SetCurrentLanguage(Language::English);
  Dispatch(c.message);
  EXPECT_EQ(statusLine.text(), c.english);
}

// For 152 and 155 to 157, byte 1 is a mask of axes with bit 0 as axis 1: 5 (0b101) lists axes 1
// and 3, and 6 lists axes 2 and 3. Byte 0 on 152, 155 and 156 gives the plain confirmation text.
// For 145, byte 1 is a result code: 0xFF, 0xFE, 0xFD, 0, 1 and 2 each have their own text.
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusTexts,
    ::testing::Values(TextCase{{16, 0x05, 0x00}, " Test enkodera zakończony", " Test enkodera zakończony"},
                      TextCase{{140}, "Symulacja wejscia", "Input simulation"},
                      TextCase{{141}, "Symulacja wyjścia", "Output simulation"},
                      TextCase{{142}, "Rejestr użytkownika zapisany", "User register set"},
                      TextCase{{144}, " Test enkodera rozpoczęty", " Test enkodera rozpoczęty"},
                      TextCase{{148}, "Wyjście EN aktywowane", "Output EN activated"},
                      TextCase{{149}, "Wyjście EN zdezaktywowane", "Output EN deactivated"},
                      TextCase{{150}, "Napęd zatrzymany", "Driver stop"},
                      TextCase{{151}, "Pozycja zresetowana", "Position reset"},
                      TextCase{{152, 0}, "Parametry ruchu ustawione", "Motion parameters set"},
                      TextCase{{152, 1},
                               "UWAGA: Przekroczona prędkość maksymalna w osiach: 1",
                               "WARNING: Exceeded the maximum speed of the axes:1"},
                      TextCase{{153}, "Pozycja względna zadana", "Relative position set"},
                      TextCase{{154}, "Pozycja absolutna zadana", "Absolute position set"},
                      TextCase{{155, 0}, "Prędkość absolutna zadana", "Absolute velocity set"},
                      TextCase{{155, 5},
                               "UWAGA: Ograniczono prędkość do maksymalnej w osiach: 1 3",
                               "WARNING: Limited to a maximum speed of the axes:1 3"},
                      TextCase{{156, 0}, "Prędkość względna zadana", "Relative velocity set"},
                      TextCase{{156, 2},
                               "UWAGA: Ograniczono prędkość do maksymalnej w osiach:  2",
                               "WARNING: Limited to a maximum speed of the axes: 2"},
                      TextCase{{157, 0}, "Bazowanie zadane", "Bazowanie zadane"},
                      TextCase{{157, 6},
                               "UWAGA: Ograniczono prędkość do maksymalnej w osiach:  2 3",
                               "UWAGA: Ograniczono prędkość do maksymalnej w osiach:  2 3"},
                      TextCase{{145, 0xFF},
                               "Rejestry użytkownika (0..500) odczytane z pamięci nieulotnej.",
                               "Rejestry użytkownika (0..500) odczytane z pamięci nieulotnej."},
                      TextCase{{145, 0xFE},
                               "Błąd. Zapis nie może odbywac się częściej niż co 1 sek.",
                               "Błąd. Zapis nie może odbywac się częściej niż co 1 sek."},
                      TextCase{{145, 0xFD},
                               "Rejestry użytkownika (0..500)  zresetowane do wartości 0.",
                               "Rejestry użytkownika (0..500)  zresetowane do wartości 0."},
                      TextCase{{145, 0}, "Błąd zapisu do pamięci nieulotnej.", "Błąd zapisu do pamięci nieulotnej."},
                      TextCase{{145, 1},
                               "Rejestry użytkownika (0..500) zapisane do pamięci nieulotnej.",
                               "Rejestry użytkownika (0..500) zapisane do pamięci nieulotnej."},
                      TextCase{{145, 2},
                               "Rejestry użytkownika (0..500) są takie same jak w pamięci nieulotnej.",
                               "Rejestry użytkownika (0..500) są takie same jak w pamięci nieulotnej."}),
    ::ktr::test::PrintedName());

// A 145 result outside the listed codes, such as 0x80 or 3, leaves the previous text in place
// rather than blanking it.
TEST_F(DispatcherTest, RetentiveResultOutsideTheListLeavesTheText) {
  statusLine.Show("before");
  Dispatch({145, 0x80});
  EXPECT_EQ(statusLine.text(), "before");
  Dispatch({145, 3});
  EXPECT_EQ(statusLine.text(), "before");
}

// Each 152 reply with a nonzero axis byte marks the velocity field once, and a zero byte neither
// marks nor colours. For 155 to 157, only bit 0 (axis 1) decides the colour: 1 and 3 give light
// red, while 2 and 0 give the window colour.
TEST_F(DispatcherTest, SpeedLimitRepliesColourTheFields) {
  Dispatch({152, 1});
  EXPECT_EQ(hooks.velocityMarks, 1);
  Dispatch({152, 0});
  EXPECT_EQ(hooks.velocityMarks, 1);
  EXPECT_FALSE(hooks.speedColour);

  Dispatch({155, 1});
  EXPECT_EQ(hooks.speedColour, colors::kLightRed);
  Dispatch({156, 2});  // limited, but not axis 1
  EXPECT_EQ(hooks.speedColour, colors::kWindow);
  Dispatch({157, 3});
  EXPECT_EQ(hooks.speedColour, colors::kLightRed);
  Dispatch({157, 0});
  EXPECT_EQ(hooks.speedColour, colors::kWindow);
}

// Firmware 3.27 raises no box. The caption prints it with two decimals, and the first
// configuration read goes out as request 50 with byte 0.
TEST_F(DispatcherTest, IdentificationStoresIdentityAndStartsTheConfigurationRead) {
  Dispatch(Identity(3.27f));
  EXPECT_EQ(state.modelName, "KTR320");
  EXPECT_EQ(state.versionText, "v3.27 2024");
  EXPECT_FLOAT_EQ(state.firmwareVersion(), 3.27f);
  EXPECT_EQ(hooks.caption, "Połączono z KTR320 ver.: 3.27  (v3.27 2024)");
  EXPECT_EQ(hooks.setUpModel, "KTR320");
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].bytes, (Bytes{50, 0}));
  EXPECT_TRUE(hooks.boxes.empty());
}

// With the link down, the identity is still stored but no request is sent.
TEST_F(DispatcherTest, IdentificationBeforeTheLinkIsUpStoresButLeavesTheReadToTheLink) {
  link.up = false;
  Dispatch(Identity(3.27f));
  EXPECT_EQ(state.modelName, "KTR320");
  EXPECT_TRUE(link.sent.empty());
}

// With answering off, the reply answers no request. Status, registers and encoder results still
// update, and the 16 reply still sets its text. Command results (145, 142, 152) and codes 228 and
// 178 show nothing, raise no box and send nothing.
TEST_F(DispatcherTest, MessageThatAnswersNoRequestUpdatesLiveValuesOnly) {
  link.answering = false;
  Bytes status = Msg(10, 40);
  status[31] = 7;
  Dispatch(status);
  EXPECT_EQ(state.status.raw[30], 7);
  Dispatch(Msg(14, 57));
  EXPECT_TRUE(hooks.regs.has_value());
  Dispatch({16, 5, 0});
  EXPECT_EQ(hooks.encoderResult, 5);
  // Results of commands are not shown again.
  Dispatch({145, 0xFE});
  Dispatch({142});
  Dispatch({152, 1});
  EXPECT_EQ(statusLine.text(), " Test enkodera zakończony");
  EXPECT_EQ(hooks.velocityMarks, 0);
  Dispatch({228});
  Dispatch({178});
  EXPECT_TRUE(hooks.boxes.empty());
  EXPECT_TRUE(link.sent.empty());
}

// Firmware below 3.27 raises a warning box whose caption follows the current language; 3.0 appears
// in the caption as 3.00.
TEST_F(DispatcherTest, OlderFirmwareGetsAWarningBox) {
  Dispatch(Identity(3.26f));
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0].caption, "Wersja firmware");
  EXPECT_EQ(hooks.boxes[0].icon, MessageIcon::Warning);
  EXPECT_NE(hooks.boxes[0].text.find("starszę wersję"), std::string::npos);

  SetCurrentLanguage(Language::English);
  Dispatch(Identity(3.0f));
  ASSERT_EQ(hooks.boxes.size(), 2u);
  EXPECT_EQ(hooks.boxes[1].caption, "Firmware version:");
  EXPECT_EQ(hooks.caption, "Connected to KTR320 ver.: 3.00  (v3.27 2024)");
}

// Reply 190 carries the controller's program checksum little-endian in bytes 1 and 2, so 0x34,
// 0x12 gives 0x1234. Every such reply stores it and recompiles. A box appears only when the
// recompile yields a different checksum.
TEST_F(DispatcherTest, ProgramRunComparesTheChecksums) {
  Dispatch({190, 0x34, 0x12});  // no program to compare
  EXPECT_EQ(state.controllerProgramChecksum, 0x1234);
  EXPECT_EQ(hooks.compiles, 1);
  EXPECT_TRUE(hooks.boxes.empty());

  hooks.programChecksum = 0x1234;
  Dispatch({190, 0x34, 0x12});
  EXPECT_TRUE(hooks.boxes.empty());

  hooks.programChecksum = 0x1235;
  Dispatch({190, 0x34, 0x12});
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0].text, "Program w pamięci sterownika różni się od aktualnego.");
  EXPECT_EQ(hooks.boxes[0].caption, "Program");
}

// Status byte 31 lands in raw[30], one place lower because the code byte is skipped. A 16-bit
// value written at register-reply byte 5 reads back as word 1. The encoder result 0xFF, 0xFF reads
// as the signed value -1.
TEST_F(DispatcherTest, StoresStatusWatchValuesAndPassesRegistersAndEncoderResult) {
  Bytes status = Msg(10, 40);
  status[31] = 9;
  Dispatch(status);
  EXPECT_EQ(state.status.driveState(), 9);

  Bytes watch = Msg(15, 49);
  WriteF32(&watch[1], 4.5f);
  Dispatch(watch);
  EXPECT_EQ(state.watchValues[0], 4.5f);

  Bytes regs = Msg(14, 57);
  WriteU16(&regs[5], 321);
  Dispatch(regs);
  ASSERT_TRUE(hooks.regs);
  EXPECT_EQ(hooks.regs->asWord(1), 321);

  Dispatch({16, 0xFF, 0xFF});
  EXPECT_EQ(hooks.encoderResult, -1);
}

// The transfer hook gets a whole copy of every complete message, including the unknown code 77 and
// replies that answer no request.
TEST_F(DispatcherTest, TransferHandlerSeesEveryCompleteMessage) {
  Dispatch({188, 5, 0});
  Dispatch({77});
  Dispatch(Msg(10, 40));
  link.answering = false;
  Dispatch({188, 6, 0});
  ASSERT_EQ(hooks.transfer.size(), 4u);
  EXPECT_EQ(hooks.transfer[0], (Bytes{188, 5, 0}));
  EXPECT_EQ(hooks.transfer[3], (Bytes{188, 6, 0}));
}

// Each message here is shorter than its code requires; for example, identification has 50 of 51
// bytes and status has 39 of 40. None of them is handled. Still, any message, even the empty one,
// starts the status line's clear timer.
TEST_F(DispatcherTest, ShortRepliesOnlyArmTheStatusTimer) {
  const Bytes shorts[] = {
      Msg(0, 50),          Msg(10, 39), Msg(14, 56), Msg(15, 48), {16, 1}, Msg(50, 39), Msg(51, 18), Msg(52, 8),
      Msg(53, 6),          {54},        {145},       {152},       {155},   {157},       {188, 1},    {190, 1},
      {200, 0xFF, 0xFF, 1}};
  statusLine.Show("kept");
  for (const auto& m : shorts) Dispatch(m);
  Dispatch({});
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(hooks.transfer.empty());
  EXPECT_TRUE(hooks.boxes.empty());
  EXPECT_EQ(hooks.startMode, -1);
  EXPECT_EQ(hooks.compiles, 0);
  EXPECT_EQ(state.modelName, "");
  EXPECT_EQ(statusLine.text(), "kept");
  EXPECT_TRUE(statusLine.clearTimerActive());
}

// The clear timer starts at the first MessageReceived, and later calls do not restart it. Text
// shown 2999 ms later stays, but at 3000 ms the line falls back to "...". The change callback
// fires once per change, so A, B and "..." appear once each, with nothing more after another 10 s.
TEST(StatusLineTest, TextStaysAtMostThreeSecondsFromTheFirstMessage) {
  FakeClock clock;
  StatusLine line(clock);
  std::vector<std::string> rendered;
  line.setOnChanged([&](const std::string& t) { rendered.push_back(t); });
  EXPECT_EQ(line.text(), "...");
  EXPECT_FALSE(line.clearTimerActive());

  line.MessageReceived();
  line.Show("A");
  clock.advance(2000);
  line.MessageReceived();  // a running timer is not restarted
  line.Show("B");
  clock.advance(999);
  EXPECT_EQ(line.text(), "B");
  clock.advance(1);
  EXPECT_EQ(line.text(), "...");
  EXPECT_FALSE(line.clearTimerActive());
  clock.advance(10000);
  EXPECT_EQ(rendered, (std::vector<std::string>{"A", "B", "..."}));
}

}  // namespace
}  // namespace ktr
