/*
 * Reads the login dialog's layout: the body text, OK and cancel buttons, two input fields and
 * three info lines, then the title, "notvalid", user-name and password texts of section "text",
 * each read as a required key.
 */
#include "ConfigFileLoginDialog.h"

ConfigFileLoginDialog::ConfigFileLoginDialog(const std::string& fileName, ConfigFile* parent,
                                             bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFileLoginDialog") {
    _body = ReadTextBlock("bodytext");
    _okButton = ReadButtonBlock("okbutton");
    _cancelButton = ReadButtonBlock("cancelbutton");
    _textInput = ReadInputBlock("textinput");
    _textInput2 = ReadInputBlock("textinput2");
    _info = ReadInfoBlock("info");
    _info2 = ReadInfoBlock("info2");
    _info3 = ReadInfoBlock("info3");
    _title = ReadText("text", "title");
    _notValid = ReadText("text", "notvalid");
    _userName = ReadText("text", "username");
    _password = ReadText("text", "password");
}
