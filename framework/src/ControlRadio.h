#pragma once

#include "ControlCheckBox.h"

// A radio button of a configured dialog: its group is the control's id, its value the sub-id.
class ControlRadio : public ControlCheckBox {
public:
    ControlRadio();

    using ControlCheckBox::AddTo;
    void AddTo(CastMemberDialog* dialog) override;
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int value, bool selected, bool immediate);

    int GetSubId() const { return _subId; }

protected:
    explicit ControlRadio(int type);

    int _subId = 0;
    // Radio buttons always report at once.
    bool _radioImmediate = true;
};
