#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AnimationManager.h"
#include "EventHandler.h"
#include "TestClock.h"

// A real application object on the real event loop (Application::Execute) over a real
// animation manager on an 800x600x32 dummy screen. Keys and left-button presses reach the
// manager as the framework hands them on, so the installed input-method handler is asked about
// every key first; each pass of the loop runs one frame 20 ms of test clock after the last.
// After each frame the next step of the test runs; the loop ends after the last step. The loop
// can run once per application object.
class LoopApplication : public EventHandler {
public:
    using Step = std::function<void()>;

    LoopApplication() {
        _screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        EXPECT_NE(_screen, nullptr) << SDL_GetError();
        EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        _manager = std::make_unique<AnimationManager>(nullptr, _screen, false);
    }
    ~LoopApplication() override {
        _manager.reset();
        TTF_Quit();
    }

    AnimationManager* Manager() { return _manager.get(); }
    Cast* GetCast() { return _manager->GetCast(); }

    // Runs one pass of the loop per step, then returns the exit code.
    int Run(std::vector<Step> steps = {}) {
        _steps = std::move(steps);
        return Execute(0, nullptr);
    }

    void OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode) override {
        _manager->KeyDown(key, mod, unicode);
    }
    void OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode) override {
        _manager->KeyUp(key, mod, unicode);
    }
    void OnLButtonDown(Uint16 x, Uint16 y) override { _manager->MouseDown(x, y, 1); }
    void OnLButtonUp(Uint16 x, Uint16 y) override { _manager->MouseUp(x, y, 1); }
    void DoIt() override {
        _clock.Advance(20);
        _manager->DoIt();
        if (_next < _steps.size()) {
            _steps[_next++]();
        }
        if (_next >= _steps.size()) {
            Quit(0);
        }
    }

private:
    TestClock _clock{10000};
    SDL_Surface* _screen = nullptr;
    std::unique_ptr<AnimationManager> _manager;
    std::vector<Step> _steps;
    size_t _next = 0;
};

// Real SDL events for the loop to poll.
namespace LoopEvents {

// A key press and release, as SDL delivers them with Unicode translation on.
inline void PushKey(SDLKey key, Uint16 unicode = 0, SDLMod mod = KMOD_NONE) {
    for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
}

// Each ASCII character as the key that types it (letters on their lower-case key).
inline void PushText(const std::string& text) {
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        const SDLKey key = static_cast<SDLKey>(upper ? c - 'A' + 'a' : c);
        PushKey(key, static_cast<Uint16>(static_cast<unsigned char>(c)),
                upper ? KMOD_LSHIFT : KMOD_NONE);
    }
}

inline void PushClick(Uint16 x, Uint16 y) {
    for (Uint8 type : {Uint8(SDL_MOUSEBUTTONDOWN), Uint8(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event{};
        event.type = type;
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
}

}  // namespace LoopEvents
