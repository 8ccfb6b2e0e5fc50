#pragma once

// May take mouse moves and drags before the cast sees them; true means handled.
class MouseMoveListener {
public:
    virtual ~MouseMoveListener() = default;
    // Called with each pointer move (no button held) before the cast sees it.
    virtual bool MouseMoved(int /*x*/, int /*y*/) { return false; }
    // Called with each pointer move with a button held before the cast sees it.
    virtual bool MouseDragged(int /*x*/, int /*y*/) { return false; }
};
