#pragma once

#include <SDL.h>

#include <string>

class CastMember;

// Told of the keys a text-input sprite receives.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void OnEnterKey(CastMember* /*member*/, std::string /*text*/) {}
    virtual void OnKeyDown(CastMember* /*member*/, SDLKey /*key*/, SDLMod /*mod*/,
                           unsigned short /*unicode*/, bool /*alphaNumeric*/,
                           std::string /*text*/) {}
};
