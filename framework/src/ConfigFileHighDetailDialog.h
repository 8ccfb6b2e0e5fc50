/*
 * Declares the detail-level dialog: its file path constant and two control pointers, which stay
 * null until the constructor loads them.
 */
#pragma once

#include <string>

#include "ConfigFileDialog.h"

class ControlButton;
class ControlTextBox;

// The layout of the detail-level dialog ("cfg/dhighdetail.cfg").
class ConfigFileHighDetailDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/dhighdetail.cfg";

    ConfigFileHighDetailDialog(const std::string& fileName, ConfigFile* parent,
                               bool pauseAfterSounds = false);

    ControlTextBox* _bodyText = nullptr;
    ControlButton* _okButton = nullptr;
};
