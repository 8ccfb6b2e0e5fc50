/*
 * Test doubles for the event loop. RecordingApplication turns every callback the EventHandler base
 * makes into one text line in a shared list, so a test can compare the exact order of calls, and
 * it ends the loop after a chosen number of DoIt passes. RecordingIme writes its key calls and
 * checks into the same list and decides whether keys are passed on. The SdlEvents helpers build
 * real SDL events and push them onto the queue the loop polls, and ReadLog reads the debug log
 * file.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventHandler.h"
#include "ImeHandler.h"
#include "TestFolders.h"

// An application object that writes every call it receives as one line into `calls`, and ends
// the loop with Quit (quitCode) after `quitAfterPasses` calls of DoIt (0 = never).
class RecordingApplication : public EventHandler {
public:
    // Holds one line per call in the order the base class made them, e.g. "MouseMove 10 20 -1 2 1
    // 0 0".
    std::vector<std::string> calls;
    int passes = 0;
    // The default of 1 ends the loop after the first pass; set it to 0 to keep the loop running
    // until something else quits.
    int quitAfterPasses = 1;
    // Passed to Quit, so a test can check which code the loop ends with.
    int quitCode = 0;
    // Combined with the base OnInit's result, so setting this to false fails start-up after the
    // base has done its own work.
    bool initResult = true;
    // Events of this type are filtered out (0 = none).
    int filteredType = 0;
    // Runs inside DoIt with the number of the pass, counted from 1.
    std::function<void(int pass)> onDoIt;
    // Runs inside OnKeyDown with the key.
    std::function<void(SDLKey key)> onKeyDown;

    void Record(const std::string& call) { calls.push_back(call); }

    bool OnInit(int argc, char** argv) override {
        Record("Init");
        // The base runs first and its result must also be true; initResult is only consulted when
        // the base succeeded.
        return EventHandler::OnInit(argc, argv) && initResult;
    }
    void OnIdle(unsigned ms) override { Record("Idle " + std::to_string(ms)); }
    void OnExit() override {
        Record("Exit");
        EventHandler::OnExit();
    }
    void DoIt() override {
        Record("DoIt");
        ++passes;
        if (onDoIt) {
            // The hook runs before the quit check, so it sees the pass number, counted from 1,
            // that may end the loop.
            onDoIt(passes);
        }
        if (quitAfterPasses > 0 && passes >= quitAfterPasses) {
            // Quit is requested from inside DoIt; with quitAfterPasses at 2, passes 1 and 2 both
            // record DoIt and the second one quits.
            Quit(quitCode);
        }
    }
    int FilterEvent(SDL_Event* event) override {
        // Returns 1 to drop an event of filteredType and 0 to let any other event through; when
        // filteredType is 0, nothing is dropped.
        return filteredType != 0 && event->type == filteredType ? 1 : 0;
    }
    void OnInputFocus() override { Record("InputFocus"); }
    void OnInputBlur() override { Record("InputBlur"); }
    void OnMouseFocus() override { Record("MouseFocus"); }
    void OnMouseBlur() override { Record("MouseBlur"); }
    void ResetScreenMode() override { Record("ResetScreenMode"); }
    void OnMinimize() override { Record("Minimize"); }
    void OnRestore() override { Record("Restore"); }
    void OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode) override {
        Record(Key("KeyDown", key, mod, unicode));
        if (onKeyDown) {
            onKeyDown(key);
        }
    }
    void OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode) override {
        Record(Key("KeyUp", key, mod, unicode));
    }
    void OnMouseMove(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, bool left, bool right,
                     bool middle) override {
        // The button flags appear as 1 or 0 in the line.
        Record(Numbers("MouseMove", {x, y, xrel, yrel, left, right, middle}));
    }
    void OnLButtonDown(Uint16 x, Uint16 y) override { Record(Numbers("LButtonDown", {x, y})); }
    void OnLButtonUp(Uint16 x, Uint16 y) override { Record(Numbers("LButtonUp", {x, y})); }
    void OnRButtonDown(Uint16 x, Uint16 y) override { Record(Numbers("RButtonDown", {x, y})); }
    void OnRButtonUp(Uint16 x, Uint16 y) override { Record(Numbers("RButtonUp", {x, y})); }
    void OnMButtonDown(Uint16 x, Uint16 y) override { Record(Numbers("MButtonDown", {x, y})); }
    void OnMButtonUp(Uint16 x, Uint16 y) override { Record(Numbers("MButtonUp", {x, y})); }
    void OnJoyAxis(Uint8 which, Uint8 axis, Sint16 value) override {
        Record(Numbers("JoyAxis", {which, axis, value}));
    }
    void OnJoyButtonDown(Uint8 which, Uint8 button) override {
        Record(Numbers("JoyButtonDown", {which, button}));
    }
    void OnJoyButtonUp(Uint8 which, Uint8 button) override {
        Record(Numbers("JoyButtonUp", {which, button}));
    }
    void OnJoyHat(Uint8 which, Uint8 hat, Uint8 value) override {
        Record(Numbers("JoyHat", {which, hat, value}));
    }
    void OnJoyBall(Uint8 which, Uint8 ball, Sint16 xrel, Sint16 yrel) override {
        Record(Numbers("JoyBall", {which, ball, xrel, yrel}));
    }
    void OnResize(int w, int h) override { Record(Numbers("Resize", {w, h})); }
    void OnExpose() override { Record("Expose"); }
    void OnUser(Uint8 type, int code, void* data1, void* data2) override {
        // data1 and data2 are named only when they are the addresses of userData1 and userData2,
        // so a test can see whether the pointers arrived unchanged.
        Record(Numbers("User", {type, code}) + (data1 == &userData1 ? " data1" : "") +
               (data2 == &userData2 ? " data2" : ""));
    }

    // Addresses the user-event tests hand over as the two data pointers.
    static inline int userData1 = 0;
    static inline int userData2 = 0;

private:
    // Joins the name and each value with single spaces; each value is widened to int first.
    static std::string Numbers(const std::string& name, std::initializer_list<int> values) {
        std::string line = name;
        for (int value : values) {
            line += " " + std::to_string(value);
        }
        return line;
    }
    static std::string Key(const std::string& name, SDLKey key, SDLMod mod, Uint16 unicode) {
        // The key, modifier and character are all written as numbers.
        return Numbers(name, {key, mod, unicode});
    }
};

// An input-method handler that writes its calls into the application's list and answers the
// keys with `passKeys`.
class RecordingIme : public ImeHandler {
public:
    explicit RecordingIme(RecordingApplication& app) : _app(app) {}
    bool passKeys = true;

    bool OnKeyDown(SDLKey key, SDLMod, Uint16) override {
        _app.Record("ImeKeyDown " + std::to_string(key));
        // Both key calls answer with passKeys; because they log into the application's list, a
        // test can see where each answer falls relative to the application's own key lines.
        return passKeys;
    }
    bool OnKeyUp(SDLKey key, SDLMod, Uint16) override {
        _app.Record("ImeKeyUp " + std::to_string(key));
        return passKeys;
    }
    void ImeCheck() override { _app.Record("ImeCheck"); }

private:
    RecordingApplication& _app;
};

// Real SDL events for the loop to poll.
namespace SdlEvents {

inline SDL_Event Key(Uint8 type, SDLKey sym, Uint16 unicode = 0, SDLMod mod = KMOD_NONE) {
    // The event is value-initialised, so every field not set below is zero.
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    // The key state follows the type: pressed for key-down and released for anything else.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    return event;
}

inline SDL_Event Motion(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, Uint8 buttons = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    // buttons is the button-state mask that the motion event carries.
    event.motion.state = buttons;
    return event;
}

inline SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event Active(Uint8 state, Uint8 gain) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain;
    return event;
}

// Only the type is set, for events whose other fields the tests do not use.
inline SDL_Event OfType(Uint8 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

inline void Push(SDL_Event event) {
    // SDL_PushEvent returns 0 on success; any other result fails the test, and because this
    // assertion sits in a helper, it returns only from this helper.
    ASSERT_EQ(0, SDL_PushEvent(&event));
}

inline void Push(std::initializer_list<SDL_Event> events) {
    // Events are pushed in list order, which is the order the loop will poll them.
    for (SDL_Event event : events) {
        Push(event);
    }
}

}  // namespace SdlEvents

inline std::string ReadLog() {
    // Reads debug.txt in the support folder, where the framework's log lines appear.
    return TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
}
