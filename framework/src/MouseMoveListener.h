#pragma once

// May take mouse moves and drags before the cast sees them; true means handled.
class MouseMoveListener {
public:
    virtual ~MouseMoveListener() = default;
    virtual bool MouseMoved(int /*x*/, int /*y*/) { return false; }
    virtual bool MouseDragged(int /*x*/, int /*y*/) { return false; }
};
