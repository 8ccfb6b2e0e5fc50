/*
 * Reads the play-as dialog's layout in the constructor, one key or block at a time: the open
 * sound, five button blocks, the player list's position, size, colours and font, and the welcome
 * and click-here texts.
 */
#include "ConfigFilePlayAsDialog.h"

ConfigFilePlayAsDialog::ConfigFilePlayAsDialog(const std::string& fileName, ConfigFile* parent,
                                               bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFilePlayAsDialog") {
    _openSound = ReadText("openanim", "sound", "none");
    _okButton = ReadButtonBlock("okbutton");
    _cancelButton = ReadButtonBlock("cancelbutton");
    _deleteButton = ReadButtonBlock("deletebutton");
    _upButton = ReadButtonBlock("upbutton");
    _downButton = ReadButtonBlock("downbutton");
    // Missing player-list keys give a zero-size list at the origin in opaque black, the same as
    // the struct's own defaults.
    _playerList._pos = ValueAsPoint("playerlist", "pos", FrPoint(0, 0));
    _playerList._dim = ValueAsDimension("playerlist", "dim", Dimension(0, 0));
    _playerList._textCol = ValueAsColor("playerlist", "textcol", Color(0, 0, 0, 255));
    _playerList._hilightCol = ValueAsColor("playerlist", "hilightcol", Color(0, 0, 0, 255));
    _playerList._backCol = ValueAsColor("playerlist", "backcol", Color(0, 0, 0, 255));
    _playerList._font = ReadFont("playerlist");
    _welcome = ReadText("text", "welcome");
    _placement = ReadInt("text", "placement", "1");
    _clickHere = ReadText("text", "clickhere");
}
