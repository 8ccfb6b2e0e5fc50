#include <gtest/gtest.h>

#include "GameTime.h"
#include "TestClock.h"
#include "TestFolders.h"

namespace {

// Slow testing is class-wide; every test leaves it off.
class GameTimeTest : public ::testing::Test {
protected:
    void TearDown() override { GameTime::SetTestSlow(0); }
    TestClock _ticks{5000};
};

}  // namespace

TEST_F(GameTimeTest, NewClockReadsTheTickCount) {
    GameTime clock;
    EXPECT_FALSE(clock.Stopped());
    EXPECT_EQ(clock.Time(), 5000u);
    _ticks.Advance(250);
    EXPECT_EQ(clock.Time(), 5250u);
}

TEST_F(GameTimeTest, StoppedClockHoldsAndResumesWhereItStopped) {
    GameTime clock;
    _ticks.Advance(1000);
    clock.Stop();
    EXPECT_TRUE(clock.Stopped());
    _ticks.Advance(3000);
    EXPECT_EQ(clock.Time(), 6000u);

    // A second Stop must not count the stopped stretch.
    clock.Stop();
    clock.Start();
    EXPECT_FALSE(clock.Stopped());
    _ticks.Advance(500);
    EXPECT_EQ(clock.Time(), 6500u);

    // Start on a running clock must not restart it.
    clock.Start();
    _ticks.Advance(100);
    EXPECT_EQ(clock.Time(), 6600u);

    // A second stop (another focus loss or minimise) keeps everything counted before it.
    clock.Stop();
    _ticks.Advance(2000);
    EXPECT_EQ(clock.Time(), 6600u);
    clock.Start();
    _ticks.Advance(50);
    EXPECT_EQ(clock.Time(), 6650u);
}

TEST_F(GameTimeTest, SlowTestingAdvancesOneMillisecondPerReading) {
    GameTime clock;
    GameTime::SetTestSlow(1);
    // Counting resumes from the tick count when slow testing is switched on.
    const unsigned first = clock.Time();
    EXPECT_EQ(first, 5001u);
    // The tick count no longer drives the clock.
    _ticks.Advance(10000);
    EXPECT_EQ(clock.Time(), first + 1);
    EXPECT_EQ(clock.Time(), first + 2);

    GameTime::SetTestSlow(0);
    EXPECT_EQ(clock.Time(), 15000u);
}

TEST_F(GameTimeTest, SlowClockStopsAndResumesOnSimulatedTime) {
    GameTime clock;
    GameTime::SetTestSlow(1);
    clock.Stop();
    const unsigned held = clock.Time();
    EXPECT_EQ(clock.Time(), held);
    clock.Start();
    EXPECT_EQ(clock.Time(), held + 1);
}

TEST_F(GameTimeTest, ConstructorSwitchesSlowTestingForEveryClock) {
    GameTime other;
    GameTime::SetTestSlow(1);
    const unsigned before = other.Time();
    GameTime slow(1);
    EXPECT_EQ(other.Time(), before + 1);
    GameTime normal(0);
    EXPECT_EQ(other.Time(), 5000u);
}

// A negative factor would make every reading sleep for weeks; it means off instead.
TEST_F(GameTimeTest, NegativeSlowFactorLeavesSlowTestingOff) {
    GameTime clock(-3);
    EXPECT_EQ(clock.Time(), 5000u);
    GameTime::SetTestSlow(-1);
    _ticks.Advance(7);
    EXPECT_EQ(clock.Time(), 5007u);
}

// A huge factor would make one reading sleep for weeks; it is lowered to the largest.
TEST_F(GameTimeTest, HugeSlowFactorIsLoweredToTheLargestWithALogLine) {
    GameTime::SetTestSlow(2147483647);
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(),
                                      "Slow-test factor 2147483647 is above 10; using 10"));
}
