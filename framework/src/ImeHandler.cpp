#include "ImeHandler.h"

#include "Application.h"

ImeHandler::ImeHandler() : Debug("ImeHandler") {}

ImeHandler::~ImeHandler() {
    if (Application::GetIme() == this) {
        Application::SetIme(nullptr);
    }
}

bool ImeHandler::OnKeyDown(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {
    return true;
}

bool ImeHandler::OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {
    return true;
}

void ImeHandler::ImeCheck() {}
