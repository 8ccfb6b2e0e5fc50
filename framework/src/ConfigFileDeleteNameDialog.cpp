/*
 * Builds the delete-name dialog's settings: loads its body text box, question label and yes/no
 * buttons as controls the base dialog owns, and reads the texts placed before and after the
 * player's name, which default to "Delete " and "?".
 */
#include "ConfigFileDeleteNameDialog.h"

#include "ControlButton.h"
#include "ControlLabel.h"
#include "ControlTextBox.h"

ConfigFileDeleteNameDialog::ConfigFileDeleteNameDialog(const std::string& fileName,
                                                       ConfigFile* parent, bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFileDeleteNameDialog") {
    _bodyText = LoadControl<ControlTextBox>("bodytext");
    _deleteText = LoadControl<ControlLabel>("deletetext");
    _yesButton = LoadControl<ControlButton>("yesbutton");
    _noButton = LoadControl<ControlButton>("nobutton");
    _beforeName = ReadText("deletetext2", "beforename", "Delete ");
    _afterName = ReadText("deletetext2", "aftername", "?");
}
