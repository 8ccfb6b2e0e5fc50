/*
 * Runs animation scripts through the real frame loop and checks what their keys do: moves, fades,
 * scaling, sounds, loops, cue points, state jumps, removal, deletion, tracing and the reporting of
 * bad scripts. Each test writes a script to cfg/anim.cfg and starts a RecordingSprite on it in the
 * stage cast. It then advances the test clock one frame at a time. Finally it reads the states the
 * sprite ran, the cue points and ends the ScriptListener heard, the sprite's getters and screen
 * pixels. The fixture brings up video, audio and the image registry before each test and releases
 * them in reverse order after it.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Audio.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMemberImage.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "Image.h"
#include "ImageResources.h"
#include "SpriteFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "TestWav.h"

using SpritePictures::FrameColor;
using TestFolders::Contains;

namespace {

// A scripted sprite that records the states it runs.
class RecordingSprite : public CastMemberImage {
public:
    using CastMemberImage::CastMemberImage;
    // Records first and then lets the base class run the state, so each entry is kept even when
    // running it moves or removes the sprite.
    void DoState(int state) override {
        states.push_back(state);
        CastMemberImage::DoState(state);
    }
    // States in order of entry; a looped state appears once per run.
    std::vector<int> states;
};

// Hears cue points and the end of a script.
class ScriptListener : public CueListener {
public:
    // Every end report is kept with its member, code and value; the walker test expects exactly
    // one, with code 13 and the script's Number as value.
    void Cue(CastMember* member, int code, int value) override {
        ends.push_back({member, code, value});
    }
    // Cue points must arrive with code 13; only their values are kept, in arrival order.
    void CuePoint(CastMember*, int code, int value) override {
        EXPECT_EQ(code, 13);
        points.push_back(value);
    }
    struct End {
        CastMember* member;
        int code;
        int value;
    };
    std::vector<End> ends;
    std::vector<int> points;
};

// The real frame loop: an 800x600x32 screen, an animation manager over it (its default cast is
// the stage), the mixer open with ten channels, the image registry of the sprite fixture and
// the test clock for game time.
class ScriptTest : public ::testing::Test {
protected:
    // Order matters here: the default pixel format is set from the screen before any canvas is
    // made, and the cast gets its backdrop before the first frame. The work folder is entered
    // before files are written with relative paths that the registry and scripts then read.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Spins until SDL_GetTicks returns non-zero, so later steps never see a tick count of
        // zero.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        Canvas::SetDefaultPixelFormat(screen->format);
        _manager = std::make_unique<AnimationManager>(nullptr, screen, false);
        _cast = _manager->GetCast();
        // A black backdrop, so that areas a sprite leaves are painted afresh.
        auto* backdrop = new Canvas(800, 600, screen->format);
        backdrop->Clear(Color(0, 0, 0));
        _background = std::make_unique<Image>(backdrop, Rectangle(0, 0, 800, 600));
        _cast->SetBackground(_background.get());
        // The ten channels are allocated after the mixer opens; TearDown frees them with
        // Allocate(0) before closing it.
        ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16MSB, 2));
        ASSERT_TRUE(Channel::Allocate(10));
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        mkdir("cfg", 0755);
        mkdir("gfx", 0755);
        // One row of four 10 x 10 cells, registered below as strip4 with four frames in one row.
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/strip4.bmp", 4, 10, 10));
        ASSERT_TRUE(TestWav::WriteTone("blip.wav", 20));
        ASSERT_TRUE(TestWav::WriteTone("hum.wav", 300, 220));
        ASSERT_TRUE(
            TestFolders::WriteFile("cfg/images.cfg", "[images]\nstrip4=gfx/strip4.bmp,4,1\n"));
        // Built only after its config file exists; it reads the [images] section of that file.
        _cache = std::make_unique<ImageResources>("cfg/images.cfg", "images");
        // Runs a first frame at 10020 ms of game time, before each test body starts.
        Frame();
    }

    // Releases in reverse order of dependency: sounds are halted first, and the manager and its
    // cast go before the backdrop image they draw. Channels are freed before the mixer closes, and
    // SDL is shut down last.
    void TearDown() override {
        Mix_HaltChannel(-1);
        _manager.reset();
        _background.reset();
        _cache.reset();
        Channel::Allocate(0);
        Audio::Close();
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
    }

    // Moves game time on by ms, then runs one frame; the default of 20 ms gives 50 frames a
    // second.
    void Frame(Uint32 ms = 20) {
        _clock.Advance(ms);
        _manager->DoIt();
    }
    void Frames(int count, Uint32 ms = 20) {
        for (int i = 0; i < count; ++i) {
            Frame(ms);
        }
    }

    // Runs frames until the sprite has run count states; the number of frames it took.
    int FramesUntil(RecordingSprite* sprite, size_t count, int most) {
        int frames = 0;
        // Bounded by most, so a script that never reaches the state fails an expectation instead
        // of hanging the test.
        while (sprite->states.size() < count && frames < most) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // Writes the script and starts a sprite on it in the stage cast.
    RecordingSprite* Start(const std::string& script, int n = 0) {
        EXPECT_TRUE(TestFolders::WriteFile("cfg/anim.cfg", script));
        // Every sprite reports to the fixture's _listener. The test keeps the sprite and must
        // delete it or pass it to SafeDelete.
        auto* sprite = new RecordingSprite("cfg/anim.cfg", nullptr, &_listener, nullptr);
        sprite->SetCast(_cast);
        // n selects the numbered Init section; the numbered-init test starts with n 2 to use
        // Init2.
        sprite->StartAnimation(n, false);
        return sprite;
    }

    // The screen is locked only while the pixel is read.
    Color Pixel(int x, int y) {
        _manager->Lock();
        Color color = _manager->GetPixel(x, y);
        _manager->Unlock();
        return color;
    }

    // Compares red, green and blue, each within tolerance, which absorbs rounding from blending;
    // alpha is ignored.
    static bool Near(const Color& a, const Color& b, int tolerance = 3) {
        return std::abs(a.GetR() - b.GetR()) <= tolerance &&
               std::abs(a.GetG() - b.GetG()) <= tolerance &&
               std::abs(a.GetB() - b.GetB()) <= tolerance;
    }

    // Game time starts at 10000 ms; each Frame adds its ms to it.
    TestClock _clock{10000};
    std::unique_ptr<AnimationManager> _manager;
    Cast* _cast = nullptr;
    std::unique_ptr<ImageResources> _cache;
    std::unique_ptr<Image> _background;
    ScriptListener _listener;
};

// Init places Walker at 100,100. State0's 500 ms move cues State1, the fade cues State2, and the
// hum's end cues State3. State3 loops State4 three times, and State5 finishes the script with
// RemoveOnDone set.
const char* const kWalkerScript =
    "[sounds]\n"
    "hum=hum.wav\n"
    "[Init]\n"
    "Name=Walker\n"
    "Number=7\n"
    "Image=strip4\n"
    "Move=100,100\n"
    "RemoveOnDone=1\n"
    "[State0]\n"
    "MoveTo=200,100\n"
    "MoveToTime=500\n"
    "MoveToCue=1\n"
    "CuePoint=1\n"
    "[State1]\n"
    "FadeTo=128\n"
    "FadeToTime=200\n"
    "FadeToCue=1\n"
    "[State2]\n"
    "Scale=2\n"
    "SoundPlay=hum\n"
    "SoundCue=1\n"
    "[State3]\n"
    "LoopState=4,10\n"
    "LoopCounter=3\n"
    "LoopTime=100\n"
    "CuePoint=2\n"
    "[State4]\n"
    "MoveRel=10,0\n"
    "[State5]\n"
    "CuePoint=3\n"
    "Done=1\n";

TEST_F(ScriptTest, AScriptMovesFadesScalesPlaysRepeatsCuesAndRemovesItsSprite) {
    RecordingSprite* sprite = Start(kWalkerScript);
    Frame();
    EXPECT_EQ(sprite->states, (std::vector<int>{0}));
    EXPECT_EQ(_listener.points, (std::vector<int>{1}));
    // The cell is 10 x 10, so 105,105 lies inside frame 0 drawn at 100,100.
    EXPECT_TRUE(Near(Pixel(105, 105), FrameColor(0))) << "drawn where Init placed it";

    // The move takes 500 ms (25 frames); its end enters State1.
    Frames(23);
    // The starting frame plus 23 more make 480 ms, still short of the 500 ms move.
    EXPECT_EQ(sprite->states.size(), 1u) << "still moving";
    // The move completes within the next few frames; allowing up to four absorbs where the 500 ms
    // falls between frames.
    EXPECT_LE(FramesUntil(sprite, 2, 5), 4);
    ASSERT_EQ(sprite->states, (std::vector<int>{0, 1}));
    EXPECT_EQ(sprite->GetX(), 200);
    EXPECT_TRUE(Near(Pixel(205, 105), FrameColor(0)));
    // Black, because the backdrop repaints the area the sprite left.
    EXPECT_TRUE(Near(Pixel(105, 105), Color(0, 0, 0))) << "the old place is repainted";

    // The fade to 128 takes 200 ms; its end enters State2, which doubles the size about the
    // centre and plays the sound, whose end enters State3.
    EXPECT_GE(FramesUntil(sprite, 3, 15), 10);
    ASSERT_EQ(sprite->states, (std::vector<int>{0, 1, 2}));
    EXPECT_GT(Mix_Playing(-1), 0) << "the sound plays";
    EXPECT_EQ(sprite->GetAlpha(), 128);
    Frame(1);
    // The expected colour is frame 0's colour multiplied by grey 128, the blend of alpha 128 over
    // the black backdrop.
    const Color faded = FrameColor(0) * Color(128, 128, 128);
    EXPECT_TRUE(Near(Pixel(203, 105), faded, 4));
    // At x 200 the 10 x 10 sprite is centred on 205,105. Doubled about that centre it spans 195 to
    // 215 and 95 to 115, so 197,97 is covered only because it grew.
    EXPECT_TRUE(Near(Pixel(197, 97), faded, 4)) << "scaled about its centre, still faded";
    // The sound ends in real time, so each frame also waits 1 ms of wall time; 3000 tries bound
    // the wait.
    for (int i = 0; i < 3000 && sprite->states.size() < 4; ++i) {
        SDL_Delay(1);
        Frame(1);
    }
    ASSERT_EQ(sprite->states, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(_listener.points, (std::vector<int>{1, 2}));

    // State4 runs three times, 10 ms after the key and then 100 ms apart; State5 ends it.
    Frames(28, 10);
    // At 280 ms the runs at 10, 110 and 210 ms have happened, but State5 has not.
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1, 2, 3, 4, 4, 4}));
    Frames(5, 10);
    // 50 ms later State5 has run, and the recorded list then ends with 999.
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 5, 999}));
    EXPECT_EQ(_listener.points, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(_listener.ends.size(), 1u);
    EXPECT_EQ(_listener.ends[0].member, sprite);
    EXPECT_EQ(_listener.ends[0].code, 13);
    // 7 is the script's Number.
    EXPECT_EQ(_listener.ends[0].value, 7);
    // 200 plus three MoveRel steps of 10 gives 230.
    EXPECT_EQ(sprite->GetX(), 230);
    EXPECT_FALSE(_cast->Contains(sprite));
    Frames(2);
    EXPECT_TRUE(Near(Pixel(235, 105), Color(0, 0, 0))) << "gone from the screen";
    // RemoveOnDone took the sprite out of the cast without deleting it, so the test frees it.
    delete sprite;
}

TEST_F(ScriptTest, ARestartedScriptBringsItsSpriteBackToTheCastItRanIn) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\nRemoveOnDone=1\n"
        "[State0]\nDone=1\n");
    Frames(3);
    ASSERT_FALSE(_cast->Contains(sprite));
    // The sprite remembers the cast it ran in, even after leaving it.
    EXPECT_EQ(sprite->GetHomeCast(), _cast);
    Cast other(_manager.get(), _manager->GetFadeCanvas());
    // Another cast is shown, so a restart can tell the home cast from the one shown now.
    _manager->SetCast(&other);
    Frame();
    sprite->StartAnimation(0, false);
    EXPECT_TRUE(_cast->Contains(sprite)) << "home, not the cast shown now";
    EXPECT_FALSE(other.Contains(sprite));

    ASSERT_TRUE(TestFolders::WriteFile("cfg/next.cfg", "[State0]\nMoveRel=5,0\n"));
    // A second script taken over with ContinueAnimation; the sprite keeps its place at 10,10 and
    // runs the new State0.
    ConfigFile again("cfg/next.cfg", false, true);
    sprite->ContinueAnimation(&again, &_listener);
    _manager->SetCast(_cast);
    Frames(3);
    // 10 plus MoveRel 5 gives 15.
    EXPECT_EQ(sprite->GetX(), 15) << "continued from state 0 keeping its place";
    _cast->SafeDelete(sprite);
    Frame();
}

TEST_F(ScriptTest, DeleteOnDoneDeletesTheSpriteWhenItLeavesTheCast) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\nDeleteOnDone=1\n"
        "[State0]\nDone=1\n");
    bool removed = false;
    struct Watch : RemoveListener {
        bool* flag;
        // Stores the deleting argument, so the flag stays false if the sprite is only removed.
        void Remove(CastMember*, bool deleting) override { *flag = deleting; }
    } watch;
    watch.flag = &removed;
    sprite->SetRemoveListener(&watch);
    Frames(3);
    EXPECT_TRUE(removed);
    // Deleted, not just removed, so the cast is empty and the test must not delete the sprite
    // itself.
    EXPECT_EQ(_cast->Size(), 0);
}

TEST_F(ScriptTest, LaterKeyGroupsOverrideTheNextStateAndDelaysAreGameTime) {
    struct Case {
        const char* what;
        const char* state0;
        int framesOf10ms;
        std::vector<int> states;
    };
    // Each case runs one 1 ms frame, then framesOf10ms frames of 10 ms. Four frames reach 41 ms,
    // short of ChangeState's 50 ms; six reach 61 ms, past it. ChangeNextState=0 has entered State1
    // by 21 ms.
    const Case cases[] = {
        {"ChangeState after ChangeNextState wins",
         "ChangeNextState=100\nChangeState=7,50\n",
         4,
         {0}},
        {"... and enters its state after 50 ms",
         "ChangeNextState=100\nChangeState=7,50\n",
         6,
         {0, 7}},
        {"ChangeState with no delay only records", "ChangeState=5,0\n", 10, {0}},
        {"ChangeNextState=0 still advances after 1 ms", "ChangeNextState=0\n", 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSprite* sprite =
            Start(std::string("[Init]\nImage=strip4\nMove=10,10\n[State0]\n") + c.state0 +
                  "[State1]\nMove=20,20\n[State7]\nMove=30,30\n");
        // State0 runs in this first frame, 1 ms after the start.
        Frame(1);
        Frames(c.framesOf10ms, 10);
        EXPECT_EQ(sprite->states, c.states);
        // Each case frees its sprite so that the next one starts alone in the cast.
        _cast->SafeDelete(sprite);
        Frame();
    }
}

TEST_F(ScriptTest, ANumberedInitSectionFallsBackToInitAndStateKeysDoNot) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\nAlpha=200\nFrame=2\n"
        "[Init2]\nMove=50,60\n"
        "[State0]\nMoveRel=5,5\n",
        2);
    // Init2's Move overrides Init's, while Alpha and Frame still come from Init.
    EXPECT_EQ(sprite->GetX(), 50);
    EXPECT_EQ(sprite->GetAlpha(), 200) << "taken from Init";
    EXPECT_EQ(sprite->GetFrame(), 2);
    Frames(2);
    // 50 plus MoveRel 5 gives 55.
    EXPECT_EQ(sprite->GetX(), 55);
    EXPECT_EQ(sprite->GetFrame(), 2) << "a key absent from the state changes nothing";
    EXPECT_EQ(sprite->GetAlpha(), 200);
}

TEST_F(ScriptTest, TracesNameEachValueReadButNotTheNotGivenMarker) {
    Start(
        "[Init]\nTrace=1\nName=Tracer\nImage=strip4\nMove=10,10\n"
        "[State0]\nPriority=-999\nMoveRel=1,1\n");
    Frames(2);
    const std::string log = TestFolders::LogText();
    EXPECT_TRUE(Contains(log,
                         "ANIMATION TRACE: Name:Tracer, Number:      0, Section:    Init, "
                         "Setting:           Move, Value:10, 10"));
    EXPECT_TRUE(Contains(log, "Setting:        MoveRel, Value:1, 1"));
    // No trace line may show the value -999 given to Priority.
    EXPECT_FALSE(Contains(log, "Value:-999"));
}

TEST_F(ScriptTest, AMalformedScriptIsReportedAndTheSpriteStaysVisibleWhileFramesGoOn) {
    struct Case {
        const char* what;
        const char* script;
        const char* logged;
    };
    // Every case must leave the sprite visible in the cast after five frames, with the error
    // written to the log.
    const Case cases[] = {
        {"missing state", "[Init]\nImage=strip4\nMove=100,100\nFirstState=3\n",
         "State3 is missing"},
        {"unknown key", "[Init]\nImage=strip4\nMove=100,100\n[State0]\nMoveTwo=5,5\n",
         "unknown key MoveTwo"},
        {"bad number", "[Init]\nImage=strip4\nMove=100,100\n[State0]\nMoveTo=abc,5\n",
         "Value:abc,5 is not a number"},
        {"jump to itself", "[Init]\nImage=strip4\nMove=100,100\n[State0]\nChangeState=0,0\n",
         "State0 jumps to itself with no delay"},
        {"loop to itself", "[Init]\nImage=strip4\nMove=100,100\n[State0]\nLoopState=0,0\n",
         "State0 loops to itself with no delay"},
        {"no picture", "[Init]\nMove=100,100\n[State0]\nMoveRel=1,1\n",
         "(_animImageName.size() > 0) || (_animText.size() > 0)"},
        {"cycle without time",
         "[Init]\nImage=strip4\nMove=100,100\n[State0]\nCycle=1\nCycleTime=0\n", "cannot run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSprite* sprite = Start(c.script);
        Frames(5);
        EXPECT_TRUE(Contains(TestFolders::LogText(), c.logged));
        EXPECT_TRUE(sprite->IsVisible());
        EXPECT_TRUE(_cast->Contains(sprite));
        // The no-picture case has no image, so its pixel is not checked.
        if (sprite->GetImage()) {
            EXPECT_TRUE(Near(Pixel(105, 105), FrameColor(0)));
        }
        _cast->SafeDelete(sprite);
        Frame();
    }
}

// A move from one end of int to the other overflowed while its distance was measured.
TEST_F(ScriptTest, PositionsBeyondTheScreenAreHeldAtItsCoordinates) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=2147483647,-2147483648\n[State0]\n"
        "MoveTo=-1000748364700,100000\nMoveToTime=100\nMoveToCue=1\n[State1]\nDone=1\n");
    Frame();
    // Move is held to plus or minus 32767 on each axis: 2147483647 becomes 32767 and -2147483648
    // becomes -32767.
    EXPECT_EQ(sprite->GetX(), 32767);
    EXPECT_EQ(sprite->GetY(), -32767);
    Frames(10);
    // The 100 ms move ends within ten 20 ms frames at the held target, -32767,32767.
    EXPECT_EQ(sprite->GetX(), -32767);
    EXPECT_EQ(sprite->GetY(), 32767);
    // The move's cue entered State1, whose Done leaves 999 last in the list.
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1, 999}));
    _cast->SafeDelete(sprite);
    Frame();
}

TEST_F(ScriptTest, BreakKeysWriteALogLineWhenNoDebuggerIsAttached) {
    RecordingSprite* sprite = Start(
        "[Init]\nName=Stopper\nImage=strip4\nMove=10,10\nBreak=1\n"
        "[State0]\nBreak=1\nChangeNextState=1\n[State1]\nMoveRel=1,0\n");
    // With no debugger attached, the Break keys in Init and State0 only log, and the script goes
    // on to State1.
    Frames(3);
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1}));
    const std::string log = TestFolders::LogText();
    EXPECT_TRUE(Contains(log, "BREAK: Animation script break: cfg/anim.cfg, Init"));
    EXPECT_TRUE(Contains(log, "BREAK: Animation script break: cfg/anim.cfg, State0"));
}

TEST_F(ScriptTest, AFadeToTheAlphaShownEndsAtOnceAndAdvances) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\n"
        "[State0]\nFadeTo=255\nFadeToTime=1000\nFadeToCue=1\n[State1]\nMoveRel=1,0\n");
    // Already at 255, so the 1000 ms fade ends at once and its cue enters State1 within three
    // frames.
    Frames(3);
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1}));
    EXPECT_EQ(sprite->GetAlpha(), 255);
}

TEST_F(ScriptTest, ACuedFadeOfAHiddenSpriteTakesItsTargetAndAdvances) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\nShow=0\n"
        "[State0]\nFadeTo=100\nFadeToCue=1\n[State1]\nMoveRel=1,0\n");
    EXPECT_FALSE(sprite->IsVisible()) << "Show=0 hides it before it is placed";
    Frames(3);
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1}));
    EXPECT_EQ(sprite->GetAlpha(), 100);
    // Hidden, so 15,15 keeps the backdrop's black.
    EXPECT_TRUE(Near(Pixel(15, 15), Color(0, 0, 0))) << "never drawn";
}

TEST_F(ScriptTest, ScaleKeysScaleBothAxesOrOneKeepingTheOther) {
    struct Case {
        const char* keys;
        float x, y;
    };
    // Init scales both axes to 1.5; ScaleX or ScaleY then changes only its own axis.
    const Case cases[] = {
        {"Scale=2\n", 2.0f, 2.0f},
        {"ScaleX=2\n", 2.0f, 1.5f},
        {"ScaleY=3\n", 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RecordingSprite* sprite = Start(
            std::string("[Init]\nImage=strip4\nMove=100,100\nScale=1.5\n[State0]\n") + c.keys);
        Frames(2);
        EXPECT_FLOAT_EQ(sprite->GetScaleX(), c.x);
        EXPECT_FLOAT_EQ(sprite->GetScaleY(), c.y);
        _cast->SafeDelete(sprite);
        Frame();
    }
}

TEST_F(ScriptTest, ASoundThatCannotPlayStillAdvancesACuedScript) {
    RecordingSprite* sprite = Start(
        "[Init]\nImage=strip4\nMove=10,10\n"
        "[State0]\nSoundPlay=nosuchsound\nSoundCue=1\n"
        "[State1]\nMoveRel=1,0\n");
    // The sound name is not listed in any [sounds] section, yet the cue still enters State1.
    Frames(3);
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1}));
}

TEST_F(ScriptTest, ASoundCueStateWinsOverAPlainSoundCueAndIsEnteredWhenTheSoundEnds) {
    RecordingSprite* sprite = Start(
        "[sounds]\nblip=blip.wav\n"
        "[Init]\nImage=strip4\nMove=10,10\n"
        "[State0]\nSoundPlay=blip\nSoundCueState=4\n"
        "[State4]\nMoveRel=1,0\n");
    // Waits in real time for blip.wav to end; SoundCueState makes the entered state 4, not the
    // next one.
    for (int i = 0; i < 3000 && sprite->states.size() < 2; ++i) {
        SDL_Delay(1);
        Frame(1);
    }
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 4}));
}

}  // namespace
