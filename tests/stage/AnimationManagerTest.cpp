/*
 * Tests the animation manager's static key translation and classification, then a manager built
 * over an 800x600 screen. ManagerTest moves the test clock forward and calls DoIt once for each
 * Frame, and records fade cues through RecordingListener. The tests trace the master alpha frame
 * by frame through FadeIn, FadeOut and FadeTo, including stopped game time, replaced fades and
 * zero-length fades. They also check how the fade colour covers members behind the fade priority.
 * The last test sends keys through the manager to members that take them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMember.h"
#include "Dimension.h"
#include "GameTime.h"
#include "StageFixture.h"
#include "TestClock.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

TEST(KeyTranslationTest, CharactersAboveAsciiBecome127) {
    const struct {
        unsigned short unicode;
        unsigned short translated;
    } cases[] = {{'a', 'a'}, {0, 0}, {127, 127}, {128, 127}, {233, 127}, {0x20AC, 127}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnimationManager::TranslateKey(SDLK_UNKNOWN, KMOD_NONE, c.unicode), c.translated)
            << c.unicode;
    }
}

// A digit with shift alone, from either shift key, is not alphanumeric, and caps lock does not
// change that. Adding control makes the digit alphanumeric again, and keypad digits under num lock
// count as alphanumeric.
TEST(KeyTranslationTest, LettersDigitsUnderscoreAndBlankAreAlphanumeric) {
    const struct {
        const char* what;
        SDLKey key;
        int mod;
        unsigned short ch;
        bool alphaNumeric;
    } cases[] = {
        {"lower case", SDLK_q, KMOD_NONE, 'q', true},
        {"upper case with shift", SDLK_q, KMOD_LSHIFT, 'Q', true},
        {"underscore", SDLK_MINUS, KMOD_LSHIFT, '_', true},
        {"blank", SDLK_SPACE, KMOD_NONE, ' ', true},
        {"digit", SDLK_1, KMOD_NONE, '1', true},
        {"digit with shift alone", SDLK_1, KMOD_LSHIFT, '1', false},
        {"digit with right shift alone", SDLK_1, KMOD_RSHIFT, '1', false},
        {"digit with shift and control", SDLK_1, KMOD_LSHIFT | KMOD_LCTRL, '1', true},
        {"digit with control", SDLK_1, KMOD_LCTRL, '1', true},
        {"digit with num lock on", SDLK_KP1, KMOD_NUM, '1', true},
        {"digit with shift while caps lock is on", SDLK_1, KMOD_LSHIFT | KMOD_CAPS, '1', false},
        {"punctuation", SDLK_MINUS, KMOD_NONE, '-', false},
        {"a translated accented letter", SDLK_UNKNOWN, KMOD_NONE, 127, false},
        {"no character", SDLK_F1, KMOD_NONE, 0, false},
    };
    for (const auto& c : cases) {
        // The cast is needed because OR-ed modifier flags are plain ints.
        EXPECT_EQ(AnimationManager::AlphaNumeric(c.key, static_cast<SDLMod>(c.mod), c.ch),
                  c.alphaNumeric)
            << c.what;
    }
}

// An 800x600x32 screen under the dummy driver and a manager over it; the game clock reads the test
// clock.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(_screen, nullptr) << SDL_GetError();
        _manager = std::make_unique<AnimationManager>(nullptr, _screen, false);
        // _cast is the manager's own cast. The fixture does not own it.
        _cast = _manager->GetCast();
    }
    void TearDown() override {
        // The extra cast goes first because it draws on the manager's fade canvas; SDL quits last.
        _otherCast.reset();
        _manager.reset();
        SDL_Quit();
    }

    // Time moves before DoIt, so each frame sees ms more milliseconds gone; Frame(0) paints again
    // without time passing.
    void Frame(Uint32 ms = 20) {
        _clock.Advance(ms);
        _manager->DoIt();
    }
    // The codes cued so far; every screen-fade cue carries a null member and the value 0.
    std::vector<int> Cues() {
        std::vector<int> codes;
        for (const auto& cue : _listener.cues) {
            EXPECT_EQ(cue.member, nullptr);
            EXPECT_EQ(cue.value, 0);
            codes.push_back(cue.code);
        }
        return codes;
    }
    // Red, green and blue of a screen pixel as "r,g,b".
    std::string ScreenPixel(int x, int y) { return Rgb(_manager->GetPixel(x, y)); }
    static std::string Rgb(const Color& c) {
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
               std::to_string(c.GetB());
    }

    // The clock starts at 10000 ms, which the first test expects as the frame time.
    TestClock _clock{10000};
    SDL_Surface* _screen = nullptr;
    std::unique_ptr<AnimationManager> _manager;
    Cast* _cast = nullptr;
    std::unique_ptr<Cast> _otherCast;
    RecordingListener _listener;
};

TEST_F(ManagerTest, StartsWithItsOwnCastAFullRepaintAndAClearFade) {
    EXPECT_EQ(_cast->GetName(), "GameCast");
    EXPECT_EQ(*_manager->GetDimension(), Dimension(kWidth, kHeight));
    EXPECT_EQ(_manager->GetCurrentFrameTime(), 10000u);
    EXPECT_EQ(_manager->GetMasterAlpha(), 255);
    EXPECT_TRUE(_manager->MasterInput());
    EXPECT_TRUE(_manager->DefaultDialogDragging());
    EXPECT_FALSE(_manager->IsFullScreen());
    // One dirty rectangle covering the whole screen, so the first frame paints everything.
    ASSERT_EQ(_manager->GetDirtyRects().size(), 1u);
    EXPECT_EQ(*_manager->GetDirtyRects().front(), Rectangle(0, 0, kWidth, kHeight));
    SDL_Surface* fade = _manager->GetFadeCanvas()->GetSurface();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->w, kWidth);
    EXPECT_EQ(fade->h, kHeight);
    // Surface alpha 0 means the black fade canvas does not cover the scene at the start.
    EXPECT_EQ(fade->format->alpha, 0);
    EXPECT_EQ(Rgb(_manager->GetFadeCanvas()->GetPixel(5, 5)), "0,0,0");
}

TEST_F(ManagerTest, AFadeCanvasCoversTheSceneByTheOppositeOfItsAlpha) {
    std::unique_ptr<Canvas> fade(_manager->CreateFadeCanvas(100));
    ASSERT_NE(fade->GetSurface(), nullptr);
    // The alpha given is inverted: 100 gives a surface alpha of 255 - 100 = 155.
    EXPECT_EQ(fade->GetSurface()->format->alpha, 155);
    EXPECT_TRUE(fade->GetSurface()->flags & SDL_SRCALPHA);
    EXPECT_EQ(fade->GetSurface()->format->BitsPerPixel, _screen->format->BitsPerPixel);
}

TEST_F(ManagerTest, AHalfSecondFadeOutReachesZeroOnTheFirstFrameAtHalfASecondAndCuesOnce) {
    Frame();
    _manager->FadeOut(500, &_listener);
    EXPECT_TRUE(_manager->FadingOut());
    const struct {
        Uint32 at;
        int alpha;
    } steps[] = {{250, 128}, {499, 1}, {500, 0}, {600, 0}};
    Uint32 now = 0;
    for (const auto& step : steps) {
        Frame(step.at - now);
        now = step.at;
        EXPECT_EQ(_manager->GetMasterAlpha(), step.alpha) << "at " << step.at << " ms";
        // The recorded cues are never cleared here, so {8} at 600 ms proves the cue came only
        // once.
        EXPECT_EQ(Cues(), step.at >= 500 ? std::vector<int>{8} : std::vector<int>{});
    }
    EXPECT_FALSE(_manager->FadingOut());
}

// Whichever call starts it, a fade cues 7 when it ends at 255, 8 when it ends at 0 and 9 at any
// other level. FadingIn holds when the target is above the start. Half way there is no cue; at 300
// ms there is exactly one, and the target and origin remain readable afterwards.
TEST_F(ManagerTest, FadesEndWithTheCueOfTheirTarget) {
    const struct {
        const char* what;
        int from;
        int to;  // -1: FadeIn, -2: FadeOut, else FadeTo
        bool fadingIn;
        int cue;
    } cases[] = {
        {"in to full", 0, -1, true, 7},
        {"out to nothing", 255, -2, false, 8},
        {"down to a level", 255, 128, false, 9},
        {"up to a level", 0, 200, true, 9},
        {"up to full through FadeTo", 40, 255, true, 7},
        {"down to nothing through FadeTo", 40, 0, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _listener.cues.clear();
        _manager->SetMasterAlpha(c.from);
        Frame();
        if (c.to == -1) {
            _manager->FadeIn(300, &_listener);
        } else if (c.to == -2) {
            _manager->FadeOut(300, &_listener);
        } else {
            _manager->FadeTo(c.to, 300, &_listener);
        }
        EXPECT_EQ(_manager->FadingIn(), c.fadingIn);
        EXPECT_EQ(_manager->FadingOut(), !c.fadingIn);
        Frame(150);
        EXPECT_TRUE(Cues().empty());
        Frame(150);
        EXPECT_EQ(Cues(), std::vector<int>{c.cue});
        const int target = c.to == -1 ? 255 : (c.to == -2 ? 0 : c.to);
        EXPECT_EQ(_manager->GetMasterAlpha(), target);
        EXPECT_EQ(_manager->GetFadeTarget(), target);
        EXPECT_EQ(_manager->GetFadeOrigin(), c.from);
    }
}

// When the target equals the current alpha, the cue comes during the call itself and no fade runs.
// Later frames neither cue again nor change the alpha.
TEST_F(ManagerTest, AFadeToWhereTheScreenAlreadyIsCuesAtOnce) {
    const struct {
        const char* what;
        int alpha;
        int to;  // -1: FadeIn, -2: FadeOut, else FadeTo
        int cue;
    } cases[] = {
        {"in at full", 255, -1, 7},
        {"out at nothing", 0, -2, 8},
        {"to the current level", 90, 90, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _listener.cues.clear();
        _manager->SetMasterAlpha(c.alpha);
        if (c.to == -1) {
            _manager->FadeIn(300, &_listener);
        } else if (c.to == -2) {
            _manager->FadeOut(300, &_listener);
        } else {
            _manager->FadeTo(c.to, 300, &_listener);
        }
        EXPECT_EQ(Cues(), std::vector<int>{c.cue});
        EXPECT_FALSE(_manager->FadingIn() || _manager->FadingOut());
        Frame(400);
        EXPECT_EQ(Cues(), std::vector<int>{c.cue});
        EXPECT_EQ(_manager->GetMasterAlpha(), c.alpha);
    }
}

TEST_F(ManagerTest, AStoppedGameClockHoldsTheFade) {
    Frame();
    _manager->FadeOut(400, &_listener);
    Frame(100);
    const int held = _manager->GetMasterAlpha();
    // 100 ms of a 400 ms fade-out gives 255 - 255 / 4 = 192.
    EXPECT_EQ(held, 255 - 255 / 4);
    _manager->GetGameTime()->Stop();
    Frame(1000);
    EXPECT_EQ(_manager->GetMasterAlpha(), held);
    EXPECT_TRUE(Cues().empty());
    _manager->GetGameTime()->Start();
    Frame(100);
    // After the restart, 100 ms more gives 128, the value at 200 ms of the fade, so the second
    // while stopped did not count. Another 200 ms ends the fade with cue 8.
    EXPECT_EQ(_manager->GetMasterAlpha(), 128);
    Frame(200);
    EXPECT_EQ(Cues(), std::vector<int>{8});
}

TEST_F(ManagerTest, ANewFadeReplacesTheOneRunningWithoutItsCue) {
    RecordingListener first;
    Frame();
    _manager->FadeOut(400, &first);
    Frame(200);
    // The fade-in starts from the alpha reached at 200 ms. Its cue 7 goes to the new listener, and
    // the first listener never hears anything.
    _manager->FadeIn(200, &_listener);
    Frame(200);
    Frame(200);
    EXPECT_TRUE(first.cues.empty());
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_EQ(_manager->GetMasterAlpha(), 255);
}

TEST_F(ManagerTest, AZeroLengthFadeEndsOnTheNextFrame) {
    Frame();
    _manager->FadeOut(0, &_listener);
    // A zero-length fade-out is finished at the first frame after it, with alpha 0 and cue 8.
    Frame(1);
    EXPECT_EQ(_manager->GetMasterAlpha(), 0);
    EXPECT_EQ(Cues(), std::vector<int>{8});
}

TEST_F(ManagerTest, MasterAlphaCoversTheMembersBehindTheFadeWithTheFadeColour) {
    new PaintedMember(_cast, 100, 100, 50, 50, 5, Color(255, 255, 255));
    new PaintedMember(_cast, 300, 100, 50, 50, 1, Color(255, 255, 255));
    // Priority 5 lies behind fade priority 3 and priority 1 lies in front of it, as the pixel at
    // 310 shows.
    _manager->SetFadePriority(3);
    Frame();
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(Color(255, 255, 255)));
    const struct {
        int set;
        int alpha;
    } steps[] = {{-20, 0}, {300, 255}, {0, 0}};
    for (const auto& step : steps) {
        _manager->SetMasterAlpha(step.set);
        EXPECT_EQ(_manager->GetMasterAlpha(), step.alpha);
    }
    Frame();
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(Color(0, 0, 0)));
    EXPECT_EQ(ScreenPixel(310, 110), Rgb(Color(255, 255, 255))) << "in front of the fade";
    _manager->SetFadeColor(Color(0, 0, 255));
    Frame();
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(Color(0, 0, 255)));
    // No member covers (500, 500), yet it shows the fade colour, so the fade covers empty screen
    // too.
    EXPECT_EQ(ScreenPixel(500, 500), Rgb(Color(0, 0, 255)));
    _manager->SetMasterAlpha(128);
    Frame();
    // Alpha 128 mixes white and blue about half and half: red near 128, blue staying at 255.
    const Color half = _manager->GetPixel(110, 110);
    EXPECT_NEAR(half.GetR(), 128, 2);
    EXPECT_NEAR(half.GetB(), 255, 1);
    _manager->SetMasterAlpha(255);
    Frame();
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(Color(255, 255, 255)));
}

TEST_F(ManagerTest, ACastThatBecomesCurrentWhileTheScreenIsFadedOutStaysCovered) {
    Frame();
    _manager->SetMasterAlpha(0);
    Frame();
    _otherCast = std::make_unique<Cast>(_manager.get(), _manager->GetFadeCanvas());
    new PaintedMember(_otherCast.get(), 100, 100, 50, 50, 5, Color(255, 255, 255));
    _manager->SetCast(_otherCast.get());
    _manager->FadeIn(1000, &_listener);
    Frame(0);
    // The cast switched in while alpha is 0 is still covered after a frame with no time gone, even
    // though a fade-in has started.
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(Color(0, 0, 0)));
}

// Notes the character and classification each key arrives with.
class KeyRecorder : public PaintedMember {
public:
    KeyRecorder(Cast* cast, int priority)
        : PaintedMember(cast, 100, 100, 50, 50, priority, Color(255, 0, 0)) {
        AllowInput(true);
        AllowKeystrokes(true);
        takesKeys = true;
    }
    // Records the key, then passes it to PaintedMember, whose keyDowns and keyUps counters the
    // test reads.
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override {
        characters.push_back(unicode);
        alphaNumerics.push_back(alphaNumeric);
        return PaintedMember::KeyDown(key, mod, unicode, alphaNumeric);
    }
    std::vector<unsigned short> characters;
    std::vector<bool> alphaNumerics;
};

TEST_F(ManagerTest, KeysReachTheFrontMostMemberThatTakesThemTranslatedAndClassified) {
    auto* back = new KeyRecorder(_cast, 5);
    // Priority 2 lies in front of 5, so only front receives the key-downs.
    auto* front = new KeyRecorder(_cast, 2);
    EXPECT_TRUE(_manager->KeyDown(SDLK_a, KMOD_NONE, 'a'));
    EXPECT_TRUE(_manager->KeyDown(SDLK_WORLD_73, KMOD_NONE, 233));
    EXPECT_TRUE(_manager->KeyDown(SDLK_1, KMOD_LSHIFT, '1'));
    // 233 arrives translated to 127, and neither it nor the shifted '1' counts as alphanumeric.
    EXPECT_EQ(front->characters, (std::vector<unsigned short>{'a', 127, '1'}));
    EXPECT_EQ(front->alphaNumerics, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(back->keyDowns, 0);
    // Key-ups go to every member that takes keys.
    EXPECT_TRUE(_manager->KeyUp(SDLK_a, KMOD_NONE, 'a'));
    EXPECT_EQ(front->keyUps, 1);
    EXPECT_EQ(back->keyUps, 1);
}

}  // namespace
