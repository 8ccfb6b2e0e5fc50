#pragma once

// Sees every mouse event a cast routes, after its members and dialogs; `handled` tells whether
// one of them took the event.
class InputCatcher {
public:
    virtual ~InputCatcher() = default;
    virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/, bool /*handled*/) {}
    virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/, bool /*handled*/) {}
    virtual void MouseDrag(int /*x*/, int /*y*/, bool /*handled*/) {}
    virtual void MouseMove(int /*x*/, int /*y*/, bool /*handled*/) {}
    virtual void MouseHover(int /*x*/, int /*y*/, bool /*handled*/) {}
    virtual void MouseHoverEnded(int /*x*/, int /*y*/, bool /*handled*/) {}
};
