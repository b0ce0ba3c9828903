/*
 * Tests AppConfig's reads and writes of config.ini, the close-down write, the about text, and the
 * search for the user's config.ini. The fixture gives each test its own temporary folder, named
 * after the test and removed afterwards. Its helpers write and read the file as raw bytes, so line
 * ends are compared exactly. Each test builds AppConfig objects straight on the path, and several
 * show that every accessor reads the file as it is at the moment of the call.
 */
#include "app/app_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/about_text.h"
#include "app/ini_file.h"

namespace ktr {
namespace {

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ktr_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first removes anything left by an earlier run that stopped before TearDown.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "config.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void writeFile(const std::string& text) {
    // Binary mode keeps "\r\n" exactly as given, so the byte-for-byte checks compare real file
    // contents.
    std::ofstream out(path_, std::ios::binary);
    out << text;
  }
  std::string readFile() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(ConfigFileTest, MissingFileGivesEveryDefault) {
  AppConfig config(path_);
  EXPECT_FALSE(config.exists());
  EXPECT_EQ(config.DecimalPoint(), 2);
  EXPECT_EQ(config.HidDevNum(), 0);
  EXPECT_FALSE(config.SerialEnable());
  EXPECT_EQ(config.SerialComName(), 0);
  EXPECT_EQ(config.SerialComPath(), "");
  EXPECT_EQ(config.RetentiveReadCode(), 5501);
  EXPECT_EQ(config.RetentiveSaveCode(), 5502);
  EXPECT_EQ(config.RetentiveResetCode(), 5503);
  const char* names[] = {"Rejestr A", "Rejestr B", "Rejestr C", "Rejestr D", "Rejestr E", "Rejestr F", "Rejestr G",
                         "Rejestr H", "Rejestr I", "Rejestr J", "Rejestr K", "Rejestr L", "Rejestr M", "Rejestr N"};
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    EXPECT_EQ(config.UserRegName(n), names[n - 1]);
    // Default user register addresses step by two from 0: row 3 gives "4".
    EXPECT_EQ(config.UserRegAddr(n), std::to_string(2 * (n - 1)));
    EXPECT_EQ(config.UserRegType(n), 0);
  }
  // Reading never creates the file.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(ConfigFileTest, IntegersAndBooleansFollowTheProfileRules) {
  // Each value exercises one reading rule, noted beside its check below.
  writeFile(
      "[Settings]\r\nDecimalPoint=abc\r\nHidDevNum= 3xyz\r\n"
      "[Communication]\r\nSerialEnable=7\r\nSerialComName=-1\r\n"
      "[UserRegister]\r\nEdit1_type=\r\nEdit2_type=2\r\n");
  AppConfig config(path_);
  EXPECT_EQ(config.DecimalPoint(), 2);  // not a number: default
  EXPECT_EQ(config.HidDevNum(), 3);     // leading digits count
  EXPECT_TRUE(config.SerialEnable());   // any non-zero integer is true
  EXPECT_EQ(config.SerialComName(), -1);
  // An empty value reads as 0.
  EXPECT_EQ(config.UserRegType(1), 0);
  EXPECT_EQ(config.UserRegType(2), 2);
}

TEST_F(ConfigFileTest, DecimalPointIsLimitedToTheListOfChoices) {
  AppConfig config(path_);
  // Reads stay within 0 to 4: a stored 9 reads as 4 and -3 as 0, while 0 and 4 come back
  // unchanged.
  for (auto [stored, read] : {std::pair{0, 0}, {4, 4}, {9, 4}, {-3, 0}}) {
    ASSERT_TRUE(config.SetDecimalPoint(stored));
    EXPECT_EQ(config.DecimalPoint(), read) << stored;
  }
}

TEST_F(ConfigFileTest, SectionAndKeyNamesIgnoreCase) {
  writeFile("[settings]\ndecimalpoint=3\n");
  EXPECT_EQ(AppConfig(path_).DecimalPoint(), 3);
}

TEST_F(ConfigFileTest, WriteKeepsCommentsOrderAndForeignLines) {
  // Comments, an unknown key and a foreign section must all survive a write that only adds
  // HidDevNum, in their old order.
  writeFile("; kept comment\r\n[Settings]\r\nDecimalPoint=1\r\nOther=x y z\r\n\r\n[Mine]\r\n; note\r\nA=1\r\nB=2\r\n");
  AppConfig config(path_);
  ASSERT_TRUE(config.SetHidDevNum(2));
  const std::string text = readFile();
  EXPECT_NE(text.find("; kept comment"), std::string::npos);
  EXPECT_NE(text.find("; note"), std::string::npos);
  EXPECT_NE(text.find("Other=x y z"), std::string::npos);
  EXPECT_LT(text.find("DecimalPoint=1"), text.find("Other=x y z"));
  EXPECT_LT(text.find("A=1"), text.find("B=2"));
  EXPECT_NE(text.find("HidDevNum=2"), std::string::npos);
  EXPECT_EQ(config.DecimalPoint(), 1);
  // No path_ + ".tmp" is left behind after a successful write.
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
}

// config.ini is read and written by the same engine as the settings files:
// every line a write does not own stays byte for byte, values lose one pair
// of quotes as the platform's profile functions take them.
TEST_F(ConfigFileTest, WriteChangesOnlyItsOwnLineByteForByte) {
  // The write has to turn "DecimalPoint = 1 " into "DecimalPoint=3", keep the odd line, the blank
  // line and the quoted value, leave the second [Settings] untouched, and append the new section
  // at the end.
  const std::string before =
      "; kept comment\r\n[Settings]\r\nDecimalPoint = 1 \r\nOdd line\r\n\r\n"
      "[UserRegister]\r\nEdit1_name=\"Oś X\"\r\n[Settings]\r\nDecimalPoint=4\r\n";
  writeFile(before);
  AppConfig config(path_);
  EXPECT_EQ(config.UserRegName(1), "Oś X");
  EXPECT_EQ(config.DecimalPoint(), 1);  // the first section of a name wins
  ASSERT_TRUE(config.SetDecimalPoint(3));
  // Writing through ini() adds a key to a section the file does not have yet.
  ASSERT_TRUE(config.ini().writeString("Communication", "SerialComPath", "/dev/ttyUSB0"));
  EXPECT_EQ(readFile(),
            "; kept comment\r\n[Settings]\r\nDecimalPoint=3\r\nOdd line\r\n\r\n"
            "[UserRegister]\r\nEdit1_name=\"Oś X\"\r\n[Settings]\r\nDecimalPoint=4\r\n"
            "[Communication]\r\nSerialComPath=/dev/ttyUSB0\r\n");
}

TEST_F(ConfigFileTest, EveryAccessSeesTheFileAsItIsNow) {
  // Two objects on one path share nothing cached: b sees a's write, and a sees an edit made
  // outside it.
  AppConfig a(path_);
  AppConfig b(path_);
  ASSERT_TRUE(a.SetDecimalPoint(3));
  EXPECT_EQ(b.DecimalPoint(), 3);
  writeFile("[Settings]\nDecimalPoint=1\n");
  EXPECT_EQ(a.DecimalPoint(), 1);
}

TEST_F(ConfigFileTest, FirstWriteCreatesTheFileAndItsFolder) {
  // Neither subfolder exists yet; the first write must create both.
  const std::string nested = (dir_ / "sub" / "dir" / "config.ini").string();
  AppConfig config(nested);
  ASSERT_TRUE(config.SetSerialComPath("/dev/ttyUSB0"));
  EXPECT_EQ(AppConfig(nested).SerialComPath(), "/dev/ttyUSB0");
}

TEST_F(ConfigFileTest, UnwritableLocationFailsWithoutTouchingTheOldFile) {
  // A folder standing where the file should be cannot be replaced.
  const std::string folder = (dir_ / "folder.ini").string();
  std::filesystem::create_directories(folder);
  AppConfig config(folder);
  EXPECT_FALSE(config.SetDecimalPoint(1));
  // The whole error text is checked, the fixed message with the folder path and the system's
  // reason.
  EXPECT_EQ(config.ini().lastError(), "Nie można odczytać pliku " + folder + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A name another program left beside the file is no obstacle.
  writeFile("[Settings]\nDecimalPoint=3\n");
  // A folder named like the temporary file beside config.ini must not stop the write.
  std::filesystem::create_directories(path_ + ".tmp");
  AppConfig beside(path_);
  EXPECT_TRUE(beside.SetDecimalPoint(1));
  EXPECT_EQ(beside.DecimalPoint(), 1);
}

TEST_F(ConfigFileTest, CloseDownWritesRowsCommunicationAndUsbButNotDecimals) {
  AppConfig config(path_);
  CloseDownState state;
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    auto& row = state.rows[static_cast<std::size_t>(n - 1)];
    row.name = "Oś " + std::to_string(n);  // stored as typed, Polish letters included
    // Row 5 gets a non-numeric address to show that addresses are kept as text; types cycle
    // through n % 4, so row 3 gets 3.
    row.addr = n == 5 ? "abc" : std::to_string(100 + n);
    row.type = n % 4;
  }
  // rows is 0-based, so rows[13] is row 14, given -1 to show that negative types are written too.
  state.rows[13].type = -1;
  state.serialEnable = true;
  state.serialComName = 2;
  state.serialComPath = "/tmp/ktr-sim";
  state.hidDevNum = 3;
  ASSERT_TRUE(WriteCloseDown(config, state));

  AppConfig back(path_);
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    EXPECT_EQ(back.UserRegName(n), "Oś " + std::to_string(n));
    // Every row's address key is written, not only those that differ from the defaults.
    EXPECT_TRUE(back.ini().hasKey("UserRegister", "Edit" + std::to_string(n) + "_addr"));
  }
  EXPECT_EQ(back.UserRegAddr(5), "abc");
  EXPECT_EQ(back.UserRegType(3), 3);
  EXPECT_EQ(back.UserRegType(14), -1);
  EXPECT_TRUE(back.SerialEnable());
  EXPECT_EQ(back.SerialComName(), 2);
  EXPECT_EQ(back.SerialComPath(), "/tmp/ktr-sim");
  EXPECT_EQ(back.HidDevNum(), 3);
  // The file did not exist before, so a missing key shows that WriteCloseDown never wrote
  // DecimalPoint.
  EXPECT_FALSE(back.ini().hasKey("Settings", "DecimalPoint"));
  // Order of the keys in the file is the order of writing.
  const std::string text = readFile();
  EXPECT_LT(text.find("Edit1_name"), text.find("Edit1_addr"));
  EXPECT_LT(text.find("Edit1_type"), text.find("Edit2_name"));
  EXPECT_LT(text.find("[UserRegister]"), text.find("[Communication]"));
  // Sections appear in the order they were first written: UserRegister, then Communication, then
  // Settings.
  EXPECT_LT(text.find("[Communication]"), text.find("[Settings]"));
}

// Both languages must give five lines with the same title and single-space spacer lines; only the
// Polish description and the start of its last line are compared word for word.
TEST(AboutText, FiveLinesTitleFirstInBothLanguages) {
  for (Language lang : {Language::Polish, Language::English}) {
    const auto lines = AboutLines(lang);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "KTR-KONFIGURATOR 3.27");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[3], " ");
    EXPECT_NE(lines[4].find("README.md"), std::string::npos);
  }
  EXPECT_EQ(AboutLines(Language::Polish)[2],
            "Oprogramowanie słuzy do konfiguracji oraz programowania serwo-kontrolerów silników krokowych serii "
            "KTR-XXX.");
  EXPECT_EQ(AboutLines(Language::Polish)[4].rfind("Najnowsze wersje znajdziesz na:  ", 0), 0u);
  EXPECT_EQ(MainWindowCaption(), "KTR-KONFIGURATOR  ver.: 3.27");
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

TEST(FindExistingConfigIni, FindsTheUserFileOnlyWhenItExists) {
  namespace fs = std::filesystem;
  // XDG_CONFIG_HOME is pointed at a folder named with the process id, so the search never touches
  // the user's own settings.
  const fs::path dir = fs::temp_directory_path() / ("ktr-xdg-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "ktr-konfigurator");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);

  // The ktr-konfigurator folder alone is not enough; nothing is found until config.ini exists in
  // it.
  EXPECT_FALSE(FindExistingConfigIni().has_value());
  std::ofstream(dir / "ktr-konfigurator" / "config.ini") << "[Retentive]\nReadCode=7\n";
  const auto found = FindExistingConfigIni();
  ASSERT_TRUE(found.has_value());
  // The file found is config.ini in the ktr-konfigurator folder under XDG_CONFIG_HOME.
  EXPECT_EQ(fs::path(*found), dir / "ktr-konfigurator" / "config.ini");

  // The variable is restored, or unset if it was not set before, so later tests see the
  // environment they started with.
  if (old)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ktr
