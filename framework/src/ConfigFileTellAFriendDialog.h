#pragma once

#include <string>

#include "ConfigFileDialog.h"

// The layout and texts of the tell-a-friend dialog ("cfg/dtellfriend.cfg"): the sender's and
// the friend's address fields. A missing file is not reported.
class ConfigFileTellAFriendDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/dtellfriend.cfg";

    ConfigFileTellAFriendDialog(const std::string& fileName, ConfigFile* parent,
                                bool pauseAfterSounds = false);

    TextBlock _body;
    ButtonBlock _okButton;
    ButtonBlock _cancelButton;
    InputBlock _textInput;
    InputBlock _textInput2;
    InfoBlock _info;
    InfoBlock _info2;
    std::string _title;
    std::string _notValid;
    std::string _to;
    std::string _from;
};
