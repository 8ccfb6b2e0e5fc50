#pragma once

#include <SDL.h>

#include <string>

class CastMember;

// Told of the keys a text-input sprite receives.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    // Called when Return or Enter is pressed in the field, with the text it shows.
    virtual void OnEnterKey(CastMember* /*member*/, std::string /*text*/) {}
    // Called for every key the field takes, Return included (after OnEnterKey), once the edit
    // is made, with the text the field now shows.
    virtual void OnKeyDown(CastMember* /*member*/, SDLKey /*key*/, SDLMod /*mod*/,
                           unsigned short /*unicode*/, bool /*alphaNumeric*/,
                           std::string /*text*/) {}
};
