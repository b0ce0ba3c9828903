/*
 * Drives FakeClock by hand. Timers fire only inside advance(), in order of their due time, and
 * each test compares the exact virtual times logged, so any change in firing order or restart
 * rules shows up as a different log.
 */
#include "util/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ktr {
namespace {

TEST(FakeClock, FiresTimersInDueOrderAndRestartsOnIntervalChange) {
  FakeClock clock;
  std::vector<std::string> log;
  auto a = clock.createTimer();
  auto b = clock.createTimer();
  a->setInterval(50);
  b->setInterval(20);
  a->setCallback([&] { log.push_back("a@" + std::to_string(clock.nowMs())); });
  b->setCallback([&] {
    log.push_back("b@" + std::to_string(clock.nowMs()));
    if (clock.nowMs() == 40) b->stop();
  });
  a->start();
  b->start();
  clock.advance(100);
  // b fires at 20 and 40 and stops itself at 40, so a's ticks at 50 and 100 follow on their own.
  EXPECT_EQ(log, (std::vector<std::string>{"b@20", "b@40", "a@50", "a@100"}));

  // start() on a running timer keeps its phase; a new interval restarts it.
  log.clear();
  clock.advance(30);  // now 130
  // a was last due at 100 with an interval of 50, so this call leaves it due at 150, not at 180.
  a->start();
  clock.advance(20);  // a due at 150
  EXPECT_EQ(log, (std::vector<std::string>{"a@150"}));
  a->setInterval(100);  // restarts at 150 -> due 250
  log.clear();
  clock.advance(99);
  EXPECT_TRUE(log.empty());
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a@250"}));
}

TEST(FakeClock, PostedWorkInterleavesWithTimersAndDeadTimersAreSkipped) {
  FakeClock clock;
  std::vector<std::string> log;
  auto t = clock.createTimer();
  t->setInterval(10);
  t->setCallback([&] { log.push_back("t"); });
  t->start();
  clock.post([&] { log.push_back("p"); }, 15000);
  clock.advance(20);
  // The posted work lands between the timer's ticks at 10 and 20.
  EXPECT_EQ(log, (std::vector<std::string>{"t", "p", "t"}));
  // Destroying the timer takes it out of the schedule, while time still moves on to 70.
  t.reset();
  clock.advance(50);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(clock.nowMs(), 70);
}

}  // namespace
}  // namespace ktr
