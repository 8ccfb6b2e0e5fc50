/*
 * Builds a form dialog from its config with two input fields, a title, two info labels and OK and
 * Cancel buttons, and lets it close only when the trimmed text of the friend's field passes a
 * loose address check. A failed check writes the config's not-valid text onto the friend's label.
 */
#include "TellAFriendDialog.h"

#include "ConfigFileTellAFriendDialog.h"

namespace {

// Characters that never belong in one address: blanks and control bytes would break the
// message, and the separators would turn one friend into a list of recipients.
bool IsForbidden(unsigned char c) {
    return c <= ' ' || c == 0x7F || c == ',' || c == ';' || c == '<' || c == '>';
}

// Something before an "@", a "." anywhere, one recipient and a sensible length.
bool LooksLikeAnAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (address.empty() || at == std::string::npos || at == 0 ||
        address.find('.') == std::string::npos ||
        address.size() > TellAFriendDialog::kMaxAddressLength) {
        return false;
    }
    for (char c : address) {
        if (IsForbidden(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

TellAFriendDialog::TellAFriendDialog(ConfigFileTellAFriendDialog* config, Cast* cast, int id,
                                     DialogListener* listener)
    : FormDialog(config, cast, id, listener) {
    SetupDialog(config);
}

void TellAFriendDialog::SetupDialog(ConfigFileTellAFriendDialog* config) {
    SetName("TellAFriendDialog");
    _config = config;
    UseTransparentBackground();
    // Without a config no items are created, and every item pointer stays null.
    if (!_config) {
        return;
    }
    _fromInput = AddInputField(_config->_textInput, kFromInput, 0);
    _toInput = AddInputField(_config->_textInput2, kToInput, 0);
    _titleItem = AddTitleLine(_config->_body, _config->_title);
    // The justify value is read as a double with a default of 1.0 and then truncated, so 1.9 gives
    // 1.
    const int justify =
        static_cast<int>(static_cast<double>(_config->Value("info", "justify", 1.0)));
    const Color& shadow = _config->_info._shadowCol;
    _fromLabel = AddInfoLine(_config->_info, justify, shadow, _config->_from);
    _toLabel = AddInfoLine(_config->_info2, justify, shadow, _config->_to);
    AddClosingButtons(_config->_okButton, _config->_cancelButton);
}

bool TellAFriendDialog::CheckEMail() {
    if (LooksLikeAnAddress(GetTo())) {
        return true;
    }
    ShowText(_toLabel, _config ? _config->_notValid : "");
    return false;
}

std::string TellAFriendDialog::GetFrom() {
    return TrimmedText(_fromInput);
}

std::string TellAFriendDialog::GetTo() {
    return TrimmedText(_toInput);
}

bool TellAFriendDialog::ValidateCloseDialog(int /*itemId*/) {
    return CheckEMail();
}
