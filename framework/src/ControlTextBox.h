#pragma once

#include "ControlLabel.h"

// A word-wrapped block of text of a configured dialog, in a box of the label's dimension.
class ControlTextBox : public ControlLabel {
public:
    ControlTextBox();

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
};
