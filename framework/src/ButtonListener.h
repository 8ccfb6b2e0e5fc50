#pragma once

// Told when an image sprite or button is clicked.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void ButtonClicked(int /*id*/, int /*button*/) {}
};
