/*
 * Exercises the timed effects of cast members: alpha fades, blinking, state-script steps, time
 * cues, scale and rotation, scaled copies and drop shadows on real SDL surfaces, and pausing.
 * Every test drives the fixture's cast one frame at a time through At, which animates it at kStart
 * plus an offset, then checks the member's values and the cues a RecordingListener has recorded.
 * Parameterised suites run a table of cases through one test body, and each PrintTo lets gtest
 * name a case. The order matters: SetUp animates once at kStart, so each member has had its first
 * frame before the test body starts counting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "Application.h"
#include "StageFixture.h"

namespace {

// Opaque colours the pictures are filled with and the pixels are compared against.
const Color kRed(255, 0, 0);
const Color kBlue(0, 0, 255);
const Color kWhite(255, 255, 255);
const Color kBlack(0, 0, 0);

// A painted member that records its state steps and the alphas handed to its hook.
class EffectMember : public PaintedMember {
public:
    EffectMember(Cast* cast, int x, int y) : PaintedMember(cast, x, y, 20, 10, 1, kRed) {}
    // Records every state step the member runs, so a test can compare the whole sequence; after
    // SetUp it already holds {0}.
    void DoState(int state) override { states.push_back(state); }
    // Records the alpha as passed to the hook, which may lie outside 0 to 255 (SetAlpha(300)
    // arrives here as 300).
    void OnAlpha(int alpha) override { alphas.push_back(alpha); }
    std::vector<int> states;
    std::vector<int> alphas;
};

// A 20x10 picture, red on the left half and blue on the right, whose scaled and rotated copies
// are real SDL_gfx surfaces centred on the member's rectangle, with a drop shadow built from
// the copy the way image sprites build theirs.
class PictureMember : public CastMember {
public:
    // The picture's size; the rotation test compares the rotated copy's size against these.
    static constexpr int kW = 20;
    static constexpr int kH = 10;

    PictureMember(Cast* cast, int x, int y) : CastMember(cast, x, y, 1), _picture(MakePicture()) {
        _scaledRectAllowed = true;
        SetDimensions(kW, kH);
    }

    // Counts every copy built, so tests can tell when a copy is rebuilt and when an unchanged
    // scale reuses the old one.
    SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override {
        ++copies;
        return _picture.SuperZoomSurface(rotation, sx, sy, smooth);
    }
    // With no copy built, the scaled size falls back to the unscaled size.
    int GetScaledWidth() override { return _scaledSurface ? _scaledSurface->w : GetW(); }
    int GetScaledHeight() override { return _scaledSurface ? _scaledSurface->h : GetH(); }
    // Centres the copy on the member's rectangle: at scale 2 the copy is 40 wide, so x = 100 + (20
    // - 40) / 2 = 90, and y = 100 + (10 - 20) / 2 = 95.
    int GetScaledX() override { return GetX() + (GetW() - GetScaledWidth()) / 2; }
    int GetScaledY() override { return GetY() + (GetH() - GetScaledHeight()) / 2; }
    // Builds the shadow from the current scaled copy and its colour and alpha, and counts each
    // build.
    void RefactorDropShadow() override {
        ++shadows;
        _picture.SetDropShadowSourceSurface(_scaledSurface);
        _picture.CreateDropShadow(_shadowColor, _shadowAlpha);
    }
    // Paints the shadow first, so the picture covers the part they share, and limits both blits to
    // the area being painted. The previous clip is restored afterwards so that later painters are
    // not limited to this area. With a 4, 6 shadow at scale 2, the shadow starts at 94, 101.
    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        if (ShowDropShadow() && Shadow()) {
            canvas->Blit(Shadow(), GetScaledX() + _shadowDx, GetScaledY() + _shadowDy);
        }
        // Uses the plain picture whenever no scaled copy exists, as at full size with no rotation.
        canvas->Blit(_scaledSurface ? _scaledSurface : _picture.GetSurface(), GetScaledX(),
                     GetScaledY());
        canvas->SetClipRect(clip);
    }

    SDL_Surface* ScaledCopy() { return _scaledSurface; }
    SDL_Surface* Shadow() { return _picture.GetDropShadow(); }
    // Marks the picture as changed; the next frame rebuilds the copy exactly once.
    void ChangePicture() { _pictureChanged = true; }

    // Incremented by CreateScaledSurface and RefactorDropShadow.
    int copies = 0;
    int shadows = 0;

private:
    // Builds a 32-bit surface with an alpha mask and fills it opaque: red in columns 0 to 9 and
    // blue in columns 10 to 19.
    static SDL_Surface* MakePicture() {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0x00FF0000,
                                                    0x0000FF00, 0x000000FF, 0xFF000000);
        SDL_Rect left{0, 0, kW / 2, kH};
        SDL_Rect right{kW / 2, 0, kW / 2, kH};
        SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
        return surface;
    }

    Canvas _picture;
};

// Reads one pixel of a 32-bit surface.
Color SurfacePixel(SDL_Surface* surface, int x, int y) {
    // Pixels may only be read while the surface is locked. The row address steps by pitch rather
    // than by width times four, because rows may be padded. x and y are not checked and must lie
    // inside the surface.
    SDL_LockSurface(surface);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    SDL_UnlockSurface(surface);
    Uint8 r, g, b, a;
    // Decoding through the surface's own format makes the result independent of its channel masks.
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return Color(r, g, b, a);
}

// Builds on StageTest's cast, paint canvas and frame helpers with one EffectMember at 100, 100,
// whose cues go to _listener.
class CastMemberEffectsTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        _member = new EffectMember(_cast.get(), 100, 100);
        _member->SetCueListener(&_listener);
        // The first frame runs the new member's state 0; the tests take that frame as time zero.
        _cast->Animate(kStart, false, 0);
    }

    // One frame of the cast at kStart + ms.
    void At(unsigned ms) { _cast->Animate(kStart + ms, false, 0); }

    // Counts recorded cues carrying one code. The codes these tests expect are 1 for a move, 2 for
    // a time cue, 3 for a blink, 4 for a scale, 5 for a rotation and 6 for a fade.
    int Cues(int code) const {
        int count = 0;
        for (const auto& cue : _listener.cues) {
            count += cue.code == code ? 1 : 0;
        }
        return count;
    }

    // Every At offset and sample time is counted from this base time.
    static constexpr unsigned kStart = 10000;
    EffectMember* _member = nullptr;
    RecordingListener _listener;
};

// ---- Alpha fades ----

struct FadeCase {
    const char* name;
    int startAlpha;
    // Chooses FadeIn over FadeOut; the value may disagree with the direction the target lies in.
    bool fadeIn;
    int target;
    unsigned ms;
    std::vector<std::pair<unsigned, int>> samples;  // ms after the start, alpha then
    unsigned endMs;                                 // the frame that reaches the target
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

// The alpha moves by the truncated share of elapsed time. For example, 255 down to 0 over 500 ms
// gives 255 - 127 = 128 at 250 ms, and 0 up to 255 over 1000 ms gives 63 at 250 ms. A target above
// 255 is treated as 255, so 100 up towards 300 over 310 ms reaches 100 + 77 = 177 at 155 ms.
const FadeCase kFadeCases[] = {
    {"OutToZero", 255, false, 0, 500, {{250, 128}, {499, 1}}, 500},
    {"InFromZero", 0, true, 255, 1000, {{250, 63}, {750, 191}}, 1000},
    {"OutToALevel", 200, false, 100, 400, {{100, 175}, {200, 150}}, 400},
    // A zero duration counts as 1 ms: nothing on the frame that starts it, done on the next.
    {"ZeroDuration", 255, false, 0, 0, {{0, 255}}, 16},
    // A fade asked in the wrong direction still heads for its target and ends.
    {"InAskedDownward", 255, true, 55, 400, {{200, 155}}, 400},
    {"TargetAboveTheRange", 100, true, 300, 310, {{155, 177}}, 310},
};

class FadeTest : public CastMemberEffectsTest, public ::testing::WithParamInterface<FadeCase> {};

// Checks that the fade reports Fading while it runs and raises no cue early. At endMs it must land
// on the clamped target and send exactly one code 6 cue, naming the member, to the listener passed
// to the fade rather than to _listener. No cue may follow on later frames, and the member must
// stay visible.
TEST_P(FadeTest, ReachesTheTargetAndCuesOnceInThatFrame) {
    const FadeCase& c = GetParam();
    _member->SetAlpha(c.startAlpha);
    RecordingListener fadeListener;
    if (c.fadeIn) {
        _member->FadeIn(c.target, c.ms, &fadeListener);
    } else {
        _member->FadeOut(c.target, c.ms, &fadeListener);
    }
    EXPECT_TRUE(_member->Fading());
    for (const auto& [ms, alpha] : c.samples) {
        At(ms);
        EXPECT_EQ(_member->GetAlpha(), alpha) << "at " << ms << " ms";
    }
    EXPECT_TRUE(fadeListener.cues.empty());
    At(c.endMs);
    EXPECT_EQ(_member->GetAlpha(), std::clamp(c.target, 0, 255));
    ASSERT_EQ(fadeListener.cues.size(), 1u);
    EXPECT_EQ(fadeListener.cues[0].member, _member);
    EXPECT_EQ(fadeListener.cues[0].code, 6);
    EXPECT_FALSE(_member->Fading());
    At(c.endMs + 16);
    At(c.endMs + 1000);
    EXPECT_EQ(fadeListener.cues.size(), 1u);
    EXPECT_TRUE(_member->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeTest, ::testing::ValuesIn(kFadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// FadeHide runs from the current alpha of 255 down to 0, giving 128 halfway at 150 ms, and hides
// the member only on the frame that reaches 0.
TEST_F(CastMemberEffectsTest, FadeHideEndsTransparentAndHidden) {
    RecordingListener fadeListener;
    _member->FadeHide(300, &fadeListener);
    EXPECT_TRUE(_member->FadingOut());
    At(150);
    EXPECT_EQ(_member->GetAlpha(), 128);
    EXPECT_TRUE(_member->IsVisible());
    At(300);
    EXPECT_EQ(_member->GetAlpha(), 0);
    EXPECT_FALSE(_member->IsVisible());
    EXPECT_EQ(fadeListener.cues.size(), 1u);

    // Hiding was for that fade only: a later fade leaves the member shown.
    _member->FadeShow(255, 100, nullptr);
    At(400);
    EXPECT_EQ(_member->GetAlpha(), 255);
    EXPECT_TRUE(_member->IsVisible());
}

// The FadeIn replaces the pending hide: it starts from 128 at 150 ms and reaches 255 at 250 ms,
// and the member is never hidden.
TEST_F(CastMemberEffectsTest, FadeInReplacingAFadeHideKeepsTheMemberShown) {
    _member->FadeHide(300, nullptr);
    At(150);
    _member->FadeIn(255, 100, nullptr);
    At(250);
    EXPECT_EQ(_member->GetAlpha(), 255);
    EXPECT_TRUE(_member->IsVisible());
}

// On a hidden member, FadeIn and FadeOut start nothing and raise no cue. FadeShow shows the
// member, sets its alpha to 0 and fades up, giving 100 at the 50 ms midpoint of 100 ms.
TEST_F(CastMemberEffectsTest, FadeOnAHiddenMember) {
    _member->Hide();
    RecordingListener fadeListener;
    _member->FadeIn(255, 100, &fadeListener);
    _member->FadeOut(0, 100, &fadeListener);
    EXPECT_FALSE(_member->Fading());
    At(200);
    EXPECT_TRUE(fadeListener.cues.empty());

    // FadeShow starts it from alpha 0 and shows it first.
    _member->FadeShow(200, 100, &fadeListener);
    EXPECT_TRUE(_member->IsVisible());
    EXPECT_EQ(_member->GetAlpha(), 0);
    At(250);
    EXPECT_EQ(_member->GetAlpha(), 100);
    At(300);
    EXPECT_EQ(_member->GetAlpha(), 200);
    EXPECT_EQ(fadeListener.cues.size(), 1u);
}

// A negative alpha is dropped before the hook is called, so the hook sees 100 and 300 but never
// -5, while 300 is stored as 255.
TEST_F(CastMemberEffectsTest, SetAlphaIgnoresNegativesAndLimitsTheRest) {
    _member->SetAlpha(100);
    _member->SetAlpha(-5);
    EXPECT_EQ(_member->GetAlpha(), 100);
    _member->SetAlpha(300);
    EXPECT_EQ(_member->GetAlpha(), 255);
    // The hook sees the value asked for.
    EXPECT_EQ(_member->alphas, (std::vector<int>{100, 300}));
}

// Fading 255 to 250 over 1000 ms is one step every 200 ms. The alpha is set, and the hook called,
// only when the truncated value changes, so the frames at 100 and 300 ms add nothing.
TEST_F(CastMemberEffectsTest, FadeSetsTheAlphaOnlyWhenItChanges) {
    _member->FadeOut(250, 1000, nullptr);
    At(100);  // 0.5 of a step: unchanged
    At(200);  // 1
    At(300);  // 1.5: unchanged
    At(400);  // 2
    EXPECT_EQ(_member->alphas, (std::vector<int>{254, 253}));
}

// ---- Blinking ----

struct BlinkCase {
    const char* name;
    int times;
    // A nonzero value uses Blink(times, visibleMs) instead, with no SetBlinkRate call.
    int visibleMs;  // 0: Blink (times) after SetBlinkRate (100)
    bool hideAfter;
    // The offset, in ms after Blink, at which StopBlinking is called.
    unsigned stopAt;                                 // 0: never stopped
    std::vector<std::pair<unsigned, bool>> changes;  // ms after Blink, visible from then on
    unsigned cueAt;
};

void PrintTo(const BlinkCase& c, std::ostream* os) {
    *os << c.name;
}

// The first hide comes 2 ms after Blink, because the start step and the hide step each take 1 ms.
// With a rate of 100, three blinks alternate every 100 ms and end with a show at 502 ms, which
// raises the cue. Stopped at 250 ms while hidden, the blink ends at the next show, at 302 ms. In
// the ShortVisibleTime case each show lasts 50 ms while the hidden spells stay at 100 ms.
const BlinkCase kBlinkCases[] = {
    {"ThreeTimes",
     3,
     0,
     false,
     0,
     {{2, false}, {102, true}, {202, false}, {302, true}, {402, false}, {502, true}},
     502},
    {"ThreeTimesThenHidden",
     3,
     0,
     true,
     0,
     {{2, false}, {102, true}, {202, false}, {302, true}, {402, false}, {502, true}, {502, false}},
     502},
    {"StoppedWhileHiddenEndsAtTheNextShow",
     3,
     0,
     false,
     250,
     {{2, false}, {102, true}, {202, false}, {302, true}},
     302},
    {"ShortVisibleTime",
     2,
     50,
     false,
     0,
     {{2, false}, {102, true}, {152, false}, {252, true}},
     252},
};

class BlinkTest : public CastMemberEffectsTest, public ::testing::WithParamInterface<BlinkCase> {};

// Animates every millisecond up to 800 ms, recording each visibility change as it is seen after a
// frame and the frame on which a new cue arrived.
TEST_P(BlinkTest, HidesAndShowsOnScheduleAndCuesAtTheEnd) {
    const BlinkCase& c = GetParam();
    _member->SetBlinkCue();
    _member->HideAfterBlink(c.hideAfter);
    if (c.visibleMs == 0) {
        _member->SetBlinkRate(100);
        _member->Blink(c.times);
    } else {
        _member->Blink(c.times, c.visibleMs);
    }
    std::vector<std::pair<unsigned, bool>> changes;
    bool visible = _member->IsVisible();
    unsigned cueAt = 0;
    for (unsigned ms = 1; ms <= 800; ++ms) {
        if (ms == c.stopAt) {
            _member->StopBlinking();
        }
        const size_t before = _listener.cues.size();
        At(ms);
        if (_listener.cues.size() != before) {
            cueAt = ms;
        }
        if (_member->IsVisible() != visible) {
            visible = _member->IsVisible();
            changes.emplace_back(ms, visible);
        }
    }
    std::vector<std::pair<unsigned, bool>> expected = c.changes;
    // Shown and hidden again within one frame reads as no change at the end.
    if (c.hideAfter) {
        expected.resize(expected.size() - 2);
    }
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(Cues(3), 1);
    EXPECT_EQ(cueAt, c.cueAt);
    // hideAfter decides the final visibility: hidden when set, shown otherwise.
    EXPECT_EQ(_member->IsVisible(), !c.hideAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlinkTest, ::testing::ValuesIn(kBlinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shows that Blink may be called from inside the blink cue. The first cue raises blinks to 1 and
// starts a second blink. The second cue raises blinks to 2, which fails the < 2 test, so no third
// blink starts and the member ends up shown.
TEST_F(CastMemberEffectsTest, ListenerMayStartTheNextBlinkFromTheCue) {
    struct Reblinker : CueListener {
        void Cue(CastMember* member, int code, int) override {
            if (code == 3 && ++blinks < 2) {
                member->SetBlinkCue();
                member->Blink(1);
            }
        }
        int blinks = 0;
    } reblinker;
    _member->SetCueListener(&reblinker);
    _member->SetBlinkRate(100);
    _member->SetBlinkCue();
    _member->Blink(1);
    for (unsigned ms = 1; ms <= 400; ++ms) {
        At(ms);
    }
    EXPECT_EQ(reblinker.blinks, 2);
    EXPECT_TRUE(_member->IsVisible());
}

// ---- State script ----

TEST_F(CastMemberEffectsTest, NewMemberEntersStateZeroOnItsFirstFrame) {
    // State 0 ran in SetUp's frame and is not repeated on later frames.
    EXPECT_EQ(_member->states, (std::vector<int>{0}));
    At(16);
    EXPECT_EQ(_member->states, (std::vector<int>{0}));
}

// The second ChangeState, made at 100 ms with a 10 ms delay, replaces the step pending at 300 ms.
// Only state 6 runs, at 110 ms. Afterwards the previous state also reads 6, and -1 marks that no
// state is pending.
TEST_F(CastMemberEffectsTest, LaterChangeStateReplacesAPendingOne) {
    _member->ChangeState(5, 300);
    At(100);
    _member->ChangeState(6, 10);
    At(109);
    EXPECT_EQ(_member->states.size(), 1u);
    At(110);
    At(400);
    EXPECT_EQ(_member->states, (std::vector<int>{0, 6}));
    EXPECT_EQ(_member->GetState(), 6);
    EXPECT_EQ(_member->GetPrevState(), 6);
    EXPECT_EQ(_member->GetNextState(), -1);
}

// While the lock is on and state 3 is pending, the change to state 4 is ignored. Once state 3 runs
// at 50 ms, the same request is accepted and runs at 60 ms.
TEST_F(CastMemberEffectsTest, LockIgnoresChangesUntilThePendingStepFires) {
    _member->ChangeState(3, 50);
    _member->ChangeStateLock(true);
    _member->ChangeState(4, 10);
    At(10);
    At(50);
    EXPECT_EQ(_member->states, (std::vector<int>{0, 3}));
    _member->ChangeState(4, 10);
    At(60);
    EXPECT_EQ(_member->states, (std::vector<int>{0, 3, 4}));
}

// ChangeState with no arguments steps from 7 to 8 on the next frame. SameState(20), asked at 1 ms,
// runs state 8 again by 21 ms.
TEST_F(CastMemberEffectsTest, ChangeStateAdvancesAndSameStateRepeats) {
    _member->SetState(7);
    _member->ChangeState();
    At(1);
    _member->SameState(20);
    At(20);
    At(21);
    EXPECT_EQ(_member->states, (std::vector<int>{0, 8, 8}));
}

// A member built with no cast runs no state step, not even state 0.
TEST_F(CastMemberEffectsTest, MemberOutsideACastRunsNoStateStep) {
    EffectMember loose(nullptr, 0, 0);
    loose.Animate(kStart);
    loose.Animate(kStart + 100);
    EXPECT_TRUE(loose.states.empty());
}

// ---- Time cue ----

TEST_F(CastMemberEffectsTest, TimeCueComesOnceWhenItsTimeHasRun) {
    // The cue fires on the frame whose time reaches 300 ms, not one frame earlier, and fires only
    // once.
    _member->SetTimeCue(300);
    At(299);
    EXPECT_EQ(Cues(2), 0);
    At(300);
    At(316);
    EXPECT_EQ(Cues(2), 1);
}

// After CancelAllCues, the move and the blink started later still run but raise no cue, and the
// time cue never fires.
TEST_F(CastMemberEffectsTest, CancelAllCuesDropsTheTimeMoveAndBlinkCues) {
    _member->SetTimeCue(100);
    _member->SetMoveCue();
    _member->SetBlinkCue();
    _member->CancelAllCues();
    _member->MoveTo(110, 100, 50, TransformLinear, 1.0f);
    _member->Blink(1);
    for (unsigned ms = 1; ms <= 400; ++ms) {
        At(ms);
    }
    EXPECT_TRUE(_listener.cues.empty());
}

// A time cue that comes due with no listener is held, then delivered on the first frame after a
// listener is set.
TEST_F(CastMemberEffectsTest, TimeCueWaitsForAListener) {
    _member->SetCueListener(nullptr);
    _member->SetTimeCue(100);
    At(200);
    _member->SetCueListener(&_listener);
    At(216);
    EXPECT_EQ(Cues(2), 1);
}

// ---- Scale and rotation ----

struct ScaleLimitCase {
    float sx, sy;
    float x, y;
};

// Each axis is limited to 0.1 through 10. A vertical scale of 0 means the same as the horizontal
// one, so (2, 0) gives 2, 2. A NaN horizontal scale becomes 1. GetScale reports the horizontal
// axis, and the last case returns the member to full size.
TEST_F(CastMemberEffectsTest, SetScaleLimitsEachAxis) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ScaleLimitCase cases[] = {
        {0.05f, 0, 0.1f, 0.1f},     {20, 3, 10, 3}, {2, 0, 2, 2},
        {0.5f, 0.25f, 0.5f, 0.25f}, {nan, 2, 1, 2}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        _member->SetScale(c.sx, c.sy);
        EXPECT_FLOAT_EQ(_member->GetScaleX(), c.x) << c.sx << ", " << c.sy;
        EXPECT_FLOAT_EQ(_member->GetScaleY(), c.y) << c.sx << ", " << c.sy;
        EXPECT_FLOAT_EQ(_member->GetScale(), c.x);
    }
    EXPECT_TRUE(_member->ScaleIsFullSize());
}

struct TimedScaleCase {
    const char* name;
    std::function<void(CastMember*, CueListener*)> start;
    float halfX, halfY;
    float endX, endY;
};

void PrintTo(const TimedScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Linear 1 to 2 is 1.5 at half time. With its own vertical target of 3, the vertical axis reads 2
// at half time. A target of 30 is limited to 10, and both axes already read 10 at 500 ms. The
// decelerating case is checked against its eased halfway value.
const TimedScaleCase kTimedScaleCases[] = {
    {"Linear", [](CastMember* m, CueListener* l) { m->ScaleTo(2, 1000, l); }, 1.5f, 1.5f, 2, 2},
    {"OwnVerticalTarget", [](CastMember* m, CueListener* l) { m->ScaleTo(2, 1000, l, 3.0f); }, 1.5f,
     2, 2, 3},
    {"Decelerating",
     [](CastMember* m, CueListener* l) { m->ScaleTo(3, 1000, l, TransformDecelerating, 1); },
     2.69897f, 2.69897f, 3, 3},
    {"Shrinking", [](CastMember* m, CueListener* l) { m->ScaleTo(0.5f, 1000, l); }, 0.75f, 0.75f,
     0.5f, 0.5f},
    {"TargetBeyondTheLimit", [](CastMember* m, CueListener* l) { m->ScaleTo(30, 1000, l); }, 10, 10,
     10, 10},
};

class TimedScaleTest : public CastMemberEffectsTest,
                       public ::testing::WithParamInterface<TimedScaleCase> {};

// No scale cue may come at 999 ms. At 1000 ms the scale must be exact and exactly one code 4 cue
// must arrive, naming the member. Later frames add none.
TEST_P(TimedScaleTest, ScalesOverTimeAndCuesOnceAtTheEnd) {
    const TimedScaleCase& c = GetParam();
    RecordingListener scaleListener;
    c.start(_member, &scaleListener);
    At(500);
    EXPECT_NEAR(_member->GetScaleX(), c.halfX, 1e-5);
    EXPECT_NEAR(_member->GetScaleY(), c.halfY, 1e-5);
    At(999);
    EXPECT_TRUE(scaleListener.cues.empty());
    At(1000);
    EXPECT_FLOAT_EQ(_member->GetScaleX(), c.endX);
    EXPECT_FLOAT_EQ(_member->GetScaleY(), c.endY);
    ASSERT_EQ(scaleListener.cues.size(), 1u);
    EXPECT_EQ(scaleListener.cues[0].code, 4);
    EXPECT_EQ(scaleListener.cues[0].member, _member);
    At(1016);
    At(2000);
    EXPECT_EQ(scaleListener.cues.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedScaleTest, ::testing::ValuesIn(kTimedScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero duration finishes on the next frame and still raises the cue.
TEST_F(CastMemberEffectsTest, ScaleWithoutDurationEndsOnTheNextFrame) {
    RecordingListener scaleListener;
    _member->ScaleTo(2, 0, &scaleListener);
    At(16);
    EXPECT_FLOAT_EQ(_member->GetScale(), 2);
    EXPECT_EQ(scaleListener.cues.size(), 1u);
}

// While the member is hidden the timed scale does not advance.
TEST_F(CastMemberEffectsTest, HiddenMemberDoesNotScale) {
    _member->ScaleTo(2, 1000, nullptr);
    _member->Hide();
    At(500);
    EXPECT_FLOAT_EQ(_member->GetScale(), 1);
}

// The stored rotation is the negation of the angle asked for, so 90 is -45 at half time and -90 at
// the end. A rotated member does not count as full size, even though its scale is still 1.
TEST_F(CastMemberEffectsTest, TimedRotationEndsAtTheNegatedAngle) {
    RecordingListener rotateListener;
    _member->RotateTo(90, 1000, &rotateListener);
    At(500);
    EXPECT_FLOAT_EQ(_member->GetRotation(), -45);
    EXPECT_FALSE(_member->ScaleIsFullSize());
    At(999);
    EXPECT_TRUE(rotateListener.cues.empty());
    At(1000);
    EXPECT_FLOAT_EQ(_member->GetRotation(), -90);
    ASSERT_EQ(rotateListener.cues.size(), 1u);
    EXPECT_EQ(rotateListener.cues[0].code, 5);
    At(1016);
    EXPECT_EQ(rotateListener.cues.size(), 1u);
}

TEST_F(CastMemberEffectsTest, TimedRotationEases) {
    _member->RotateTo(100, 1000, nullptr, TransformAccelerating, 1);
    At(500);
    EXPECT_NEAR(_member->GetRotation(), -15.0515, 1e-4);
    double table[101];
    for (int i = 0; i <= 100; ++i) {
        table[i] = i / 200.0;  // a quarter of the way at half time
    }
    _member->SetRotation(0);
    _member->RotateTo(-40, 1000, nullptr, table, 1, 100);
    At(1000);
    EXPECT_NEAR(_member->GetRotation(), 10, 1e-4);
    At(1500);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 40);
}

// Adds 10 every 50 ms: 330 becomes 340 at 50 ms. After StopRotating(true) it keeps turning until
// it reaches 0: 350, then 360, which is kept as it is, then 370, which wraps to 10, lies within
// one step of 0 and snaps to 0, and stays there.
TEST_F(CastMemberEffectsTest, ContinuousRotationStopsAtZeroWhenAsked) {
    _member->SetRotation(330);
    _member->Rotate(10, 50);
    EXPECT_EQ(_member->GetRotatingMills(), 50);
    EXPECT_FLOAT_EQ(_member->GetRotatingIncrement(), 10);
    At(49);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 330);
    At(50);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 340);
    _member->StopRotating(true);
    At(100);
    At(150);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 360);  // exactly 360 is kept
    At(200);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 0);  // 370 wraps to 10, within one step of 0
    At(250);
    At(300);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 0);
}

TEST_F(CastMemberEffectsTest, ContinuousRotationWrapsAndStopsWhereItIs) {
    // The increment is limited to -360 through 360. The next Rotate call replaces it with -10, and
    // 0 - 10 wraps to 350. StopRotating(false) stops at once, wherever the rotation stands.
    _member->Rotate(-500, 50);  // limited to -360 ... 360
    EXPECT_FLOAT_EQ(_member->GetRotatingIncrement(), -360);
    _member->Rotate(-10, 50);
    At(50);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 350);
    _member->StopRotating(false);
    At(100);
    EXPECT_FLOAT_EQ(_member->GetRotation(), 350);
}

// ---- Scaled copies and drop shadows on real surfaces ----

class PictureTest : public CastMemberEffectsTest {
protected:
    // The EffectMember is hidden so that only the picture paints. The extra frame at kStart gives
    // the new picture its first frame before the test counts time.
    void SetUp() override {
        CastMemberEffectsTest::SetUp();
        _member->Hide();
        _picture = new PictureMember(_cast.get(), 100, 100);
        _cast->Animate(kStart, false, 0);
    }
    PictureMember* _picture = nullptr;
};

// Halfway through the scale to 2 the copy is 1.5 times 20 by 10, that is 30 by 15. At the end it
// is 40 by 20, red at column 5 and blue at column 35, and the scaled rectangle is centred at 90,
// 95.
TEST_F(PictureTest, ScaledCopyIsBuiltAtEachStepOfATimedScale) {
    _picture->ScaleTo(2, 1000, nullptr);
    At(500);
    ASSERT_NE(_picture->ScaledCopy(), nullptr);
    EXPECT_EQ(_picture->ScaledCopy()->w, 30);
    EXPECT_EQ(_picture->ScaledCopy()->h, 15);
    At(1000);
    SDL_Surface* copy = _picture->ScaledCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->w, 40);
    EXPECT_EQ(copy->h, 20);
    EXPECT_TRUE(SameColor(SurfacePixel(copy, 5, 10), kRed));
    EXPECT_TRUE(SameColor(SurfacePixel(copy, 35, 10), kBlue));
    const Rectangle* scaled = _picture->GetScaledRect();
    EXPECT_EQ(scaled->x, 90);
    EXPECT_EQ(scaled->y, 95);
    EXPECT_EQ(scaled->w, 40);
    EXPECT_EQ(scaled->h, 20);
    // No new copy once the scale stands still.
    const int copies = _picture->copies;
    At(1100);
    EXPECT_EQ(_picture->copies, copies);
}

// At scale 2 the painted areas must cover 90, 95 through 129, 114. Column 89 lies just outside and
// stays white.
TEST_F(PictureTest, ScaledPictureIsPaintedOverItsScaledArea) {
    _picture->SetScale(2, 0);
    _paint->Clear(kWhite);
    const std::vector<Rectangle> painted = RunFrame(kStart + 16);
    EXPECT_TRUE(Covers(painted, 90, 95));
    EXPECT_TRUE(Covers(painted, 129, 114));
    EXPECT_TRUE(SameColor(PixelAt(93, 100), kRed));
    EXPECT_TRUE(SameColor(PixelAt(126, 110), kBlue));
    EXPECT_TRUE(SameColor(PixelAt(89, 100), kWhite));

    // Back to full size the copy goes and the plain picture is painted again.
    _picture->SetScale(1, 1);
    EXPECT_EQ(_picture->ScaledCopy(), nullptr);
    _paint->Clear(kWhite);
    RunFrame(kStart + 32);
    EXPECT_TRUE(SameColor(PixelAt(100, 100), kRed));
    EXPECT_TRUE(SameColor(PixelAt(119, 109), kBlue));
    EXPECT_TRUE(SameColor(PixelAt(93, 100), kWhite));
}

// A quarter turn swaps width and height, within 2 pixels. The samples sit 3 pixels inside the top
// and bottom edges. Either direction of turn passes.
TEST_F(PictureTest, RotatedCopyTurnsThePicture) {
    RecordingListener rotateListener;
    _picture->RotateTo(90, 200, &rotateListener);
    At(200);
    SDL_Surface* copy = _picture->ScaledCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->w, PictureMember::kH, 2);
    EXPECT_NEAR(copy->h, PictureMember::kW, 2);
    // Turned a quarter, the red half is at the top or the bottom, the blue half opposite.
    const Color top = SurfacePixel(copy, copy->w / 2, 3);
    const Color bottom = SurfacePixel(copy, copy->w / 2, copy->h - 4);
    EXPECT_TRUE((SameColor(top, kRed) && SameColor(bottom, kBlue)) ||
                (SameColor(top, kBlue) && SameColor(bottom, kRed)));
    EXPECT_EQ(rotateListener.cues.size(), 1u);
}

// The changed picture is rebuilt on the next frame only; the frame after that reuses the new copy.
TEST_F(PictureTest, ChangedPictureRebuildsTheCopyOnce) {
    _picture->SetScale(2, 0);
    const int copies = _picture->copies;
    _picture->ChangePicture();
    At(16);
    EXPECT_EQ(_picture->copies, copies + 1);
    At(32);
    EXPECT_EQ(_picture->copies, copies + 1);
}

// SetDropShadow builds a fresh copy at once and builds the shadow from it, at the copy's 40 by 20
// and the alpha asked for. The total screen rectangle grows by the offsets, giving 40 + 4 by 20 +
// 6. The shadow spans 94, 101 through 133, 120, so 131, 118 lies in it but outside the picture,
// where half-transparent black over white shows about 127 grey.
TEST_F(PictureTest, DropShadowIsBuiltFromTheScaledCopy) {
    _picture->SetScale(2, 0);
    const int copies = _picture->copies;
    _picture->SetDropShadow(4, 6, kBlack, 128);
    EXPECT_EQ(_picture->copies, copies + 1);
    ASSERT_GE(_picture->shadows, 1);
    SDL_Surface* shadow = _picture->Shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 40);
    EXPECT_EQ(shadow->h, 20);
    EXPECT_EQ(SurfacePixel(shadow, 20, 10).GetA(), 128);
    EXPECT_EQ(_picture->GetShadowPos().x, 4);
    EXPECT_EQ(_picture->GetShadowPos().y, 6);
    const Rectangle* total = _picture->GetTotalScreenRect();
    EXPECT_EQ(total->x, 90);
    EXPECT_EQ(total->y, 95);
    EXPECT_EQ(total->w, 44);
    EXPECT_EQ(total->h, 26);

    // On white, the half-transparent black shadow shows grey below and right of the picture.
    _paint->Clear(kWhite);
    const std::vector<Rectangle> painted = RunFrame(kStart + 16);
    EXPECT_TRUE(Covers(painted, 133, 120));
    const Color grey = PixelAt(131, 118);
    EXPECT_NEAR(grey.GetR(), 127, 2);
    EXPECT_NEAR(grey.GetG(), 127, 2);
    EXPECT_TRUE(SameColor(PixelAt(93, 98), kRed));
}

// A rotated picture at scale 1 still has a copy, and the shadow is built from it, matching its
// width.
TEST_F(PictureTest, DropShadowOnARotatedPictureRebuildsTheCopy) {
    _picture->SetRotation(-90);
    _picture->SetScale(1, 1);
    const int copies = _picture->copies;
    _picture->SetDropShadow(3, 3, kBlack, 100);
    EXPECT_EQ(_picture->copies, copies + 1);
    ASSERT_NE(_picture->Shadow(), nullptr);
    EXPECT_EQ(_picture->Shadow()->w, _picture->ScaledCopy()->w);
}

TEST_F(PictureTest, NoShadowIsBuiltWhenDropShadowsAreOff) {
    // A global switch: with drop shadows off, no shadow is built. It is turned back on before the
    // test ends, so later tests still get shadows.
    Application::AllowDropShadows(false);
    _picture->SetDropShadow(4, 6, kBlack, 128);
    _picture->SetScale(2, 0);
    EXPECT_FALSE(_picture->ShowDropShadow());
    EXPECT_EQ(_picture->shadows, 0);
    Application::AllowDropShadows(true);
    EXPECT_TRUE(_picture->ShowDropShadow());
}

// ---- Pausing ----

struct PauseCase {
    const char* name;
    std::function<void(CastMember*, CueListener*)> start;
    std::function<double(EffectMember*)> probe;
    double half;     // probe at 500 ms, and still after the 2,000 ms pause
    // The frame on which the probe must read its end value.
    unsigned endMs;  // 1,000 ms of effect + 2,000 ms of pause, plus the effect's own steps
    double end;
    // A cue code of 0 expects no cue at all.
    int cue;  // 0: the effect raises none
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

// The probe values read at 500 ms are halfway values: x at 150 for the move and for a flight of
// 100 per second, alpha at 155, scale at 1.5, and rotation at -50. Continuous rotation of 10 per
// 1000 ms has not stepped yet, and one state entry, state 0, has run. For the blink, the member is
// hidden from 2 ms onwards and is shown again 1000 ms later plus the 2000 ms pause.
const PauseCase kPauseCases[] = {
    {"Move", [](CastMember* m, CueListener*) { m->MoveTo(200, 100, 1000, TransformLinear, 1); },
     [](EffectMember* m) { return m->GetX(); }, 150, 3000, 200, 1},
    {"Flight", [](CastMember* m, CueListener*) { m->SetVelocity(100, 0, false, 0, 0); },
     [](EffectMember* m) { return m->GetX(); }, 150, 3000, 200, 0},
    {"Fade", [](CastMember* m, CueListener* l) { m->FadeOut(55, 1000, l); },
     [](EffectMember* m) { return m->GetAlpha(); }, 155, 3000, 55, 6},
    {"Scale", [](CastMember* m, CueListener* l) { m->ScaleTo(2, 1000, l); },
     [](EffectMember* m) { return m->GetScale(); }, 1.5, 3000, 2, 4},
    {"Rotation", [](CastMember* m, CueListener* l) { m->RotateTo(100, 1000, l); },
     [](EffectMember* m) { return m->GetRotation(); }, -50, 3000, -100, 5},
    {"ContinuousRotation", [](CastMember* m, CueListener*) { m->Rotate(10, 1000); },
     [](EffectMember* m) { return m->GetRotation(); }, 0, 3000, 10, 0},
    {"TimeCue", [](CastMember* m, CueListener*) { m->SetTimeCue(1000); },
     [](EffectMember*) { return 0.0; }, 0, 3000, 0, 2},
    {"StateStep", [](CastMember* m, CueListener*) { m->ChangeState(8, 1000); },
     [](EffectMember* m) { return static_cast<double>(m->states.size()); }, 1, 3000, 2, 0},
    // Start and hide steps take 1 ms each, so the show comes 2 ms after the hidden time.
    {"BlinkStep",
     [](CastMember* m, CueListener*) {
         m->SetBlinkRate(1000);
         m->SetBlinkCue();
         m->Blink(1);
     },
     [](EffectMember* m) { return m->IsVisible() ? 1.0 : 0.0; }, 0, 3002, 1, 3},
};

class PauseTest : public CastMemberEffectsTest, public ::testing::WithParamInterface<PauseCase> {};

// Animates every millisecond up to 500 ms, so the probe reads the halfway value.
TEST_P(PauseTest, PauseShiftsTheEffectByItsLength) {
    const PauseCase& c = GetParam();
    _member->SetMoveCue();
    c.start(_member, &_listener);
    for (unsigned ms = 1; ms <= 500; ++ms) {
        At(ms);
    }
    EXPECT_DOUBLE_EQ(c.probe(_member), c.half);

    // In pause mode the cast leaves pauseable members alone; then the pause length is handed on.
    _cast->Animate(kStart + 1000, true, 0);
    _cast->Animate(kStart + 2500, true, 0);
    _cast->AdjustPauseTimes(2000);
    At(2500);
    EXPECT_DOUBLE_EQ(c.probe(_member), c.half);
    EXPECT_TRUE(_listener.cues.empty());

    // No cue comes on the frame before the end. The end value appears at endMs, and the cue, if
    // any, has arrived by 16 ms later.
    At(c.endMs - 1);
    EXPECT_TRUE(_listener.cues.empty());
    At(c.endMs);
    EXPECT_DOUBLE_EQ(c.probe(_member), c.end);
    At(c.endMs + 16);
    if (c.cue != 0) {
        ASSERT_EQ(_listener.cues.size(), 1u);
        EXPECT_EQ(_listener.cues[0].code, c.cue);
    } else {
        EXPECT_TRUE(_listener.cues.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, PauseTest, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A member that is not pauseable keeps animating through pause-mode frames: by 1000 ms its move
// and fade have ended and both cues have arrived. Its current time follows the last pause-mode
// frame, and AdjustPauseTimes does not move it back.
TEST_F(CastMemberEffectsTest, MemberThatIsNotPauseableRunsOnThroughAPause) {
    _member->SetPauseable(false);
    EXPECT_FALSE(_member->Pauseable());
    _member->SetMoveCue();
    _member->MoveTo(200, 100, 1000, TransformLinear, 1);
    _member->FadeOut(0, 1000, &_listener);
    At(500);
    _cast->Animate(kStart + 1000, true, 0);
    EXPECT_EQ(_member->GetX(), 200);
    EXPECT_EQ(_member->GetAlpha(), 0);
    _cast->Animate(kStart + 2500, true, 0);
    _cast->AdjustPauseTimes(2000);
    EXPECT_EQ(Cues(1), 1);
    EXPECT_EQ(Cues(6), 1);
    EXPECT_EQ(_member->GetCurTime(), kStart + 2500);
}

}  // namespace
