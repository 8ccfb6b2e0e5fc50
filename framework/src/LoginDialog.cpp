/*
 * Builds a form dialog from a ConfigFileLoginDialog: two input fields (the second masked), a
 * title, three info lines of which the last shows errors, and OK/Cancel buttons.
 * ValidateCloseDialog gates closing by running CheckLoginInfo on the trimmed field texts.
 */
#include "LoginDialog.h"

#include <algorithm>

#include "ConfigFileLoginDialog.h"
#include "StringUtils.h"

namespace {

constexpr char kPasswordMask = '*';

// Plain ASCII letters and digits, whatever the locale says.
bool IsNameCharacter(char c) {
    // Each byte of a multi-byte UTF-8 character falls outside all three ranges, so any name
    // holding such a character fails.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

LoginDialog::LoginDialog(ConfigFileLoginDialog* config, Cast* cast, int id,
                         DialogListener* listener)
    : FormDialog(config, cast, id, listener) {
    SetupDialog(config);
}

void LoginDialog::SetupDialog(ConfigFileLoginDialog* config) {
    SetName("LoginDialog");
    _config = config;
    UseTransparentBackground();
    // Without a config no items are added, and every item pointer stays null.
    if (!_config) {
        return;
    }
    _userInput = AddInputField(_config->_textInput, kUserInput, 0);
    _passwordInput = AddInputField(_config->_textInput2, kPasswordInput, kPasswordMask);
    _titleItem = AddTitleLine(_config->_body, _config->_title);
    const int justify = _config->_body._justify;
    const Color& shadow = _config->_info._shadowCol;
    _userLabel = AddInfoLine(_config->_info, justify, shadow, _config->_userName);
    _passwordLabel = AddInfoLine(_config->_info2, justify, shadow, _config->_password);
    _errorLine = AddInfoLine(_config->_info3, justify, shadow, "");
    AddClosingButtons(_config->_okButton, _config->_cancelButton);
}

bool LoginDialog::CheckLoginInfo() {
    const std::string name = GetUsername();
    // The name length is counted in bytes and the password length in characters. For example, the
    // name "ab1" with the password "xyz" passes, while the name "ab" fails.
    const bool nameFits = name.size() >= kMinNameLength && name.size() <= kMaxNameLength &&
                          std::all_of(name.begin(), name.end(), IsNameCharacter);
    if (nameFits && StringUtils::CharCount(GetPassword()) >= kMinPasswordLength) {
        return true;
    }
    ShowLoginError("");
    return false;
}

void LoginDialog::ShowLoginError(std::string message) {
    if (message.empty() && _config) {
        message = _config->_notValid;
    }
    ShowText(_errorLine, message);
}

std::string LoginDialog::GetUsername() {
    return TrimmedText(_userInput);
}

std::string LoginDialog::GetPassword() {
    return TrimmedText(_passwordInput);
}

bool LoginDialog::ValidateCloseDialog(int /*itemId*/) {
    return CheckLoginInfo();
}
