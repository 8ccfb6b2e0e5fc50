#pragma once

// Told when an image sprite or button is clicked.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    // Called when a button or clickable sprite is released inside after a press (never while it is
    // disabled), with the sprite's id and the mouse button (1 left, 2 middle, 3 right).
    virtual void ButtonClicked(int /*id*/, int /*button*/) {}
};
