// Timers: ticks arrive as events on the user-interface thread, stop when disabled, and a
// failing tick shows its error box without piling further boxes on top of it.
//
// Nothing here measures time: where a tick must not come, a second, running timer of the
// same interval ticks many times meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

// A running timer used as the clock of the tests.
class Probe {
 public:
  explicit Probe(int intervalMs) : timer_(nullptr, intervalMs) {
    timer_.OnTimer = [this] { ++ticks; };
  }
  // Processes events until this timer has ticked n more times.
  bool WaitTicks(int n) {
    const int target = ticks + n;
    return WaitUntil([&] { return ticks >= target; }, 10000);
  }
  int ticks = 0;

 private:
  vcl::TTimer timer_;
};

}  // namespace

TEST_F(VclTest, TicksArriveOnTheUserInterfaceThread) {
  vcl::TTimer timer(nullptr, 10);
  int ticks = 0;
  int offThread = 0;
  timer.OnTimer = [&] {
    ++ticks;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offThread;
  };
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 10);
  EXPECT_EQ(ticks, 0) << "a tick is an event, never a call from the constructor";
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 5; }));
  EXPECT_EQ(offThread, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(VclTest, ADisabledTimerDoesNotTick) {
  Probe probe(10);
  vcl::TTimer timer(nullptr, 10);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 2; }));

  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  const int stoppedAt = ticks;
  ASSERT_TRUE(probe.WaitTicks(20));
  EXPECT_EQ(ticks, stoppedAt) << "ticks after SetEnabled(false)";

  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(WaitUntil([&] { return ticks > stoppedAt; })) << "enabled again, it ticks again";

  vcl::TTimer clock(nullptr, 10, false);  // built disabled, as a drill's clock is
  int clockTicks = 0;
  clock.OnTimer = [&] { ++clockTicks; };
  ASSERT_TRUE(probe.WaitTicks(20));
  EXPECT_EQ(clockTicks, 0);
  EXPECT_FALSE(clock.Enabled());
}

TEST_F(VclTest, AFailingTickShowsOneBoxAtATime) {
  Probe probe(10);
  vcl::TTimer timer(nullptr, 10);
  int handlerRuns = 0;
  timer.OnTimer = [&] {
    ++handlerRuns;
    throw rtl::Exception("Chyba při obnově statistiky");
  };
  // While a box is open the loop goes on, as under a real modal box, for twenty
  // intervals of the timer.
  int open = 0;
  int mostOpen = 0;
  bool waited = true;
  Presenter().whileOpen = [&] {
    ++open;
    mostOpen = std::max(mostOpen, open);
    if (open == 1) waited = probe.WaitTicks(20) && waited;  // a box over a box closes at once
    --open;
  };
  ASSERT_TRUE(WaitUntil([&] { return Boxes().size() >= 3; }, 20000));
  timer.SetEnabled(false);

  EXPECT_TRUE(waited);
  EXPECT_EQ(mostOpen, 1) << "a second box opened over the first";
  EXPECT_EQ(static_cast<size_t>(handlerRuns), Boxes().size()) << "a tick ran while its box was open";
  for (const Box& box : Boxes()) EXPECT_EQ(box, ErrorBox("Chyba při obnově statistiky.")) << "every box";
}

TEST_F(VclTest, ChangingTheIntervalKeepsTheTimerRunning) {
  vcl::TTimer timer(nullptr, 3'600'000);  // an hour: no tick would come in this test
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(10);
  EXPECT_EQ(timer.Interval(), 10);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 3; }));
}
