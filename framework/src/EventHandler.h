#pragma once

#include <SDL.h>

#include "Application.h"

// Turns each SDL event into a call of one named handler; every handler does nothing here and
// the application object overrides the ones it needs.
class EventHandler : public Application {
public:
    EventHandler() = default;

    // Called by the event loop for every SDL event: unless FilterEvent keeps it, calls the handler
    // named after the event.
    void OnEvent(SDL_Event* event) override;

    // Non-zero keeps the event from every handler.
    virtual int FilterEvent(SDL_Event* /*event*/) { return 0; }
    // The window gained the keyboard focus.
    virtual void OnInputFocus() {}
    // The window lost the keyboard focus.
    virtual void OnInputBlur() {}
    // The pointer entered the window.
    virtual void OnMouseFocus() {}
    // The pointer left the window.
    virtual void OnMouseBlur() {}
    // Called when the screen mode has to be set up again.
    virtual void ResetScreenMode() {}
    // The window was iconified.
    virtual void OnMinimize() {}
    // The window was restored from its icon.
    virtual void OnRestore() {}
    // A key was pressed; unicode is its character when it has one.
    virtual void OnKeyDown(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {}
    // A key was released.
    virtual void OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {}
    // The pointer moved; only the last move of one loop pass is delivered, after the pass's other
    // events. left, right and middle tell the buttons held.
    virtual void OnMouseMove(Uint16 /*x*/, Uint16 /*y*/, Sint16 /*xrel*/, Sint16 /*yrel*/,
                             bool /*left*/, bool /*right*/, bool /*middle*/) {}
    // The left mouse button was pressed at (x, y) in the window.
    virtual void OnLButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    // The left mouse button was released.
    virtual void OnLButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    // The right mouse button was pressed.
    virtual void OnRButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    // The right mouse button was released.
    virtual void OnRButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    // The middle mouse button was pressed.
    virtual void OnMButtonDown(Uint16 /*x*/, Uint16 /*y*/) {}
    // The middle mouse button was released.
    virtual void OnMButtonUp(Uint16 /*x*/, Uint16 /*y*/) {}
    // A joystick axis moved (joystick events are passed on as SDL reports them).
    virtual void OnJoyAxis(Uint8 /*which*/, Uint8 /*axis*/, Sint16 /*value*/) {}
    // A joystick button was pressed.
    virtual void OnJoyButtonDown(Uint8 /*which*/, Uint8 /*button*/) {}
    // A joystick button was released.
    virtual void OnJoyButtonUp(Uint8 /*which*/, Uint8 /*button*/) {}
    // A joystick hat moved.
    virtual void OnJoyHat(Uint8 /*which*/, Uint8 /*hat*/, Uint8 /*value*/) {}
    // A joystick trackball moved.
    virtual void OnJoyBall(Uint8 /*which*/, Uint8 /*ball*/, Sint16 /*xrel*/, Sint16 /*yrel*/) {}
    // The window was resized to w by h pixels.
    virtual void OnResize(int /*w*/, int /*h*/) {}
    // The window must be repainted.
    virtual void OnExpose() {}
    // An event the game pushed itself (SDL_USEREVENT and above).
    virtual void OnUser(Uint8 /*type*/, int /*code*/, void* /*data1*/, void* /*data2*/) {}

private:
    void DispatchActive(const SDL_ActiveEvent& active);
    void DispatchKey(const SDL_KeyboardEvent& key);
    void DispatchButtonDown(const SDL_MouseButtonEvent& button);
    void DispatchButtonUp(const SDL_MouseButtonEvent& button);
};
