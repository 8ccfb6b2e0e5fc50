/*
 * Drives CastMember motion through the stage fixture's cast clock: timed eased moves, chases
 * toward a point, ballistic flights with gravity and deceleration, and the priority handling
 * around drags. Each fixture test builds a MotionMember in the cast, hooks a RecordingListener for
 * cues and animates once at kStart. At then advances the cast to kStart plus a millisecond offset,
 * so every expected position follows from elapsed time. A move's end is checked on two frames: the
 * frame that reaches the target, and the following frame, where the cue, the receiver call and any
 * priority restore happen. Parameterised tables hold the curve values and the per-frame paths.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "StageFixture.h"

namespace {

const Color kGreen(0, 255, 0);

// A painted member that records the positions its motion steps report.
class MotionMember : public PaintedMember {
public:
    // Fixed 10 by 10 size with priority 1, placed in the given cast at (x, y).
    MotionMember(Cast* cast, int x, int y) : PaintedMember(cast, x, y, 10, 10, 1, kGreen) {}
    // Only calls with moving set are kept, so steps holds the positions reported during motion;
    // the steps test shows these calls come only when the whole pixel changes.
    void OnMove(int x, int y, bool moving) override {
        if (moving) {
            steps.push_back({x, y});
        }
    }
    struct Step {
        int x;
        int y;
    };
    std::vector<Step> steps;
};

// A drop target that counts the moves that ended on it.
class CountingReceiver : public Receiver {
public:
    // Keeps every member whose move ended here, so the timed-move test can check that the call
    // comes exactly once, and only on the frame after arrival.
    void ReceiverMoveEnded(CastMember* member) override { ended.push_back(member); }
    std::vector<CastMember*> ended;
};

class CastMemberMotionTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        _member = new MotionMember(_cast.get(), 0, 0);
        _member->SetCueListener(&_listener);
        // Sets the cast clock before any move starts, so a MoveTo made in a test body begins at
        // kStart and At(ms) reads as ms into the move.
        _cast->Animate(kStart, false, 0);
    }

    // One frame of the cast at kStart + ms.
    void At(unsigned ms) { _cast->Animate(kStart + ms, false, 0); }

    // Counts only cues with code 1, the end-of-move cue in these tests, and ignores any other code
    // the listener records.
    int MoveCues() const {
        int count = 0;
        for (const auto& cue : _listener.cues) {
            count += cue.code == 1 ? 1 : 0;
        }
        return count;
    }

    // A large base keeps kStart - 100 (9900) from wrapping below zero as an unsigned value in the
    // clock-behind test.
    static constexpr unsigned kStart = 10000;
    MotionMember* _member = nullptr;
    RecordingListener _listener;
};

// ---- Easing curves ----

double g_customTable[101];

// One reading of GetTimeTransformValue: the curve kind, an optional table, the tail scale, the
// elapsed fraction from 0 to 1, and the value expected within 1e-6.
struct EasingCase {
    const char* name;
    TimeTransform transform;
    double* table;  // null: the built-in table of the kind, if any
    // With scale 0, Overshoot still reads 1.060262 at 88.5 % but a flat 1.0 at 89.5 %, so its tail
    // begins between the two. Rattle3TailScaled reads 1.05 at 54 % with scale 0.5, so Rattle3's
    // tail starts before 54 %.
    double scale;
    double fraction;
    double expected;
};

// Expected values worked out by hand from the curves' formulas and tables. At the start the
// curves are read at 1 % (the percent is never below 1), so the tables give their entry 1.
void PrintTo(const EasingCase& c, std::ostream* os) {
    *os << c.name;
}

// CustomBetweenEntries at 25.5 % lies halfway between entry 25 (0.0625) and entry 26 (0.0676), and
// the expected 0.06505 is their midpoint, so readings between entries are linearly interpolated.
const EasingCase kEasingCases[] = {
    {"LinearStart", TransformLinear, nullptr, 1, 0.0, 0.0},
    {"LinearMiddle", TransformLinear, nullptr, 1, 0.5, 0.5},
    {"LinearEnd", TransformLinear, nullptr, 1, 1.0, 1.0},
    {"AcceleratingStart", TransformAccelerating, nullptr, 1, 0.0, 0.0021824},
    {"AcceleratingMiddle", TransformAccelerating, nullptr, 1, 0.5, 0.150515},
    {"AcceleratingEnd", TransformAccelerating, nullptr, 1, 1.0, 1.0},
    {"DeceleratingStart", TransformDecelerating, nullptr, 1, 0.0, 0.0},
    {"DeceleratingMiddle", TransformDecelerating, nullptr, 1, 0.5, 0.849485},
    {"DeceleratingEnd", TransformDecelerating, nullptr, 1, 1.0, 1.0},
    {"StartEndSlowStart", TransformStartEndSlow, nullptr, 1, 0.0, 0.004387},
    {"StartEndSlowMiddle", TransformStartEndSlow, nullptr, 1, 0.5, 0.509447},
    {"StartEndSlowBetweenEntries", TransformStartEndSlow, nullptr, 1, 0.505, 0.517659},
    {"StartEndSlowEnd", TransformStartEndSlow, nullptr, 1, 1.0, 1.0},
    {"Rattle1Start", TransformSlowStartRattleEnd1, nullptr, 1, 0.0, 0.002622},
    {"Rattle1Middle", TransformSlowStartRattleEnd1, nullptr, 1, 0.5, 0.19897},
    {"Rattle1Peak", TransformSlowStartRattleEnd1, nullptr, 1, 0.83, 1.1},
    {"Rattle1End", TransformSlowStartRattleEnd1, nullptr, 1, 1.0, 1.0},
    {"Rattle2Start", TransformSlowStartRattleEnd2, nullptr, 1, 0.0, 0.002622},
    {"Rattle2Middle", TransformSlowStartRattleEnd2, nullptr, 1, 0.5, 0.19897},
    // From 82 % on the tail is scaled around 1: (1.1 - 1) * 0.5 + 1.
    {"Rattle2TailScaled", TransformSlowStartRattleEnd2, nullptr, 0.5, 0.83, 1.05},
    {"Rattle2End", TransformSlowStartRattleEnd2, nullptr, 1, 1.0, 1.0},
    {"Rattle3Start", TransformSlowStartRattleEnd3, nullptr, 1, 0.0, 0.004387},
    {"Rattle3Middle", TransformSlowStartRattleEnd3, nullptr, 1, 0.5, 1.0},
    {"Rattle3TailScaled", TransformSlowStartRattleEnd3, nullptr, 0.5, 0.54, 1.05},
    {"Rattle3End", TransformSlowStartRattleEnd3, nullptr, 1, 1.0, 1.0},
    {"OvershootStart", TransformOvershoot, nullptr, 1, 0.0, 0.1},
    {"OvershootMiddle", TransformOvershoot, nullptr, 1, 0.5, 0.986564},
    {"OvershootPeak", TransformOvershoot, nullptr, 1, 0.82, 1.099329},
    {"OvershootBeforeTail", TransformOvershoot, nullptr, 0, 0.885, 1.060262},
    {"OvershootTailFlattened", TransformOvershoot, nullptr, 0, 0.895, 1.0},
    {"OvershootEnd", TransformOvershoot, nullptr, 1, 1.0, 1.0},
    // The custom table holds (i / 100)^2.
    {"CustomStart", TransformCustomTable, g_customTable, 1, 0.0, 0.0001},
    {"CustomMiddle", TransformCustomTable, g_customTable, 1, 0.5, 0.25},
    {"CustomBetweenEntries", TransformCustomTable, g_customTable, 1, 0.255, 0.06505},
    {"CustomEnd", TransformCustomTable, g_customTable, 1, 1.0, 1.0},
    // Without a table an unknown kind answers the percent itself.
    {"NoTableIsThePercent", TransformCustomTable, nullptr, 1, 0.5, 50.0},
};

// Reaches the built-in table and tail that MoveTo, ScaleTo and RotateTo install for a kind.
class EasingProbe : public CastMember {
public:
    // Calls the protected TableForTransform from a derived class, so a test can fetch the table
    // and tail point that a built-in kind uses.
    static void TableFor(TimeTransform transform, double** table, int* tail) {
        TableForTransform(transform, table, tail);
    }
};

// The custom table is filled once for the whole suite, before any case reads it.
class EasingTest : public ::testing::TestWithParam<EasingCase> {
protected:
    static void SetUpTestSuite() {
        // Holds 101 entries, 0 through 100, so that a reading at 100 % has an entry.
        for (int i = 0; i <= 100; ++i) {
            g_customTable[i] = (i / 100.0) * (i / 100.0);
        }
    }
};

TEST_P(EasingTest, ValueFollowsTheCurve) {
    const EasingCase& c = GetParam();
    double* table = c.table;
    // 100 is the tail point for cases that bring their own table; TableFor overwrites it for the
    // built-in kinds.
    int tail = 100;
    // Only cases without their own table ask for the kind's built-in one. A kind with none leaves
    // the table null, which is how NoTableIsThePercent reaches GetTimeTransformValue.
    if (!table) {
        EasingProbe::TableFor(c.transform, &table, &tail);
    }
    // A default-constructed member outside any cast serves to call the curve.
    CastMember member;
    EXPECT_NEAR(member.GetTimeTransformValue(c.fraction, c.transform, table, c.scale, tail),
                c.expected, 1e-6);
}

// The name lambda turns each row's name into the test suffix, so gtest needs every name to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, EasingTest, ::testing::ValuesIn(kEasingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Timed moves ----

struct TimedMoveCase {
    const char* name;
    TimeTransform transform;
    int xAtHalf;  // 1000 px in 1000 ms: the whole part of 1000 x the curve at 50 % and 82 %
    int xAt82;
};

void PrintTo(const TimedMoveCase& c, std::ostream* os) {
    *os << c.name;
}

// For example, Decelerating reads 0.849485 at 50 %, giving 849. Overshoot reads 1.099329 at 82 %,
// giving 1099, past the target. Rattle3 already reads 1.0 at 50 %.
const TimedMoveCase kTimedMoveCases[] = {
    {"Linear", TransformLinear, 500, 820},
    {"Accelerating", TransformAccelerating, 150, 372},
    {"Decelerating", TransformDecelerating, 849, 956},
    {"StartEndSlow", TransformStartEndSlow, 509, 909},
    {"SlowStartRattleEnd1", TransformSlowStartRattleEnd1, 198, 897},
    {"SlowStartRattleEnd2", TransformSlowStartRattleEnd2, 198, 897},
    {"SlowStartRattleEnd3", TransformSlowStartRattleEnd3, 1000, 1000},
    {"Overshoot", TransformOvershoot, 986, 1099},
};

class TimedMoveTest : public CastMemberMotionTest,
                      public ::testing::WithParamInterface<TimedMoveCase> {};

// A 1000 px move over 1000 ms with a receiver and the move cue armed. At 1000 ms the member sits
// on 1000, but the cue and the receiver call wait for the next frame at 1016.
TEST_P(TimedMoveTest, EasesToTheTargetAndCuesOnceOnTheFollowingFrame) {
    const TimedMoveCase& c = GetParam();
    CountingReceiver receiver;
    _member->SetReceiver(&receiver);
    _member->SetMoveCue();
    _member->MoveTo(1000, 0, 1000, c.transform, 1.0f);

    At(500);
    EXPECT_EQ(_member->GetX(), c.xAtHalf);
    At(820);
    EXPECT_EQ(_member->GetX(), c.xAt82);
    At(1000);
    EXPECT_EQ(_member->GetX(), 1000);
    EXPECT_EQ(MoveCues(), 0);
    EXPECT_TRUE(receiver.ended.empty());

    // The frame after arrival delivers both the cue and the receiver's move-end, and clears
    // IsMoving.
    At(1016);
    EXPECT_EQ(MoveCues(), 1);
    EXPECT_EQ(_listener.cues.back().member, _member);
    ASSERT_EQ(receiver.ended.size(), 1u);
    EXPECT_FALSE(_member->IsMoving());
    // The extra frames show that the end is reported once and the member stays on its target.
    At(1032);
    At(2000);
    EXPECT_EQ(MoveCues(), 1);
    EXPECT_EQ(receiver.ended.size(), 1u);
    EXPECT_EQ(_member->GetX(), 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TimedMoveTest, ::testing::ValuesIn(kTimedMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten pixels over 1000 ms is 1 px per 100 ms. At 1000 ms the member jumps from 1 to 10 in a single
// frame, so only two whole-pixel changes reach OnMove.
TEST_F(CastMemberMotionTest, StepsAreReportedOnlyWhenTheWholePixelChanges) {
    _member->MoveTo(10, 0, 1000, TransformLinear, 1.0f);
    At(50);   // 0.5 px: still on pixel 0
    At(100);  // 1 px
    At(150);  // 1.5 px: still on pixel 1, the fraction is kept
    EXPECT_EQ(_member->GetX(), 1);
    EXPECT_EQ(_member->PredictNextLocation().x, 2);
    At(1000);
    ASSERT_EQ(_member->steps.size(), 2u);
    EXPECT_EQ(_member->steps[0].x, 1);
    EXPECT_EQ(_member->steps[1].x, 10);
}

// The frame at 9900 comes before the move's start time: the member stays at 0 yet still counts as
// moving. Halfway through the move it is at 50 of 100.
TEST_F(CastMemberMotionTest, ClockBehindTheMoveStartHoldsTheMemberAtItsStart) {
    _member->MoveTo(100, 0, 1000, TransformLinear, 1.0f);
    _cast->Animate(kStart - 100, false, 0);
    EXPECT_EQ(_member->GetX(), 0);
    EXPECT_TRUE(_member->IsMoving());
    At(500);
    EXPECT_EQ(_member->GetX(), 50);
}

// Covering 20000 px in 1000 ms is 20 px per ms. At 300 ms the member would be at 6000, beyond the
// play area, so it is put on its target at once and the cue follows one frame later at 316.
TEST_F(CastMemberMotionTest, MoveThatLeavesThePlayAreaEndsAtItsTarget) {
    _member->SetMoveCue();
    _member->MoveTo(20000, 0, 1000, TransformLinear, 1.0f);
    At(100);  // 2000 px: inside
    EXPECT_EQ(_member->GetX(), 2000);
    At(300);  // 6000 px: outside, so the move finishes at the target
    EXPECT_EQ(_member->GetX(), 20000);
    At(316);
    EXPECT_EQ(MoveCues(), 1);
    EXPECT_FALSE(_member->IsMoving());
}

// With duration 0 the first frame places the member on (40, 30); the cue still waits for the frame
// after that, as with timed moves.
TEST_F(CastMemberMotionTest, ZeroDurationMoveJumpsToTheTarget) {
    _member->SetMoveCue();
    _member->MoveTo(40, 30, 0, TransformLinear, 1.0f);
    At(0);
    EXPECT_EQ(_member->GetX(), 40);
    EXPECT_EQ(_member->GetY(), 30);
    At(16);
    EXPECT_EQ(MoveCues(), 1);
}

// With a null table the move eases linearly: 50 of 100 px at half time.
TEST_F(CastMemberMotionTest, MissingCustomTableEasesLinearly) {
    _member->MoveTo(100, 0, 1000, nullptr, 1.0f, 90);
    At(500);
    EXPECT_EQ(_member->GetX(), 50);
}

// Table entry 50 is 0.25, so the member has covered 1000 × 0.25 = 250 px at half time.
TEST_F(CastMemberMotionTest, CustomTableDrivesTheMove) {
    double table[101];
    for (int i = 0; i <= 100; ++i) {
        table[i] = (i / 100.0) * (i / 100.0);
    }
    _member->MoveTo(1000, 0, 1000, table, 1.0f, 100);
    At(500);
    EXPECT_EQ(_member->GetX(), 250);
}

// SetDragPriority raises the member to 2 and keeps 7 as the previous priority. The move arrives at
// 100 still on 2, and the restore lands on the following frame at 116.
TEST_F(CastMemberMotionTest, MoveEndRestoresThePriorityFromBeforeTheLift) {
    _member->SetPriority(7, false);
    _member->SetDragPriority(2);  // lifted as a drag lifts it; previous priority 7
    _member->MoveTo(10, 0, 100, TransformLinear, 1.0f);
    At(100);
    EXPECT_EQ(_member->GetPriority(), 2);
    At(116);
    EXPECT_EQ(_member->GetPriority(), 7);
}

// The first move is unarmed and ends with no cue. The second, armed, starts at 116, arrives at 216
// and cues at 232.
TEST_F(CastMemberMotionTest, MoveCueIsRaisedOnlyWhenArmed) {
    _member->MoveTo(10, 0, 100, TransformLinear, 1.0f);
    At(100);
    At(116);
    EXPECT_EQ(MoveCues(), 0);
    _member->SetMoveCue();
    _member->MoveTo(0, 0, 100, TransformLinear, 1.0f);
    At(216);
    At(232);
    EXPECT_EQ(MoveCues(), 1);
}

// The listener re-arms the cue and starts a new move from inside Cue, so the cast must accept a
// MoveTo while it is delivering a cue.
TEST_F(CastMemberMotionTest, ListenerMayStartTheNextMoveFromTheCue) {
    struct Chainer : CueListener {
        void Cue(CastMember* member, int code, int) override {
            // The pre-increment lets only the first cue start another move; the second cue, at
            // 232, leaves the member at rest.
            if (code == 1 && ++moves < 2) {
                member->SetMoveCue();
                member->MoveTo(0, 0, 100, TransformLinear, 1.0f);
            }
        }
        int moves = 0;
    } chainer;
    _member->SetCueListener(&chainer);
    _member->SetMoveCue();
    _member->MoveTo(50, 0, 100, TransformLinear, 1.0f);
    At(100);
    At(116);  // first move ends, the second starts here
    EXPECT_TRUE(_member->IsMoving());
    At(216);
    EXPECT_EQ(_member->GetX(), 0);
    At(232);
    EXPECT_EQ(chainer.moves, 2);
    EXPECT_FALSE(_member->IsMoving());
}

// ---- Chases ----

struct ChaseCase {
    const char* name;
    int targetX;
    int targetY;
    // The pixels moved each frame along the straight line to the target.
    float step;
    std::vector<int> xs;  // x after each frame; the last frame lands on the target
};

void PrintTo(const ChaseCase& c, std::ostream* os) {
    *os << c.name;
}

// The distance to (30, 40) is 50, so a step of 10 moves 6 in x and 8 in y per frame and arrives
// after five frames. Twelve pixels in steps of 5 give 5, 10, then the clipped 12.
const ChaseCase kChaseCases[] = {
    {"TwelvePixelsInStepsOfFive", 12, 0, 5, {5, 10, 12}},
    {"DiagonalInStepsOfTen", 30, 40, 10, {6, 12, 18, 24, 30}},
    {"StepLargerThanTheDistance", 3, 0, 5, {3}},
    {"AlreadyThere", 0, 0, 5, {0}},
    // A step under 1.4 px would never cover the last diagonal pixel by itself.
    {"OnePixelDiagonallyAwayWithASmallStepSnaps", 1, 1, 1, {1}},
};

class ChaseTest : public CastMemberMotionTest, public ::testing::WithParamInterface<ChaseCase> {};

// Each 16 ms frame must show the listed x with no cue yet. The frame after the last one cues and
// stops the member, and the OnMove step count must match the list, including AlreadyThere's single
// frame.
TEST_P(ChaseTest, StepsTowardTheTargetThenEnds) {
    const ChaseCase& c = GetParam();
    _member->SetMoveCue();
    _member->MoveTo(c.targetX, c.targetY, 0, true, c.step);
    unsigned ms = 0;
    for (int x : c.xs) {
        At(ms += 16);
        EXPECT_EQ(_member->GetX(), x);
        EXPECT_EQ(MoveCues(), 0);
    }
    EXPECT_EQ(_member->GetY(), c.targetY);
    At(ms += 16);
    EXPECT_EQ(MoveCues(), 1);
    EXPECT_FALSE(_member->IsMoving());
    EXPECT_EQ(_member->steps.size(), c.xs.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseTest, ::testing::ValuesIn(kChaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ballistic motion ----

struct FlightCase {
    const char* name;
    int startX, startY;
    float vx, vy;
    // -1 selects the system value for either field, as in the FallFromRest and
    // SystemDecelerationWhenMinusOne rows.
    int gravity, deceleration;
    std::vector<unsigned> frames;  // ms after the launch
    int x, y;                      // position after the last frame
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

// ThrownUp: y = 1000 − 600·1 + ½·600·1² = 700 at the top after 1 s, and back to 1000 after 2 s.
// DeceleratesHalfway: x = 100·1 − ½·50·1² = 75. The horizontal speed reaches zero at 2 s, so x
// stays at 100 even for a late 2500 ms frame. The −1 row fits 600·1 − ½·600·1² = 300.
const FlightCase kFlightCases[] = {
    {"FallFromRestUnderSystemGravity", 0, 0, 0, 0, -1, 0, {500, 1000}, 0, 300},
    {"ThrownUpReturnsToItsStart", 100, 1000, 0, -600, 600, 0, {1000, 2000}, 100, 1000},
    {"ThrownUpAtTheTop", 100, 1000, 0, -600, 600, 0, {1000}, 100, 700},
    {"DeceleratesHalfway", 0, 100, 100, 0, 0, 50, {1000}, 75, 100},
    {"StopsAfterTwoSeconds", 0, 100, 100, 0, 0, 50, {1000, 2000}, 100, 100},
    {"StopsAtTheStopTimeWhenTheFrameComesLate", 0, 100, 100, 0, 0, 50, {2500}, 100, 100},
    // After the horizontal stop the member falls on under the system gravity.
    {"FallsOnAfterStopping", 0, 100, 100, 0, 0, 50, {2000, 3000}, 100, 400},
    {"LeftwardWithWrongSignedDeceleration", 500, 100, -100, 0, 0, -50, {2000}, 400, 100},
    {"SystemDecelerationWhenMinusOne", 0, 100, 600, 0, 0, -1, {1000}, 300, 100},
};

class FlightTest : public CastMemberMotionTest, public ::testing::WithParamInterface<FlightCase> {};

// Move sets the start, then SetVelocity launches. Frames are offsets after kStart, and the member
// still counts as moving after the last one, even when its horizontal speed has reached zero.
TEST_P(FlightTest, FollowsTheBallisticPath) {
    const FlightCase& c = GetParam();
    _member->Move(c.startX, c.startY, false);
    _member->SetVelocity(c.vx, c.vy, false, c.gravity, c.deceleration);
    for (unsigned ms : c.frames) {
        At(ms);
    }
    EXPECT_EQ(_member->GetX(), c.x);
    EXPECT_EQ(_member->GetY(), c.y);
    EXPECT_TRUE(_member->IsMoving());
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightTest, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At 0.5 s, vx = 100 − 50·0.5 = 75 and vy = −600 + 600·0.5 = −300, still rising. At 1.5 s, vy =
// +300 and IsMovingDown turns true.
TEST_F(CastMemberMotionTest, CurrentVelocityFollowsGravityAndDeceleration) {
    _member->Move(0, 1000, false);
    _member->SetVelocity(100, -600, false, 600, 50);
    At(500);
    EXPECT_FLOAT_EQ(_member->GetCurVelX(), 75);
    EXPECT_FLOAT_EQ(_member->GetCurVelY(), -300);
    EXPECT_FALSE(_member->IsMovingDown());
    At(1500);
    EXPECT_FLOAT_EQ(_member->GetCurVelY(), 300);
    EXPECT_TRUE(_member->IsMovingDown());
    EXPECT_FLOAT_EQ(_member->GetVelocitySquared(),
                    _member->GetCurVelX() * _member->GetCurVelX() + 300 * 300);
}

// With no SetVelocity, 5 s of frames leave the vertical speed at 0, so gravity only acts on a
// launched flight.
TEST_F(CastMemberMotionTest, MemberAtRestIsNotPulledByGravity) {
    At(5000);
    EXPECT_FLOAT_EQ(_member->GetCurVelY(), 0);
    EXPECT_FALSE(_member->IsMovingDown());
}

// Falling under gravity 600 from y 4000 gives 4300 after 1 s. The 2 s position of 5200 is outside
// the play area, so y stays at 4300 and the stop and cue come on the frame at 2016.
TEST_F(CastMemberMotionTest, FlightLeavingThePlayAreaStopsAndCues) {
    _member->Move(0, 4000, false);
    _member->SetMoveCue();
    _member->SetVelocity(0, 0, false, 600, 0);
    At(1000);  // 4300
    EXPECT_EQ(_member->GetY(), 4300);
    At(2000);  // 5200: outside, so it stays where it was and stops on the next frame
    EXPECT_EQ(_member->GetY(), 4300);
    EXPECT_EQ(MoveCues(), 0);
    At(2016);
    EXPECT_EQ(MoveCues(), 1);
    EXPECT_FALSE(_member->IsMoving());
    At(3000);
    EXPECT_EQ(_member->GetY(), 4300);
}

// System gravity is read when SetVelocity is called. The 200 in force then gives ½·200·1² = 100
// after 1 s, even though it is set back to 600 before the frame.
TEST_F(CastMemberMotionTest, SystemGravitySetsTheDefaultFall) {
    CastMember::SetSystemGravity(200);
    _member->SetVelocity(0, 0, false, -1, 0);
    // System gravity is shared static state, so it is put back to the 600 that the other flights'
    // numbers match.
    CastMember::SetSystemGravity(600);
    At(1000);
    EXPECT_EQ(_member->GetY(), 100);
}

// CanMove refuses any x past 50. The step to 50 at 500 ms is taken, the step to 100 at 1000 ms is
// refused, and the flight stays active in place.
TEST_F(CastMemberMotionTest, RefusedStepLeavesTheMemberInPlace) {
    struct Walled : MotionMember {
        using MotionMember::MotionMember;
        bool CanMove(int x, int) override { return x <= 50; }
    };
    auto* member = new Walled(_cast.get(), 0, 0);
    member->SetVelocity(100, 0, false, 0, 0);
    At(500);
    EXPECT_EQ(member->GetX(), 50);
    At(1000);
    EXPECT_EQ(member->GetX(), 50);
    EXPECT_TRUE(member->IsMoving());
}

// A MoveTo issued mid-flight takes over: 100 ms later the member is on (0, 0) rather than on the
// velocity path.
TEST_F(CastMemberMotionTest, MoveToReplacesAFlight) {
    _member->SetVelocity(300, 0, false, 600, 0);
    At(100);
    _member->MoveTo(0, 0, 100, TransformLinear, 1.0f);
    At(200);
    EXPECT_EQ(_member->GetX(), 0);
    EXPECT_EQ(_member->GetY(), 0);
}

// ResetVelocity stops the flight where it stands (x 50 at 0.5 s) and, unlike a natural end, raises
// no cue even though the cue is armed.
TEST_F(CastMemberMotionTest, ResetVelocityStopsAtOnceWithoutCue) {
    _member->SetMoveCue();
    _member->SetVelocity(100, 0, false, 0, 0);
    At(500);
    _member->ResetVelocity();
    At(1000);
    At(1016);
    EXPECT_EQ(_member->GetX(), 50);
    EXPECT_FALSE(_member->IsMoving());
    EXPECT_FALSE(_member->HasVelocity());
    EXPECT_EQ(MoveCues(), 0);
}

// The pause freezes the flight through the frames at 1500 and 3000. After UnPause, the 500 ms up
// to 3500 add 50 px, so the paused span is not counted.
TEST_F(CastMemberMotionTest, VelocityPauseHoldsAFlightWhereItStands) {
    _member->Move(0, 100, false);
    _member->SetVelocity(100, 0, false, 0, 0);
    At(1000);
    EXPECT_EQ(_member->GetX(), 100);
    _cast->PauseVelocity();
    At(1500);
    At(3000);
    EXPECT_EQ(_member->GetX(), 100);
    _cast->UnPauseVelocity();
    At(3500);
    EXPECT_EQ(_member->GetX(), 150);
}

}  // namespace

// A member's own moves never change its priority; only a member lifted by a drag is put back
// when its snap-back move ends.
TEST_F(CastMemberMotionTest, TimedMovesKeepThePriorityTheMemberWasGiven) {
    _member->SetPriority(8, false);
    // Three moves go to 40, 0 and 40. Each starts on the previous move's final frame; the first At
    // is the arrival and the second is the following frame, where the move ends.
    for (int move = 0; move < 3; ++move) {
        _member->MoveTo(move % 2 ? 0 : 40, 0, 100, TransformLinear, 1.0f);
        At(200 * (move + 1) - 100);
        At(200 * (move + 1));
        ASSERT_FALSE(_member->IsMoving());
        EXPECT_EQ(_member->GetPriority(), 8) << "after move " << move;
    }
}

// MouseDown lifts the member to priority 0 for the drag. Released 200 px away, it flies back;
// frames run until it stops or 1500 ms pass, and then priority 6 from before the drag is back.
TEST_F(CastMemberMotionTest, DraggedMemberGetsItsPriorityBackWhenItSnapsBack) {
    _member->SetPriority(6, false);
    _member->AcceptInput(true);
    _cast->MouseDown(5, 5, 1);
    EXPECT_EQ(_member->GetPriority(), 0) << "lifted while dragged";
    _cast->MouseDrag(205, 5);
    _cast->MouseUp(205, 5, 1);  // nothing accepts it: it flies back
    for (unsigned ms = 100; ms <= 1500 && _member->IsMoving(); ms += 100) {
        At(ms);
    }
    EXPECT_FALSE(_member->IsMoving());
    EXPECT_EQ(_member->GetX(), 0);
    EXPECT_EQ(_member->GetPriority(), 6);
}
