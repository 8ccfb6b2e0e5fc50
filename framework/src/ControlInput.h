#pragma once

#include "Color.h"
#include "ControlLabel.h"

// A one-line text field of a configured dialog: its box (the label's dimension) in its box
// colour and the most characters it takes.
class ControlInput : public ControlLabel {
public:
    ControlInput();

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog, int id);

    const Color& GetBoxColor() const { return _boxColor; }
    int GetLimit() const { return _limit; }

private:
    Color _boxColor{0, 0, 0, 255};
    int _limit = 12;
};
