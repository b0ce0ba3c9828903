/*
 * Compares two ControllerConfigs key by key, as a settings file stores them. DiffConfigs lists the
 * differences in the file's key order, DifferenceLine prints one as text, TakeDifference copies
 * one value from the second config into the first, and ShowDifference gives the page's label and
 * shown values in a chosen language. Values are compared as the file would write them, so
 * differences the file cannot hold, such as fractions of a speed, do not count.
 */
#include "params/config_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "params/settings_file.h"

namespace ktr {
namespace {

// Defaults with seven fields changed across four blocks, each change giving one difference.
ControllerConfig Changed() {
  ControllerConfig c = SettingsFileDefaults();
  c.axis.Vel = 250.9f;  // the file keeps whole numbers
  c.axis.HomeMode = 2;
  c.axis.LimitMode = 3;
  c.inputs.In[3].Filter = 5;
  c.inputs.In[8].Level = 1;
  c.analog.HiVal = 20;
  c.startMode.Activate = 1;
  return c;
}

TEST(ConfigDiff, ListsTheDifferingKeysInFileOrder) {
  const auto d = DiffConfigs(SettingsFileDefaults(), Changed());
  std::vector<std::string> lines;
  for (const auto& x : d) lines.push_back(DifferenceLine(x));
  // The 250.9 speed prints as 250, the whole number the file would hold.
  EXPECT_THAT(lines, ::testing::ElementsAre("Axis0.Vel: 10 -> 250", "Axis0.HomeMode: 0 -> 2", "Axis0.LimitMode: 0 -> 3",
                                            "IN3.Filter: 0 -> 5", "IN8.Level: 0 -> 1", "AIN0.HiVal: 10 -> 20",
                                            "VOZ_PROGRAM.Activate: 0 -> 1"));
  EXPECT_TRUE(DiffConfigs(Changed(), Changed()).empty());
  // What the file cannot hold is no difference: 250.9 and 250.2 both read 250.
  ControllerConfig near = Changed();
  near.axis.Vel = 250.2f;
  EXPECT_TRUE(DiffConfigs(near, Changed()).empty());
}

TEST(ConfigDiff, TakingEveryDifferenceMakesThemEqual) {
  ControllerConfig a = SettingsFileDefaults();
  a.rs485.AckDelay = 1;
  const ControllerConfig b = Changed();
  const auto d = DiffConfigs(a, b);
  // Taking one changes that key only.
  ControllerConfig one = a;
  // d[1] is the HomeMode difference, the second in file order.
  TakeDifference(one, d[1]);
  EXPECT_EQ(one.axis.HomeMode, 2);
  EXPECT_EQ(one.axis.Vel, a.axis.Vel);
  // Exactly one difference disappears, and every other field keeps its value.
  EXPECT_EQ(DiffConfigs(one, b).size(), d.size() - 1);
  for (const auto& x : d) TakeDifference(a, x);
  EXPECT_TRUE(DiffConfigs(a, b).empty());
  EXPECT_EQ(a.rs485.AckDelay, 1);  // not in the file, so kept
}

TEST(ConfigDiff, ShownWithNamesAndPageTexts) {
  const auto d = DiffConfigs(SettingsFileDefaults(), Changed());
  struct Case {
    std::size_t row;
    Language lang;
    const char* name;
    const char* a;
    const char* b;
  } cases[] = {
      {0, Language::Polish, "Domyślna prędkość [UNIT/s]", "10", "250"},
      {1, Language::Polish, "Tryb bazowania", "HOME0", "HOME2"},
      {1, Language::English, "Homing mode", "HOME0", "HOME2"},
      {2, Language::Polish, "Kontrola skrajnych pozycji", "brak", "KL+KR"},
      {3, Language::Polish, "Poziom filtracji wejścia IN4", "1ms", "500ms"},
      {4, Language::English, "Input signal level IN9", "normal", "negated"},
      {5, Language::English, "Value for a 10V input signal", "10", "20"},
      {6, Language::Polish, "Uruchamianie programu ruchu", "Nie aktywuj automatycznie programu ruchu",
       "Aktywuj program ruchu po włączeniu zasilania"},
  };
  // Rows follow the order checked in ListsTheDifferingKeysInFileOrder. List-like fields show
  // option texts, not raw numbers, and input numbers on the page count from one, so key IN3 shows
  // as IN4 and filter values 0 and 5 show as 1ms and 500ms.
  ASSERT_EQ(d.size(), 7u);
  for (const Case& c : cases) {
    const ShownDifference s = ShowDifference(d[c.row], c.lang);
    EXPECT_EQ(s.name, c.name) << c.row;
    EXPECT_EQ(s.a, c.a) << c.row;
    EXPECT_EQ(s.b, c.b) << c.row;
  }
}

}  // namespace
}  // namespace ktr
