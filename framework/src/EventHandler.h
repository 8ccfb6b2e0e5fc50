#pragma once

#include <SDL.h>

#include "Application.h"

// Turns each SDL event into a call of one named handler; every handler does nothing here and
// the application object overrides the ones it needs.
class EventHandler : public Application {
public:
    EventHandler() = default;

    void OnEvent(SDL_Event* event) override;

    // Non-zero keeps the event from every handler.
    virtual int FilterEvent(SDL_Event* /*event*/) { return 0; }
    virtual void OnInputFocus() {}
    virtual void OnInputBlur() {}
    virtual void OnMouseFocus() {}
    virtual void OnMouseBlur() {}
    virtual void ResetScreenMode() {}
    virtual void OnMinimize() {}
    virtual void OnRestore() {}
    virtual void OnKeyDown(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {}
    virtual void OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {}
    virtual void OnMouseMove(Uint16 /*x*/, Uint16 /*y*/, Sint16 /*xrel*/, Sint16 /*yrel*/,
                             bool /*left*/, bool /*right*/, bool /*middle*/) {}
    virtual void OnLButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnLButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnRButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnRButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnMButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnMButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    virtual void OnJoyAxis(Uint8 /*which*/, Uint8 /*axis*/, Sint16 /*value*/) {}
    virtual void OnJoyButtonDown(Uint8 /*which*/, Uint8 /*button*/) {}
    virtual void OnJoyButtonUp(Uint8 /*which*/, Uint8 /*button*/) {}
    virtual void OnJoyHat(Uint8 /*which*/, Uint8 /*hat*/, Uint8 /*value*/) {}
    virtual void OnJoyBall(Uint8 /*which*/, Uint8 /*ball*/, Sint16 /*xrel*/, Sint16 /*yrel*/) {}
    virtual void OnResize(int /*w*/, int /*h*/) {}
    virtual void OnExpose() {}
    virtual void OnUser(Uint8 /*type*/, int /*code*/, void* /*data1*/, void* /*data2*/) {}

private:
    void DispatchActive(const SDL_ActiveEvent& active);
    void DispatchKey(const SDL_KeyboardEvent& key);
    void DispatchButtonDown(const SDL_MouseButtonEvent& button);
    void DispatchButtonUp(const SDL_MouseButtonEvent& button);
};
