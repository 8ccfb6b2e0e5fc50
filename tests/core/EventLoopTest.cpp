/*
 * Runs a RecordingApplication through Application::Execute over queued SDL events and checks, from
 * the recorder's calls list, which handlers fire and in what order. The EventLoop fixture fixes
 * the clock and makes the application. Its TearDown destroys the application before SDL_Quit, and
 * LoopCalls strips the Init and Exit entries. Events are pushed before Run or from DoIt and key
 * hooks. The tests cover how motion collapses, how quit requests end a batch, how idle time is
 * counted, how each event type is dispatched, and how an installed input-method handler is
 * consulted. A last test checks the defaults of the Event constructors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Event.h"
#include "RecordingApplication.h"
#include "TestClock.h"

using Calls = std::vector<std::string>;

namespace {

// One application object over the dummy video driver, run through the real loop.
class EventLoop : public ::testing::Test {
protected:
    void TearDown() override {
        // The application goes first, then SDL, so the next test starts with none registered.
        _app.reset();
        SDL_Quit();
    }
    int Run() { return Application::Execute(0, nullptr); }
    // The calls made between OnInit and OnExit.
    Calls LoopCalls() const {
        Calls calls = _app->calls;
        EXPECT_EQ("Init", calls.front());
        EXPECT_EQ("Exit", calls.back());
        return Calls(calls.begin() + 1, calls.end() - 1);
    }

    TestClock _clock;
    std::unique_ptr<RecordingApplication> _app = std::make_unique<RecordingApplication>();
};

TEST_F(EventLoop, MotionCollapsesIntoItsLastEventDeliveredAfterTheOthers) {
    // Ten motions with a key pushed after the fifth. The key is delivered first, and only the last
    // motion reaches the handler, after the other events, as "x y xrel yrel left right middle".
    for (int i = 1; i <= 10; ++i) {
        SdlEvents::Push(SdlEvents::Motion(i, 2 * i, 1, -1));
        if (i == 5) {
            SdlEvents::Push(SdlEvents::Key(SDL_KEYDOWN, SDLK_a, 'a'));
        }
    }
    EXPECT_EQ(0, Run());
    EXPECT_EQ((Calls{"KeyDown 97 0 97", "MouseMove 10 20 1 -1 0 0 0", "DoIt"}), LoopCalls());
}

TEST_F(EventLoop, MotionOfEachPassIsDeliveredInThatPass) {
    _app->quitAfterPasses = 2;
    // Motion pushed during pass 1 is delivered in pass 2 before its DoIt and is not merged into
    // the first pass's motion.
    _app->onDoIt = [](int pass) {
        if (pass == 1) {
            SdlEvents::Push(SdlEvents::Motion(7, 8, 0, 0));
        }
    };
    SdlEvents::Push(SdlEvents::Motion(3, 4, 0, 0));
    Run();
    EXPECT_EQ((Calls{"MouseMove 3 4 0 0 0 0 0", "DoIt", "MouseMove 7 8 0 0 0 0 0", "DoIt"}),
              LoopCalls());
}

// How a quit request ends a batch of events.
struct QuitCase {
    const char* name;
    bool quitEventAfterFirstKey;
    int codeFromFirstKey;  // a Quit call made by the handler of the first key; 0 = none
    Calls expectedCalls;
    int expectedCode;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitDuringPolling : public EventLoop, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringPolling, EndsTheLoopWithoutAnotherFrame) {
    const QuitCase& c = GetParam();
    _app->quitAfterPasses = 0;
    if (c.codeFromFirstKey != 0) {
        // c refers to the test's parameter, which outlives Run.
        _app->onKeyDown = [&c](SDLKey key) {
            if (key == SDLK_a) {
                Application::Quit(c.codeFromFirstKey);
            }
        };
    }
    SdlEvents::Push(SdlEvents::Key(SDL_KEYDOWN, SDLK_a, 'a'));
    if (c.quitEventAfterFirstKey) {
        SdlEvents::Push(SdlEvents::OfType(SDL_QUIT));
    }
    SdlEvents::Push(SdlEvents::Motion(1, 1, 0, 0));
    SdlEvents::Push(SdlEvents::Key(SDL_KEYDOWN, SDLK_b, 'b'));
    EXPECT_EQ(c.expectedCode, Run());
    EXPECT_EQ(c.expectedCalls, LoopCalls());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuitDuringPolling,
    ::testing::Values(
        // Polling stops at the quit event: the events behind it are not delivered.
        QuitCase{"QuitEventStopsPollingAtOnce", true, 0, {"KeyDown 97 0 97"}, 0},
        // A handler's request lets the batch finish, but no pending motion and no frame.
        QuitCase{
            "HandlerQuitFinishesTheBatch", false, 5, {"KeyDown 97 0 97", "KeyDown 98 0 98"}, 5},
        // The quit event keeps the code of the last Quit.
        QuitCase{"QuitEventKeepsTheLastCode", true, 3, {"KeyDown 97 0 97"}, 3}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

TEST_F(EventLoop, QuitRequestedByDoItEndsAfterThatFrame) {
    // With quitCode 7 after two passes, both frames run and Run returns 7.
    _app->quitAfterPasses = 2;
    _app->quitCode = 7;
    EXPECT_EQ(7, Run());
    EXPECT_EQ(2, _app->passes);
}

TEST_F(EventLoop, QuitFromAnotherThreadEndsTheLoop) {
    _app->quitAfterPasses = 0;
    std::thread quitter;
    // Quit is called from a second thread during the loop and ends it with that code; the thread
    // is joined only after Run returns.
    _app->onDoIt = [&quitter](int pass) {
        if (pass == 1) {
            quitter = std::thread([] { Application::Quit(9); });
        }
    };
    EXPECT_EQ(9, Run());
    quitter.join();
}

TEST_F(EventLoop, IdleTimeStartsAtZeroGrowsAndIsResetByAnyEvent) {
    _app->quitAfterPasses = 7;
    // Each DoIt advances the clock 10 ticks. A pass that delivers an event calls no Idle, and the
    // next idle pass reports 0, then 10 and 20. The KeyUp pushed in pass 4 arrives in pass 5 and
    // starts again from 0.
    _app->onDoIt = [this](int pass) {
        _clock.Advance(10);
        if (pass == 4) {
            SdlEvents::Push(SdlEvents::Key(SDL_KEYUP, SDLK_b));
        }
    };
    SdlEvents::Push(SdlEvents::Key(SDL_KEYDOWN, SDLK_a));
    Run();
    Calls withoutFrames;
    for (const std::string& call : LoopCalls()) {
        if (call != "DoIt") {
            withoutFrames.push_back(call);
        }
    }
    EXPECT_EQ((Calls{"KeyDown 97 0 0", "Idle 0", "Idle 10", "Idle 20", "KeyUp 98 0 0", "Idle 0",
                     "Idle 10"}),
              withoutFrames);
    EXPECT_EQ(7, _app->passes);
}

// One SDL event and the handler calls it must produce.
struct DispatchCase {
    const char* name;
    SDL_Event event;
    Calls expectedCalls;
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
    *out << c.name;
}

// Fills the fields of the given joystick type; both button types share the default branch.
SDL_Event Joystick(Uint8 type) {
    SDL_Event event = SdlEvents::OfType(type);
    switch (type) {
        case SDL_JOYAXISMOTION:
            event.jaxis.which = 1;
            event.jaxis.axis = 2;
            event.jaxis.value = -300;
            break;
        case SDL_JOYBALLMOTION:
            event.jball.which = 1;
            event.jball.ball = 3;
            event.jball.xrel = -4;
            event.jball.yrel = 5;
            break;
        case SDL_JOYHATMOTION:
            event.jhat.which = 2;
            event.jhat.hat = 1;
            // SDL_HAT_RIGHTUP is RIGHT | UP, which is 3, as the expected "JoyHat 2 1 3" shows.
            event.jhat.value = SDL_HAT_RIGHTUP;
            break;
        default:
            event.jbutton.which = 1;
            event.jbutton.button = 6;
            break;
    }
    return event;
}

// The queue copies the window-manager message of such an event, so it must point to one; the
// buffer is larger than the message of any window system (its header would pull in X11).
SDL_Event WindowManager() {
    // Static, so the pointer stays valid after this function returns and while the queue holds the
    // event.
    alignas(16) static unsigned char message[1024] = {};
    SDL_Event event = SdlEvents::OfType(SDL_SYSWMEVENT);
    event.syswm.msg = reinterpret_cast<SDL_SysWMmsg*>(message);
    return event;
}

SDL_Event Resize(int w, int h) {
    SDL_Event event = SdlEvents::OfType(SDL_VIDEORESIZE);
    event.resize.w = w;
    event.resize.h = h;
    return event;
}

SDL_Event User(Uint8 type, int code) {
    SDL_Event event = SdlEvents::OfType(type);
    event.user.code = code;
    // Addresses of the recorder's static members, which the recorder reports as data1 and data2.
    event.user.data1 = &RecordingApplication::userData1;
    event.user.data2 = &RecordingApplication::userData2;
    return event;
}

class Dispatch : public EventLoop, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, CallsTheMatchingHandlers) {
    SdlEvents::Push(GetParam().event);
    Run();
    Calls expected = GetParam().expectedCalls;
    // Every case also gets the pass's frame after the event.
    expected.push_back("DoIt");
    EXPECT_EQ(expected, LoopCalls());
}

using SdlEvents::Active;
using SdlEvents::Button;

// Buttons 1 to 3 are left, middle and right, while 4 and 5, the wheel, call nothing. Gaining focus
// calls MouseFocus before InputFocus, and a restore calls ResetScreenMode before Restore. "User
// 26" is SDL_USEREVENT (24) plus 2, and the reserved type 14 also reaches the user handler.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dispatch,
    ::testing::Values(
        DispatchCase{
            "KeyUp", SdlEvents::Key(SDL_KEYUP, SDLK_RETURN, 13, KMOD_LSHIFT), {"KeyUp 13 1 13"}},
        DispatchCase{"MotionLeftAndRightHeld",
                     SdlEvents::Motion(3, 4, -1, 2, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
                     {"MouseMove 3 4 -1 2 1 1 0"}},
        DispatchCase{"MotionMiddleHeld",
                     SdlEvents::Motion(3, 4, 0, 0, SDL_BUTTON_MMASK),
                     {"MouseMove 3 4 0 0 0 0 1"}},
        DispatchCase{"LeftDown", Button(SDL_MOUSEBUTTONDOWN, 1, 10, 20), {"LButtonDown 10 20"}},
        DispatchCase{"LeftUp", Button(SDL_MOUSEBUTTONUP, 1, 10, 20), {"LButtonUp 10 20"}},
        DispatchCase{"MiddleDown", Button(SDL_MOUSEBUTTONDOWN, 2, 1, 2), {"MButtonDown 1 2"}},
        DispatchCase{"MiddleUp", Button(SDL_MOUSEBUTTONUP, 2, 1, 2), {"MButtonUp 1 2"}},
        DispatchCase{"RightDown", Button(SDL_MOUSEBUTTONDOWN, 3, 5, 6), {"RButtonDown 5 6"}},
        DispatchCase{"RightUp", Button(SDL_MOUSEBUTTONUP, 3, 5, 6), {"RButtonUp 5 6"}},
        DispatchCase{"WheelUpDownIgnored", Button(SDL_MOUSEBUTTONDOWN, 4, 5, 6), {}},
        DispatchCase{"WheelUpUpIgnored", Button(SDL_MOUSEBUTTONUP, 4, 5, 6), {}},
        DispatchCase{"WheelDownDownIgnored", Button(SDL_MOUSEBUTTONDOWN, 5, 5, 6), {}},
        DispatchCase{"WheelDownUpIgnored", Button(SDL_MOUSEBUTTONUP, 5, 5, 6), {}},
        DispatchCase{"BothFocusBitsGainedMouseFirst",
                     Active(SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS, 1),
                     {"MouseFocus", "InputFocus"}},
        DispatchCase{"AllBitsLost",
                     Active(SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0),
                     {"MouseBlur", "InputBlur", "Minimize"}},
        DispatchCase{"InputFocusLost", Active(SDL_APPINPUTFOCUS, 0), {"InputBlur"}},
        DispatchCase{"RestoredResetsTheScreenModeFirst",
                     Active(SDL_APPACTIVE, 1),
                     {"ResetScreenMode", "Restore"}},
        DispatchCase{"JoyAxis", Joystick(SDL_JOYAXISMOTION), {"JoyAxis 1 2 -300"}},
        DispatchCase{"JoyBall", Joystick(SDL_JOYBALLMOTION), {"JoyBall 1 3 -4 5"}},
        DispatchCase{"JoyHat", Joystick(SDL_JOYHATMOTION), {"JoyHat 2 1 3"}},
        DispatchCase{"JoyButtonDown", Joystick(SDL_JOYBUTTONDOWN), {"JoyButtonDown 1 6"}},
        DispatchCase{"JoyButtonUp", Joystick(SDL_JOYBUTTONUP), {"JoyButtonUp 1 6"}},
        DispatchCase{"Resize", Resize(640, 480), {"Resize 640 480"}},
        DispatchCase{"Expose", SdlEvents::OfType(SDL_VIDEOEXPOSE), {"Expose"}},
        DispatchCase{"WindowManagerEventIgnored", WindowManager(), {}},
        DispatchCase{"UserEvent", User(SDL_USEREVENT + 2, -8), {"User 26 -8 data1 data2"}},
        DispatchCase{
            "ReservedEventGoesToUser", User(SDL_EVENT_RESERVEDA, 4), {"User 14 4 data1 data2"}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

TEST_F(EventLoop, FilteredEventsReachNoHandler) {
    // An event of the recorder's filteredType is dropped before any handler, so only the key-up is
    // handled.
    _app->filteredType = SDL_KEYDOWN;
    SdlEvents::Push({SdlEvents::Key(SDL_KEYDOWN, SDLK_a), SdlEvents::Key(SDL_KEYUP, SDLK_a)});
    Run();
    EXPECT_EQ((Calls{"KeyUp 97 0 0", "DoIt"}), LoopCalls());
}

TEST_F(EventLoop, InputMethodIsCheckedEachPassBeforeMotionAndFrame) {
    // The installed input method sees each key before the application and is checked once per
    // pass: after the events and before the pending motion, Idle and DoIt, even in a pass with no
    // events.
    RecordingIme ime(*_app);
    Application::SetIme(&ime);
    _app->quitAfterPasses = 2;
    SdlEvents::Push({SdlEvents::Motion(1, 2, 0, 0), SdlEvents::Key(SDL_KEYDOWN, SDLK_x, 'x')});
    Run();
    EXPECT_EQ((Calls{"ImeKeyDown 120", "KeyDown 120 0 120", "ImeCheck", "MouseMove 1 2 0 0 0 0 0",
                     "DoIt", "ImeCheck", "Idle 0", "DoIt"}),
              LoopCalls());
}

// Whether the input-method handler lets keys through to the application.
struct ImeKeyCase {
    const char* name;
    bool passKeys;
    Calls expectedCalls;
};

void PrintTo(const ImeKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class InputMethodKeys : public EventLoop, public ::testing::WithParamInterface<ImeKeyCase> {};

TEST_P(InputMethodKeys, AreAskedFirst) {
    RecordingIme ime(*_app);
    // With passKeys false the keys stop at the input method; either way the check and the frame
    // follow.
    ime.passKeys = GetParam().passKeys;
    Application::SetIme(&ime);
    SdlEvents::Push({SdlEvents::Key(SDL_KEYDOWN, SDLK_a), SdlEvents::Key(SDL_KEYUP, SDLK_a)});
    Run();
    Calls expected = GetParam().expectedCalls;
    expected.insert(expected.end(), {"ImeCheck", "DoIt"});
    EXPECT_EQ(expected, LoopCalls());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputMethodKeys,
    ::testing::Values(
        ImeKeyCase{
            "PassedOn", true, {"ImeKeyDown 97", "KeyDown 97 0 0", "ImeKeyUp 97", "KeyUp 97 0 0"}},
        ImeKeyCase{"Withheld", false, {"ImeKeyDown 97", "ImeKeyUp 97"}}),
    [](const ::testing::TestParamInfo<ImeKeyCase>& info) { return info.param.name; });

TEST_F(EventLoop, DestroyedInputMethodHandlerUninstallsItself) {
    auto ime = std::make_unique<RecordingIme>(*_app);
    Application::SetIme(ime.get());
    // Destroying the handler clears the installed pointer, so the loop never calls it afterwards.
    ime.reset();
    EXPECT_EQ(nullptr, Application::GetIme());
    SdlEvents::Push(SdlEvents::Key(SDL_KEYDOWN, SDLK_a));
    Run();
    EXPECT_EQ((Calls{"KeyDown 97 0 0", "DoIt"}), LoopCalls());
}

TEST(QueuedEvent, ConstructorsFillTheUnusedFieldsWithDefaults) {
    SDLKey key = SDLK_SPACE;
    // The coordinates and button a constructor is not given default to -1, and the key to
    // SDLK_UNKNOWN; the name is EVENT followed by the type.
    Event mouse(1, 10, 20, 3);
    Event keyEvent(2, key);
    Event bare(3);
    struct Expected {
        Event& event;
        int type, x, y, button;
        SDLKey key;
        const char* name;
    } cases[] = {{mouse, 1, 10, 20, 3, SDLK_UNKNOWN, "EVENT 1"},
                 {keyEvent, 2, -1, -1, -1, SDLK_SPACE, "EVENT 2"},
                 {bare, 3, -1, -1, -1, SDLK_UNKNOWN, "EVENT 3"}};
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, c.event.GetType());
        EXPECT_EQ(c.x, c.event.GetX());
        EXPECT_EQ(c.y, c.event.GetY());
        EXPECT_EQ(c.button, c.event.GetButtonNum());
        EXPECT_EQ(c.key, c.event.GetKey());
        EXPECT_EQ(c.name, c.event.GetName());
    }
}

}  // namespace
