#pragma once

#include <string>
#include <vector>

#include "ControlRadio.h"

// A column of radio buttons of one group from the keys "text1", "text2", ...: values sub-id,
// sub-id + 1, ..., the first selected.
class ControlRadioSet : public ControlRadio {
public:
    ControlRadioSet();

    using ControlRadio::AddTo;
    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    // Moves the radios one below the other from (x, y).
    void Move(int x, int y) override;

    const std::vector<std::string>& GetTexts() const { return _texts; }
    const std::vector<DialogItem*>& GetRadios() const { return _radios; }

private:
    std::vector<std::string> _texts;
    std::vector<DialogItem*> _radios;
    int _rowSpacing = 10;
};
