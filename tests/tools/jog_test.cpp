/*
 * Checks the jog model, which turns key presses, on-screen buttons and modifier keys into signed
 * speed demands for kJogAxes axes, based on per-axis speed settings. Demands are recomputed on
 * each press or release, slow mode divides them by ten, and losing the window clears them.
 * JogPollSpeed and PollJogSpeed convert those demands for the polling of a single-axis controller.
 */
#include "tools/jog.h"

#include <gtest/gtest.h>

#include "param_names.h"

namespace ktr {
namespace {

using Demands = std::array<std::int16_t, kJogAxes>;

struct KeyCase {
  JogKey key;
  Demands expected;  // with speeds 500, 300, 200, 100 and no modifier
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "key " << int(c.key); }

class JogKeyTable : public ::testing::TestWithParam<KeyCase> {};

// Each axis gets a distinct speed first, so the magnitude shows which axis moved and the sign
// shows the direction.
TEST_P(JogKeyTable, KeySetsItsAxesOnly) {
  JogModel jog;
  jog.SetSpeed(0, 500);
  jog.SetSpeed(1, 300);
  jog.SetSpeed(2, 200);
  jog.SetSpeed(3, 100);
  jog.KeyPressed(GetParam().key, {});
  EXPECT_EQ(jog.Demands(), GetParam().expected);
}

// Numpad digits and the arrow, page and home/end keys are aliases for axes 0 and 1, and the
// diagonals move both. W/S drive axis 2 and D/A drive axis 3. Any other key clears every demand.
INSTANTIATE_TEST_SUITE_P(
    Keys, JogKeyTable,
    ::testing::Values(KeyCase{JogKey::Num9, {500, 300, 0, 0}}, KeyCase{JogKey::PageUp, {500, 300, 0, 0}},
                      KeyCase{JogKey::Num3, {500, -300, 0, 0}}, KeyCase{JogKey::PageDown, {500, -300, 0, 0}},
                      KeyCase{JogKey::Num1, {-500, -300, 0, 0}}, KeyCase{JogKey::End, {-500, -300, 0, 0}},
                      KeyCase{JogKey::Num7, {-500, 300, 0, 0}}, KeyCase{JogKey::Home, {-500, 300, 0, 0}},
                      KeyCase{JogKey::Num4, {-500, 0, 0, 0}}, KeyCase{JogKey::Left, {-500, 0, 0, 0}},
                      KeyCase{JogKey::Num6, {500, 0, 0, 0}}, KeyCase{JogKey::Right, {500, 0, 0, 0}},
                      KeyCase{JogKey::Num8, {0, 300, 0, 0}}, KeyCase{JogKey::Up, {0, 300, 0, 0}},
                      KeyCase{JogKey::Num2, {0, -300, 0, 0}}, KeyCase{JogKey::Down, {0, -300, 0, 0}},
                      KeyCase{JogKey::W, {0, 0, 200, 0}}, KeyCase{JogKey::S, {0, 0, -200, 0}},
                      KeyCase{JogKey::D, {0, 0, 0, 100}}, KeyCase{JogKey::A, {0, 0, 0, -100}},
                      KeyCase{JogKey::Other, {0, 0, 0, 0}}),
    ::ktr::test::PrintedName());

// Any one of the three modifier flags selects slow mode, which divides the speed by ten: axis 0's
// default 500 becomes 50. A press without a modifier turns slow mode off again.
TEST(JogModel, ModifierSelectsSlowModeAndTruncates) {
  JogModel jog;
  jog.KeyPressed(JogKey::Num6, {});
  EXPECT_EQ(jog.Demand(0), 500);
  EXPECT_FALSE(jog.SlowMode());

  for (JogModifiers mods :
       {JogModifiers{true, false, false}, JogModifiers{false, true, false}, JogModifiers{false, false, true}}) {
    jog.KeyPressed(JogKey::Num6, mods);
    EXPECT_EQ(jog.Demand(0), 50);
    EXPECT_TRUE(jog.SlowMode());
  }

  jog.SetSpeed(0, 15);
  EXPECT_EQ(jog.SpeedLabel(0), "1 %");
  jog.KeyPressed(JogKey::Left, {true, false, false});
  EXPECT_EQ(jog.Demand(0), -1);  // 15 / 10 truncated toward zero, then negated

  jog.KeyPressed(JogKey::Left, {});  // no modifier: slow mode off again
  EXPECT_FALSE(jog.SlowMode());
  EXPECT_EQ(jog.Demand(0), -15);
}

// Presses add up across keys, but a single release clears every axis.
TEST(JogModel, TwoKeysCombineAndAnyReleaseStopsAll) {
  JogModel jog;
  jog.KeyPressed(JogKey::Left, {});
  jog.KeyPressed(JogKey::Up, {});
  EXPECT_EQ(jog.Demands(), (Demands{-500, 500, 0, 0}));
  jog.KeyReleased();
  EXPECT_EQ(jog.Demands(), (Demands{0, 0, 0, 0}));
  EXPECT_FALSE(jog.AnyDemand());
}

// A modifier with no jog key clears the demands yet still switches slow mode on.
TEST(JogModel, ModifierAloneStopsAndSwitchesSlowModeOn) {
  JogModel jog;
  jog.KeyPressed(JogKey::W, {});
  ASSERT_TRUE(jog.AnyDemand());
  jog.KeyPressed(JogKey::Other, {true, false, false});  // Shift pressed by itself
  EXPECT_FALSE(jog.AnyDemand());
  EXPECT_TRUE(jog.SlowMode());
}

// Mouse buttons carry no modifiers, so slow mode comes only from SetSlowMode. The default 500 on
// axis 3 then becomes -50.
TEST(JogModel, MouseUsesTheSlowToggle) {
  JogModel jog;
  jog.ButtonPressed(JogButton::Num9);
  EXPECT_EQ(jog.Demands(), (Demands{500, 500, 0, 0}));
  jog.ButtonReleased();
  EXPECT_FALSE(jog.AnyDemand());

  jog.SetSlowMode(true);
  jog.ButtonPressed(JogButton::KeyA);
  EXPECT_EQ(jog.Demands(), (Demands{0, 0, 0, -50}));
  jog.ButtonReleased();
  EXPECT_FALSE(jog.AnyDemand());
}

// Speeds are per mille, clamped to 10..1000, and labels show truncated percent, so 999 reads 99 %.
// An out-of-range axis leaves the table untouched and reads as 0.
TEST(JogModel, SpeedSettingsAreBoundedAndLabelled) {
  JogModel jog;
  EXPECT_EQ(jog.SpeedLabel(2), "50 %");
  jog.SetSpeed(1, 5);
  EXPECT_EQ(jog.Speed(1), 10);
  jog.SetSpeed(1, 2000);
  EXPECT_EQ(jog.Speed(1), 1000);
  EXPECT_EQ(jog.SpeedLabel(1), "100 %");
  jog.SetSpeed(3, 999);
  EXPECT_EQ(jog.SpeedLabel(3), "99 %");
  // A bad axis is ignored rather than written past the table.
  jog.SetSpeed(4, 100);
  EXPECT_EQ(jog.Speed(4), 0);
}

// Captions list the affected axes with their signs and then the key in parentheses; ButtonName
// gives the control object name.
TEST(JogModel, ButtonCaptionsCarryTheirKey) {
  EXPECT_EQ(JogModel::ButtonCaption(JogButton::Num9), "M1+ M2+\n(NUM9)");
  EXPECT_EQ(JogModel::ButtonCaption(JogButton::Num8), "M2+ \n(NUM8)");
  EXPECT_EQ(JogModel::ButtonCaption(JogButton::KeyA), "M4-\n(A)");
  EXPECT_STREQ(JogModel::ButtonName(JogButton::Num3), "Btn_NUM3");
  EXPECT_STREQ(JogModel::ButtonName(JogButton::KeyW), "Btn_KEY_W");
}

// Per mille is divided by ten toward zero, but any nonzero value keeps at least magnitude one: 1
// and 15 give 1, and -5 gives -1. The 16-bit extremes clamp to 100 and -100.
TEST(JogPollSpeed, PerMilleBecomesPercentWithoutLosingSlowJogs) {
  EXPECT_EQ(JogPollSpeed(0), 0);
  EXPECT_EQ(JogPollSpeed(500), 50);
  EXPECT_EQ(JogPollSpeed(-500), -50);
  EXPECT_EQ(JogPollSpeed(1000), 100);
  EXPECT_EQ(JogPollSpeed(15), 1);
  EXPECT_EQ(JogPollSpeed(1), 1);
  EXPECT_EQ(JogPollSpeed(-5), -1);
  EXPECT_EQ(JogPollSpeed(32767), 100);
  EXPECT_EQ(JogPollSpeed(-32768), -100);
}

// Deactivation clears the demands only.
TEST(JogModel, LosingTheWindowStopsEveryAxis) {
  JogModel jog;
  jog.KeyPressed(JogKey::Num9, {});
  jog.KeyPressed(JogKey::W, {});
  ASSERT_TRUE(jog.AnyDemand());
  jog.WindowDeactivated();
  EXPECT_FALSE(jog.AnyDemand());
  EXPECT_EQ(jog.Speed(0), 500);  // settings survive
}

// A nonzero manual speed is returned as it is. Otherwise axis 0's demand goes through
// JogPollSpeed, so -500 becomes -50, and a demand on axis 1 alone gives 0. The Up press after Left
// keeps the Left demand because presses combine.
TEST(PollJogSpeed, ManualPageWinsOverTheJogWindow) {
  JogModel jog;
  EXPECT_EQ(PollJogSpeed(0, jog), 0);
  jog.KeyPressed(JogKey::Left, {});
  EXPECT_EQ(PollJogSpeed(0, jog), -50);
  EXPECT_EQ(PollJogSpeed(30, jog), 30);
  jog.KeyPressed(JogKey::Up, {});  // M2 only: nothing for the single-axis controller
  EXPECT_EQ(PollJogSpeed(0, jog), -50);
  jog.KeyReleased();
  jog.KeyPressed(JogKey::Up, {});
  EXPECT_EQ(PollJogSpeed(0, jog), 0);
}

}  // namespace
}  // namespace ktr
