#include "ConfigFileEnterNameDialog.h"

// Reads the enter-name dialog's layout from its file: a body string and a text block, both from
// section "bodytext", the OK and cancel buttons, the name field, the info line, and the prompt and
// error texts of section "text".
ConfigFileEnterNameDialog::ConfigFileEnterNameDialog(const std::string& fileName,
                                                     ConfigFile* parent, bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFileEnterNameDialog") {
    _bodyText = ReadText("bodytext", "str");
    _body = ReadTextBlock("bodytext");
    _okButton = ReadButtonBlock("okbutton");
    _cancelButton = ReadButtonBlock("cancelbutton");
    _textInput = ReadInputBlock("textinput");
    _info = ReadInfoBlock("info");
    _enter1 = ReadText("text", "enter1");
    _enter2 = ReadText("text", "enter2");
    _cannotBeEmpty = ReadText("text", "cannotbeempty");
    _alreadyInUse = ReadText("text", "alreadyinuse");
}
