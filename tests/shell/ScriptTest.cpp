/*
 * Checks how Script turns ChangeState, SameState and SetState requests into DoState calls as
 * frames pass on the test clock, including the request lock and time spent in pause mode. It also
 * checks that AnimationManager hands keys to the script at once but mouse activity only with the
 * next frame. RecordingScript logs each hook into a vector. The fixture attaches it to a real
 * manager, runs one frame without moving the clock and clears what that frame ran, so each test
 * starts in state 0 with an empty record.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Script.h"
#include "TestClock.h"

namespace {

// Records the states it runs and what the frame loop hands it.
class RecordingScript : public Script {
public:
    void DoState(int state) override { ran.push_back(state); }
    // Reports the key as handled only for SDLK_a.
    bool KeyDown(SDLKey key, SDLMod, unsigned short unicode, bool alphaNumeric) override {
        // The unicode value is cut to one char, which is enough for the ASCII keys used here.
        keys.push_back(std::string("down ") + static_cast<char>(unicode) +
                       (alphaNumeric ? " alnum" : ""));
        return key == SDLK_a;
    }
    bool KeyUp(SDLKey, SDLMod, unsigned short unicode, bool) override {
        keys.push_back(std::string("up ") + static_cast<char>(unicode));
        return false;
    }
    void UserActivity(int x, int y, unsigned) override {
        activity.push_back(std::to_string(x) + "," + std::to_string(y));
    }

    std::vector<int> ran;
    std::vector<std::string> keys;
    std::vector<std::string> activity;
};

// A real animation manager over SDL's dummy screen, running the script once per frame on the
// test clock.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        _manager = std::make_unique<AnimationManager>(nullptr, screen, false);
        _manager->SetScript(&_script);
        Frame(0);
        _script.ran.clear();  // state 0 runs on the first frame
    }

    void TearDown() override {
        _manager.reset();
        SDL_Quit();
    }

    void Frame(Uint32 ms) {
        _clock.Advance(ms);
        _manager->DoIt();
    }

    TestClock _clock{5000};
    RecordingScript _script;
    std::unique_ptr<AnimationManager> _manager;
};

TEST_F(ScriptTest, ADelayedChangeAnswersTheNewStateAtOnceAndRunsItWhenTheDelayIsOver) {
    // A 1000 ms delay: 999 ms does not run the state, the next 1 ms does, and a further second
    // does not run it again.
    _script.ChangeState(5, 1000);
    EXPECT_EQ(_script.GetState(), 5);
    EXPECT_EQ(_script.GetNextState(), 5);
    Frame(999);
    EXPECT_TRUE(_script.ran.empty());
    Frame(1);
    EXPECT_EQ(_script.ran, std::vector<int>{5});
    EXPECT_EQ(_script.GetNextState(), -1);
    Frame(1000);
    EXPECT_EQ(_script.ran, std::vector<int>{5});  // once
}

TEST_F(ScriptTest, StateArgumentsAndDelaysOfTheChangeRequests) {
    struct Case {
        const char* what;
        void (*request)(Script&);
        int state;  // answered at once
        bool runs;  // within a second
    };
    // From state 0 a bare ChangeState or a state of -1 answers 1, SameState keeps 0 but still runs
    // it, and neither a zero delay nor SetState ever runs a state.
    const Case cases[] = {
        {"next state", [](Script& s) { s.ChangeState(); }, 1, true},
        {"-1 means the next state", [](Script& s) { s.ChangeState(-1, 10); }, 1, true},
        {"same state", [](Script& s) { s.SameState(20); }, 0, true},
        {"no delay records only", [](Script& s) { s.ChangeState(4, 0); }, 4, false},
        {"SetState sets the number only", [](Script& s) { s.SetState(9); }, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets to state 0 with a zero-delay change, which only records and never runs, so the
        // previous case leaves nothing pending.
        _script.SetState(0);
        _script.ChangeState(0, 0);
        _script.ran.clear();
        c.request(_script);
        EXPECT_EQ(_script.GetState(), c.state);
        Frame(1000);
        EXPECT_EQ(_script.ran.size(), c.runs ? 1u : 0u);
    }
}

TEST_F(ScriptTest, ALockedScriptDropsRequestsUntilAStateRuns) {
    _script.ChangeState(3, 100);
    _script.ChangeStateLock(true);
    // Dropped while the lock holds, so the answered state stays 3.
    _script.ChangeState(9, 10);
    EXPECT_EQ(_script.GetState(), 3);
    Frame(100);
    EXPECT_EQ(_script.ran, std::vector<int>{3});
    // The lock is gone once state 3 has run, so this request is kept.
    _script.ChangeState(9, 10);
    Frame(10);
    EXPECT_EQ(_script.ran, (std::vector<int>{3, 9}));
}

TEST_F(ScriptTest, TimeSpentInPauseModeDoesNotCountTowardAPendingChange) {
    _script.ChangeState(5, 1000);
    Frame(100);
    _manager->PauseMode(true, false);
    Frame(300);
    _manager->PauseMode(false, false);
    // 100 ms before the pause and 899 after make 999 counted ms; the 300 paused ms do not count,
    // so 1 ms more reaches the 1000.
    Frame(899);  // 1299 ms after the request
    EXPECT_TRUE(_script.ran.empty());
    Frame(1);
    EXPECT_EQ(_script.ran, std::vector<int>{5});
}

// The pause's whole length moves a change asked for during the pause past the present; it must
// wait, not run at once as a wrapped-round elapsed time would make it.
TEST_F(ScriptTest, AChangeRequestedDuringAPauseStillWaitsForItsDelay) {
    _manager->PauseMode(true, false);
    // The request is made 200 ms into a pause and the pause ends 20 ms later; 20 ms after that,
    // well short of the 50 ms delay, nothing may have run.
    Frame(200);
    _script.ChangeState(6, 50);
    Frame(20);
    _manager->PauseMode(false, false);
    Frame(20);
    EXPECT_TRUE(_script.ran.empty());
    Frame(1000);
    EXPECT_EQ(_script.ran, std::vector<int>{6});
}

TEST_F(ScriptTest, TheFrameLoopHandsKeysAndMouseActivityToTheScript) {
    _manager->KeyDown(SDLK_a, KMOD_NONE, 'a');
    _manager->KeyUp(SDLK_a, KMOD_NONE, 'a');
    // Shift with '1' gives '!', which is not alphanumeric, so its entry has no " alnum".
    _manager->SetMasterInput(false);  // the script hears keys even without master input
    _manager->KeyDown(SDLK_1, KMOD_LSHIFT, '!');
    EXPECT_EQ(_script.keys, (std::vector<std::string>{"down a alnum", "up a", "down !"}));

    _manager->SetMasterInput(true);
    _manager->MouseMove(40, 50);
    _manager->MouseDown(41, 51, 1);
    // Move and press are both delivered by the next frame, in the order they happened.
    EXPECT_TRUE(_script.activity.empty());  // delivered with the next frame
    Frame(20);
    EXPECT_EQ(_script.activity, (std::vector<std::string>{"40,50", "41,51"}));
}

}  // namespace
