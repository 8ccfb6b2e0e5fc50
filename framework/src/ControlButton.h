#pragma once

#include <string>

#include "Control.h"

// A button of a configured dialog: a strip of four looks (normal, pressed, under the pointer,
// disabled) side by side, its exit code, and whether Enter or Escape activates it.
class ControlButton : public Control {
public:
    ControlButton();
    ~ControlButton() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int exitCode);

    Image* GetImage() { return _image; }
    int GetExitCode() const { return _exitCode; }
    bool IsEnterKey() const { return _enter; }
    bool IsEscKey() const { return _esc; }
    // Read and kept for games; the library itself does not use them.
    bool IsImmediate() const { return _immediate; }
    const std::string& GetSound() const { return _sound; }

private:
    bool _perPixel = false;
    Image* _image = nullptr;
    int _exitCode = 1;
    bool _immediate = true;
    bool _enter = false;
    bool _esc = false;
    std::string _sound;
};
