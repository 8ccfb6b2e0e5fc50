#pragma once

#include <SDL.h>

#include "Debug.h"

// A mouse or key event queued for the next frame.
class Event : public Debug {
public:
    // A mouse event: position and button number; no key.
    Event(int type, int x, int y, int button);
    // A key event: position and button are -1.
    Event(int type, SDLKey& key);
    // An event of the type alone: no key, position and button -1.
    explicit Event(int type);

    int GetType() const { return _type; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetButtonNum() const { return _button; }
    SDLKey& GetKey() { return _key; }

private:
    int _type;
    int _x;
    int _y;
    int _button;
    SDLKey _key;
};
