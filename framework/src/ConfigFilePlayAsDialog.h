#pragma once

#include <string>

#include "ConfigFileDialog.h"

// The layout and texts of the play-as dialog ("cfg/dplayas.cfg"): its buttons, the player list
// and the welcome line.
class ConfigFilePlayAsDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/dplayas.cfg";

    // The list of players.
    struct PlayerList {
        FrPoint _pos;
        Dimension _dim;
        Color _textCol{0, 0, 0, 255};
        Color _hilightCol{0, 0, 0, 255};
        Color _backCol{0, 0, 0, 255};
        Font* _font = nullptr;
    };

    ConfigFilePlayAsDialog(const std::string& fileName, ConfigFile* parent,
                           bool pauseAfterSounds = false);

    std::string _openSound;
    ButtonBlock _okButton;
    ButtonBlock _cancelButton;
    ButtonBlock _deleteButton;
    ButtonBlock _upButton;
    ButtonBlock _downButton;
    PlayerList _playerList;
    std::string _welcome;
    int _placement = 1;
    std::string _clickHere;
};
