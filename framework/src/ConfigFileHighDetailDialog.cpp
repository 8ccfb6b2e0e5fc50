/*
 * Loads the detail-level dialog's body text box and OK button as controls owned by the base
 * dialog, so both pointers are valid only while this object lives.
 */
#include "ConfigFileHighDetailDialog.h"

#include "ControlButton.h"
#include "ControlTextBox.h"

ConfigFileHighDetailDialog::ConfigFileHighDetailDialog(const std::string& fileName,
                                                       ConfigFile* parent, bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFileHighDetailDialog") {
    _bodyText = LoadControl<ControlTextBox>("bodytext");
    _okButton = LoadControl<ControlButton>("okbutton");
}
