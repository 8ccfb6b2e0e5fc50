#pragma once

// Sees every mouse event a cast routes, after its members and dialogs; `handled` tells whether
// one of them took the event.
class InputCatcher {
public:
    virtual ~InputCatcher() = default;
    // Called for each button press the cast routed during a frame.
    virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/, bool /*handled*/) {}
    // Called for each button release the cast routed during a frame.
    virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/, bool /*handled*/) {}
    // Called for each pointer move with a button held.
    virtual void MouseDrag(int /*x*/, int /*y*/, bool /*handled*/) {}
    // Called for each pointer move with no button held.
    virtual void MouseMove(int /*x*/, int /*y*/, bool /*handled*/) {}
    // Called when the pointer has rested in one place for a second.
    virtual void MouseHover(int /*x*/, int /*y*/, bool /*handled*/) {}
    // Called when the pointer moves again after a hover.
    virtual void MouseHoverEnded(int /*x*/, int /*y*/, bool /*handled*/) {}
};
