/*
 * Declares the enter-name dialog's settings, all filled in by the constructor; the fonts and
 * images inside its blocks are owned by the dialog base and live only as long as this object.
 */
#pragma once

#include <string>

#include "ConfigFileDialog.h"

// The layout and texts of the enter-name dialog ("cfg/dentername.cfg").
class ConfigFileEnterNameDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/dentername.cfg";

    ConfigFileEnterNameDialog(const std::string& fileName, ConfigFile* parent,
                              bool pauseAfterSounds = false);

    std::string _bodyText;
    TextBlock _body;
    ButtonBlock _okButton;
    ButtonBlock _cancelButton;
    InputBlock _textInput;
    InfoBlock _info;
    std::string _enter1;
    std::string _enter2;
    std::string _cannotBeEmpty;
    std::string _alreadyInUse;
};
