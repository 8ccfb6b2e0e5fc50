#pragma once

#include "ControlLabel.h"

// A check box of a configured dialog: a strip of four looks side by side and its label.
class ControlCheckBox : public ControlLabel {
public:
    ControlCheckBox();
    ~ControlCheckBox() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, bool on, bool immediate);

    Image* GetImage() { return _image; }
    int GetIndent() const { return _indent; }
    bool IsImmediate() const { return _immediate; }

protected:
    explicit ControlCheckBox(int type);
    // The width of one look of the strip.
    int FrameWidth();
    int FrameHeight();

    bool _perPixel = false;
    Image* _image = nullptr;
    int _indent = 8;
    bool _immediate = false;
    int _textYOffset = 0;
};
