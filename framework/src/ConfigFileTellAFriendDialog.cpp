/*
 * Reads the tell-a-friend dialog in the constructor: the body text, the OK and cancel buttons, two
 * input blocks and two info blocks read from separate sections, and the title, not-valid, to and
 * from texts.
 */
#include "ConfigFileTellAFriendDialog.h"

ConfigFileTellAFriendDialog::ConfigFileTellAFriendDialog(const std::string& fileName,
                                                         ConfigFile* parent, bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, true, "ConfigFileTellAFriendDialog") {
    _body = ReadTextBlock("bodytext");
    _okButton = ReadButtonBlock("okbutton");
    _cancelButton = ReadButtonBlock("cancelbutton");
    _textInput = ReadInputBlock("textinput");
    _textInput2 = ReadInputBlock("textinput2");
    _info = ReadInfoBlock("info");
    _info2 = ReadInfoBlock("info2");
    _title = ReadText("text", "title");
    _notValid = ReadText("text", "notvalid");
    _to = ReadText("text", "to");
    _from = ReadText("text", "from");
}
