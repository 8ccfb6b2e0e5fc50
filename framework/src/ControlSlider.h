#pragma once

#include "Control.h"

// A slider of a configured dialog: the picture left of the knob, the one right of it, the knob,
// the knob's offset across the track and its span along it.
class ControlSlider : public Control {
public:
    ControlSlider();
    ~ControlSlider() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int value);

    bool IsHorizontal() const { return _horizontal; }

private:
    bool _perPixel = false;
    bool _perPixelKnob = false;
    Image* _leftImage = nullptr;
    Image* _rightImage = nullptr;
    Image* _knobImage = nullptr;
    int _knobOffset = 0;
    int _knobSpan = 0;
    bool _horizontal = true;
};
