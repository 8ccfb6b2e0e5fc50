#pragma once

#include <string>

#include "ConfigFileDialog.h"

class ControlButton;
class ControlLabel;
class ControlTextBox;

// The layout and texts of the delete-name dialog ("cfg/ddelname.cfg"): the question is
// beforename + the player's name + aftername.
class ConfigFileDeleteNameDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/ddelname.cfg";

    ConfigFileDeleteNameDialog(const std::string& fileName, ConfigFile* parent,
                               bool pauseAfterSounds = false);

    ControlTextBox* _bodyText = nullptr;
    ControlLabel* _deleteText = nullptr;
    ControlButton* _yesButton = nullptr;
    ControlButton* _noButton = nullptr;
    std::string _beforeName;
    std::string _afterName;
};
