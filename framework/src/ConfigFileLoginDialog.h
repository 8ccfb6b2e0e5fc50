#pragma once

#include <string>

#include "ConfigFileDialog.h"

// The layout and texts of the login dialog ("cfg/dlogin.cfg"): user name and password fields.
class ConfigFileLoginDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/dlogin.cfg";

    ConfigFileLoginDialog(const std::string& fileName, ConfigFile* parent,
                          bool pauseAfterSounds = false);

    TextBlock _body;
    ButtonBlock _okButton;
    ButtonBlock _cancelButton;
    InputBlock _textInput;
    InputBlock _textInput2;
    InfoBlock _info;
    InfoBlock _info2;
    InfoBlock _info3;
    std::string _title;
    std::string _notValid;
    std::string _userName;
    std::string _password;
};
