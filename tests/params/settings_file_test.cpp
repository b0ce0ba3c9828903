/*
 * Tests the settings-file layer. SaveSettingsText turns a ControllerConfig into INI text, merged
 * into any text already there, and LoadSettingsText reads it back and returns the start mode that
 * was saved. The file functions add disk reads and writes and return an error text when they fail.
 * The page functions move values between a ConfigPage and a file through the field validators.
 * Tests that touch the disk use SettingsFileTest, which gives each test its own empty folder under
 * the system temp directory and deletes it afterwards, while IniText's lookup and line rules are
 * checked directly.
 */
#include "params/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/ini_text.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR LF line endings are compared byte for byte.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode writes each "\n" exactly as given, so a test controls the line endings the code
// under test will find.
void Spit(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and different tests out of each other's
    // folders, and remove_all clears anything left under the same name by an earlier run.
    dir_ = fs::temp_directory_path() / ("ktr_params_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Per-test scratch folder; TearDown deletes it along with every file a test created.
  fs::path dir_;
};

// Starts from the file defaults and changes values picked to probe the format: Acc, Dec and LoVal
// have fractions that the file stores as integers, Gear 0.1f has no exact binary form, and
// AckDelay is a field the file never holds.
ControllerConfig Sample() {
  ControllerConfig c = SettingsFileDefaults();
  c.axis.Unit = 3;
  c.axis.Gear = 0.1f;
  c.axis.Acc = 2.75f;
  c.axis.Dec = -3.9f;
  c.axis.Vel = 1500;
  c.axis.EncResol = 4000;
  c.axis.InKR = 9;
  c.axis.DriverDivSteps = 128;
  c.inputs.In[0] = {1, 1};
  c.inputs.In[8] = {6, 0};
  c.analog.LoVal = 0.5f;
  c.analog.HiVal = 100;
  c.rs485.Baud = 115200;
  c.rs485.ID = 17;
  c.rs485.AckDelay = 1;
  return c;
}

TEST(SettingsText, NewFileHasEveryKeyInOrder) {
  // An empty old text gives a new file: every section in a fixed order, CR LF endings, and the
  // third argument written as Activate=2.
  std::string text = SaveSettingsText("", Sample(), 2);
  // Gear is written with fifteen significant digits of the float's exact value, while Acc 2.75 and
  // Dec -3.9 are cut toward zero to 2 and -3; Baud and ID sit under [AIN0] and no AckDelay key is
  // written.
  std::string expected =
      "[Axis0]\r\nUnit=3\r\nGear=0.100000001490116\r\nAcc=2\r\nDec=-3\r\nVel=1500\r\nEncResol=4000\r\n"
      "EncOffset=0\r\nHomeMode=0\r\nLimitMode=0\r\nInKL=0\r\nInKR=9\r\nPosCtrlMode=0\r\nErrCtrlMode=0\r\nKp=1\r\n"
      "MotorSteps=200\r\nDriverDivSteps=128\r\nDriverCurrent=50\r\nDriverCurrentRed=0\r\n"
      "CorrectionVMAXpercent=50\r\nMotorLockTimeToError=50\r\n"
      "[IN0]\r\nFilter=1\r\nLevel=1\r\n";
  // IN1 to IN7 keep the zero defaults; only IN0 and IN8 were changed by Sample.
  for (int k = 1; k < 8; ++k) expected += "[IN" + std::to_string(k) + "]\r\nFilter=0\r\nLevel=0\r\n";
  expected +=
      "[IN8]\r\nFilter=6\r\nLevel=0\r\n"
      "[AIN0]\r\nLoVal=0\r\nHiVal=100\r\nBaud=115200\r\nID=17\r\n"
      "[VOZ_PROGRAM]\r\nActivate=2\r\n";
  EXPECT_EQ(text, expected);
}

TEST(SettingsText, RoundTripTruncatesFloatsStoredAsIntegersAndKeepsGearExactly) {
  ControllerConfig saved = Sample();
  std::string text = SaveSettingsText("", saved, 1);
  ControllerConfig loaded;
  // Set to 0 so the check below shows that loading leaves a field the file does not hold
  // untouched.
  loaded.rs485.AckDelay = 0;
  EXPECT_EQ(LoadSettingsText(text, loaded), 1);
  // The fifteen-digit text reads back to exactly 0.1f, so Gear survives a round trip with no loss.
  EXPECT_EQ(loaded.axis.Gear, 0.1f);
  EXPECT_EQ(loaded.axis.Acc, 2.0f);
  EXPECT_EQ(loaded.axis.Dec, -3.0f);
  EXPECT_EQ(loaded.analog.LoVal, 0.0f);
  EXPECT_EQ(loaded.rs485.AckDelay, 0);  // not in the file
  ControllerConfig expected = saved;
  expected.axis.Acc = 2;
  expected.axis.Dec = -3;
  expected.analog.LoVal = 0;
  expected.rs485.AckDelay = 0;
  // The loaded start mode follows the Activate value that was saved, 1 here.
  expected.startMode.Activate = 1;
  EXPECT_EQ(loaded, expected);
}

TEST(SettingsText, MissingKeysGiveTheDefaults) {
  ControllerConfig c = Sample();
  c.rs485.AckDelay = 1;
  // Keys the text lacks reset to SettingsFileDefaults instead of keeping Sample's values; AckDelay
  // is not a file key, so its 1 survives, and with no [VOZ_PROGRAM] section the call returns 0.
  EXPECT_EQ(LoadSettingsText("[Axis0]\nUnit=2\n", c), 0);
  ControllerConfig expected = SettingsFileDefaults();
  expected.axis.Unit = 2;
  expected.rs485.AckDelay = 1;  // kept
  EXPECT_EQ(c, expected);
}

TEST(SettingsText, ValuesAreCutToTheirFieldAndBadOnesGiveDefaults) {
  ControllerConfig c;
  // Section and key names match in any case, and spaces around keys and values are trimmed.
  LoadSettingsText(
      "[axis0]\n"
      "  unit = 300 \n"
      "EncResol=70000\n"
      "Kp=-1\n"
      "Gear=2,5\n"
      "Vel=abc\n"
      "Acc=\"12\"\n"
      "DriverCurrent=0x20\n"
      "[IN3]\nFilter=2\n"
      "[AIN0]\nBaud=-1\n",
      c);
  // Values are cut to their field's width: 300 - 256 = 44 for an 8-bit field, and 70000 - 65536
  // for a 16-bit one.
  EXPECT_EQ(c.axis.Unit, 44);  // 300 in eight bits
  EXPECT_EQ(c.axis.EncResol, 70000 - 65536);
  // -1 stored in a 16-bit unsigned field becomes 65535.
  EXPECT_EQ(c.axis.Kp, 65535);
  EXPECT_EQ(c.axis.Gear, 2.5f);  // either decimal separator reads
  EXPECT_EQ(c.axis.Vel, 10.0f);  // not a number: default
  EXPECT_EQ(c.axis.Acc, 12.0f);  // quotes are dropped
  // Hex text is accepted: 0x20 reads as 32.
  EXPECT_EQ(c.axis.DriverCurrent, 32);
  EXPECT_EQ(c.inputs.In[3].Filter, 2);
  // -1 in the 32-bit Baud becomes 0xFFFFFFFF.
  EXPECT_EQ(c.rs485.Baud, 0xFFFFFFFFu);

  // Text that is not a number, a value beyond float range, nan and an empty value all give the
  // Gear default, 1000.
  for (const char* gear : {"Gear=abc", "Gear=1e40", "Gear=nan", "Gear="}) {
    ControllerConfig g;
    LoadSettingsText(std::string("[Axis0]\n") + gear + "\n", g);
    EXPECT_EQ(g.axis.Gear, 1000.0f) << gear;
  }
}

// The baud rate is written as an unsigned number, so every value the block
// can hold must read back from what was written, the upper half of the
// 32-bit range included.
TEST(SettingsText, BaudReadsBackAsWrittenOverTheWholeUnsignedRange) {
  // The values straddle 2^31, where a signed parse of the written text would fail or wrap.
  for (const std::uint32_t baud : {115200u, 0x7FFFFFFFu, 0x80000000u, 3000000000u, 0xFFFFFFFFu}) {
    ControllerConfig saved = Sample();
    saved.rs485.Baud = baud;
    ControllerConfig loaded;
    LoadSettingsText(SaveSettingsText("", saved, 0), loaded);
    EXPECT_EQ(loaded.rs485.Baud, baud);
  }
  // Text beyond 32 bits (4294967296) or below the signed 32-bit minimum (-2147483649) falls back
  // to the default 2, as text that is not a number does; -1 wraps to the maximum and hex is read.
  const std::pair<const char*, std::uint32_t> texts[] = {
      {"4294967295", 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu}, {"0xFFFFFFFF", 0xFFFFFFFFu},
      {"4294967296", 2u},          {"-2147483649", 2u}, {"x", 2u},
  };
  for (const auto& [text, baud] : texts) {
    ControllerConfig loaded;
    LoadSettingsText(std::string("[AIN0]\nBaud=") + text + "\n", loaded);
    EXPECT_EQ(loaded.rs485.Baud, baud) << text;
  }
}

// The old text mixes comments, a foreign section, an unknown key, an own key with spaces around
// '=', and a last line with no line ending.
TEST(SettingsText, ForeignLinesStayAndOwnKeysAreReplacedInPlace) {
  const std::string foreign =
      "; written by another tool\n"
      "[Meta]\n"
      "Author=someone\n"
      "\n"
      "[Axis0]\n"
      "# drive\n"
      "Gear = 7\n"
      "Custom=keep me\n"
      "Unit=1\n"
      "\n"
      "[IN0]\n"
      "Filter=3\n"
      "[Trailer]\n"
      "x=y";
  ControllerConfig c = Sample();
  // Start mode 0, so Activate=0 is expected at the end.
  std::string out = SaveSettingsText(foreign, c, 0);

  // Every line of the old file that carried no own key is still there, in order.
  std::istringstream in(foreign);
  std::string line;
  std::size_t pos = 0;
  for (const char* kept : {"; written by another tool\n", "[Meta]\n", "Author=someone\n", "[Axis0]\n", "# drive\n",
                           "Custom=keep me\n", "[IN0]\n", "[Trailer]\n", "x=y\n"}) {
    // Each search starts where the previous line was found, so the lines must also keep their old
    // order.
    std::size_t at = out.find(kept, pos);
    ASSERT_NE(at, std::string::npos) << kept;
    pos = at;
  }
  // Own keys replaced where they stood; the file's line ending is kept.
  EXPECT_NE(out.find("[Axis0]\n# drive\nGear=0.100000001490116\nCustom=keep me\nUnit=3\n"), std::string::npos);
  // The old text used LF only, so no CR LF may be introduced anywhere.
  EXPECT_EQ(out.find("\r\n"), std::string::npos);
  // Missing keys join their section after its last key.
  EXPECT_NE(out.find("[IN0]\nFilter=1\nLevel=1\n[Trailer]"), std::string::npos);
  // The Axis0 keys the old text lacked join after Unit, its last existing key.
  EXPECT_NE(out.find("Unit=3\nAcc=2\n"), std::string::npos);
  // Missing sections are added at the end.
  EXPECT_NE(out.find("x=y\n[IN1]\nFilter=0\n"), std::string::npos);
  EXPECT_TRUE(out.ends_with("[VOZ_PROGRAM]\nActivate=0\n"));

  // Saving again changes nothing more.
  EXPECT_EQ(SaveSettingsText(out, c, 0), out);
  ControllerConfig back;
  LoadSettingsText(out, back);
  EXPECT_EQ(back.axis.Unit, 3);
  EXPECT_EQ(back.axis.Gear, 0.1f);
}

// "Unit=9" comes before any section header, so it belongs to no section and is never found for
// Axis0.
TEST(IniTextRules, FirstSectionAndKeyWinAndCommentsAreNotKeys) {
  IniText ini(
      "Unit=9\n"  // before any section: belongs to none
      "[Axis0]\n;Unit=8\nUNIT=1\nUnit=2\n[Axis0]\nUnit=3\n");
  // The lookup ignores case; ";Unit=8" is a comment, so the first real match, UNIT=1, wins over
  // the later Unit=2 and the second [Axis0].
  EXPECT_EQ(ini.Get("axis0", "unit"), "1");
  ini.Set("Axis0", "Unit", "5");
  // Set rewrites only that first matching line, using the key as spelled in the call, and leaves
  // the later duplicates untouched.
  EXPECT_EQ(ini.Text(), "Unit=9\n[Axis0]\n;Unit=8\nUnit=5\nUnit=2\n[Axis0]\nUnit=3\n");
  EXPECT_FALSE(ini.Get("Axis0", "Gear").has_value());
  EXPECT_FALSE(ini.Get("None", "Unit").has_value());
}

TEST(IniTextRules, BomAndMissingFinalLineEnding) {
  // A UTF-8 byte order mark before the first header must not stop [AIN0] from being found.
  IniText ini("\xEF\xBB\xBF[AIN0]\r\nID=4");
  EXPECT_EQ(ini.Get("AIN0", "ID"), "4");
  ini.Set("AIN0", "Baud", "9600");
  ini.Set("VOZ_PROGRAM", "Activate", "1");
  // The mark is kept in the output, the unterminated last line gets a CR LF, and added keys and
  // sections use the file's CR LF endings.
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[AIN0]\r\nID=4\r\nBaud=9600\r\n[VOZ_PROGRAM]\r\nActivate=1\r\n");
}

TEST_F(SettingsFileTest, SaveAndLoadThroughTheFile) {
  fs::path path = dir_ / "drive.cfg";
  // The save returns an error text only on failure, so an empty optional means success.
  ASSERT_FALSE(SaveSettingsFile(path.string(), Sample(), 2).has_value());
  ControllerConfig loaded;
  // LoadSettingsFile returns the start mode saved above, 2.
  EXPECT_EQ(LoadSettingsFile(path.string(), loaded), 2);
  EXPECT_EQ(loaded.axis.EncResol, 4000);
  EXPECT_EQ(loaded.rs485.Baud, 115200u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

// A missing file is not an error: it loads the defaults and returns 0, and the non-file field
// AckDelay keeps its 1.
TEST_F(SettingsFileTest, MissingFileLoadsTheDefaults) {
  ControllerConfig c = Sample();
  c.rs485.AckDelay = 1;
  EXPECT_EQ(LoadSettingsFile((dir_ / "none.cfg").string(), c), 0);
  ControllerConfig expected = SettingsFileDefaults();
  expected.rs485.AckDelay = 1;
  EXPECT_EQ(c, expected);
}

// Saving through a symbolic link must leave the link in place and update the file it points to,
// keeping that file's foreign lines.
TEST_F(SettingsFileTest, SavingThroughALinkReplacesTheTarget) {
  fs::path real = dir_ / "real.cfg";
  fs::path link = dir_ / "link.cfg";
  Spit(real, "[Other]\nA=1\n");
  fs::create_symlink(real, link);
  ASSERT_FALSE(SaveSettingsFile(link.string(), Sample(), 0).has_value());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(Slurp(real).starts_with("[Other]\nA=1\n[Axis0]\n"));
}

// A write that fails halfway (here: the file-size limit) must leave the old
// file exactly as it was and report the error.
TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
  fs::path path = dir_ / "keep.cfg";
  const std::string old = "; precious\n[Axis0]\nUnit=1\n";
  Spit(path, old);

  struct rlimit saved {};
  // The file-size limit is lowered to 64 bytes so that writing the full settings text fails
  // partway.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that going over the limit makes the write return an error instead of
  // ending the test process.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<std::string> error = SaveSettingsFile(path.string(), Sample(), 0);
  // Limit and handler are restored before any assertion can stop the test, so later tests run
  // without them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(error.has_value());
  // The error text names the file that could not be saved.
  EXPECT_NE(error->find("keep.cfg"), std::string::npos);
  // The old content is untouched and the folder holds only that one file.
  EXPECT_EQ(Slurp(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

// A path whose folder does not exist must give an error, not create the folder.
TEST_F(SettingsFileTest, SaveIntoAMissingFolderFails) {
  EXPECT_TRUE(SaveSettingsFile((dir_ / "no" / "such.cfg").string(), Sample(), 0).has_value());
}

// A page set up for one model and filled from Sample with '.' as separator, so every field holds
// valid text.
ConfigPage ValidPage() {
  ConfigPage p;
  AdaptPageToModel(p, "KTR320");
  ShowBlocksOnPage(Sample(), PageDevice{"KTR320", 30}, p, '.');
  return p;
}

// "2,75" uses the other separator and is still accepted; Acc is saved as 2 and AinMin 0.5 as
// LoVal=0 by the file's integer rule.
TEST_F(SettingsFileTest, SaveFromPageTruncatesAccAndGoesOnAfterARejectedField) {
  fs::path path = dir_ / "page.cfg";
  ConfigPage p = ValidPage();
  p.Edit_Acc.text = "2,75";
  p.Edit_AinMin.text = "0.5";
  // A field that is not a number adds one warning without stopping the save, and the block's own
  // Kp, 4, is written in its place.
  p.Edit_Kp.text = "oops";
  ControllerConfig c = Sample();
  c.axis.Kp = 4;
  SettingsSaveOutcome out = SaveSettingsFromPage(path.string(), p, c, '.');
  ASSERT_TRUE(out.written());
  ASSERT_EQ(out.fieldWarnings.size(), 1u);
  EXPECT_EQ(out.fieldWarnings[0].caption, "Błąd parametru");
  std::string text = Slurp(path);
  EXPECT_NE(text.find("Acc=2\r\n"), std::string::npos);
  EXPECT_NE(text.find("LoVal=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("Kp=4\r\n"), std::string::npos);  // rejected: the block's value

  ConfigPage shown;
  AdaptPageToModel(shown, "KTR320");
  ControllerConfig loaded;
  LoadSettingsToPage(path.string(), shown, loaded, PageDevice{"KTR320", 30}, '.');
  // The truncated Acc comes back onto the page with three decimals.
  EXPECT_EQ(shown.Edit_Acc.text, "2.000");
}

TEST_F(SettingsFileTest, SaveFromPageWithoutStepDivisionWritesNothing) {
  fs::path path = dir_ / "none.cfg";
  ConfigPage p = ValidPage();
  // -1 means no step division is chosen, which makes the whole page invalid.
  p.ComboBox_StepDiv = -1;
  ControllerConfig c;
  SettingsSaveOutcome out = SaveSettingsFromPage(path.string(), p, c, '.');
  EXPECT_TRUE(out.pageError);
  EXPECT_FALSE(out.written());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(kSettingsSaveErrorBox.caption, "Zapis ustawień");
}

// Loads a file that has only [Axis0].
TEST_F(SettingsFileTest, LoadWithoutAin0ShowsDefaultsAndKeepsTheDelayBox) {
  fs::path path = dir_ / "noain.cfg";
  Spit(path, "[Axis0]\nUnit=3\n");
  ConfigPage p;
  p.CB_ModbusAckDelay = true;
  p.Rb_RunProgramMode = 2;
  ControllerConfig c;
  LoadSettingsToPage(path.string(), p, c, PageDevice{"KTR320", 30}, '.');
  // With no [AIN0] section, the analog and bus fields show their defaults; the default Baud 2
  // appears as list entry 0.
  EXPECT_EQ(p.Edit_AinMin.text, "0.000");
  EXPECT_EQ(p.Edit_AinMax.text, "10.000");
  EXPECT_EQ(p.ComboBox_MBusRate, 0);  // Baud 2 shows 9600
  EXPECT_EQ(p.ComboBox_ModbusAdr, 0);
  // The ack delay box is not a file key, so it keeps its ticked state, while the run-program
  // choice resets to 0 because the file has no start mode.
  EXPECT_TRUE(p.CB_ModbusAckDelay);
  EXPECT_EQ(p.Rb_RunProgramMode, 0);
  EXPECT_EQ(p.Cb_Units, 3);
}

// A settings file that exists but cannot be read (here: a folder by that
// name) must not quietly show the defaults as if it had been loaded.
TEST_F(SettingsFileTest, UnreadableFileChangesNothingAndReportsIt) {
  // A folder at the file's path exists but cannot be read as a file.
  fs::path path = dir_ / "folder.cfg";
  fs::create_directories(path);
  ConfigPage p;
  p.Edit_Vmax.text = "typed";
  ControllerConfig c = Sample();
  std::optional<std::string> error = LoadSettingsToPage(path.string(), p, c, PageDevice{"KTR320", 30}, '.');
  ASSERT_TRUE(error.has_value());
  // Both the typed page text and the config are left exactly as they were.
  EXPECT_EQ(p.Edit_Vmax.text, "typed");
  EXPECT_EQ(c, Sample());
}

}  // namespace
}  // namespace ktr
