/*
 * Builds and checks the new-player name dialog. SetupDialog runs from the constructor and creates
 * the text input, body text, info line and OK/cancel buttons from the configuration object,
 * keeping pointers to the items it makes. When the dialog is asked to close, ValidateCloseDialog
 * checks the trimmed input. On a refusal, ShowError paints the reason in errorColor and schedules
 * kStateInfoRecovers, whose DoState branch repaints the saved prompt later. A null configuration
 * leaves every item pointer null, and each method checks those pointers before using them.
 */
#include "EnterNameDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Application.h"
#include "ConfigFileEnterNameDialog.h"
#include "ConfigFilePlayers.h"
#include "DialogItem.h"
#include "StringUtils.h"

namespace {

// Delay passed to ChangeState before the info line goes from an error back to its prompt.
constexpr int kInfoRecoveryMs = 2000;
// Shown when the file gives no "invalidname" text.
constexpr const char* kDefaultInvalidName = "That name cannot be used";

// Case-blind equality, byte by byte. The size test comes first so std::equal never reads past the
// end of b. Each char is cast to unsigned char because std::tolower of a negative value is
// undefined. "Anna" and "aNNA" match; "Anna" and "Anna " do not.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const Color EnterNameDialog::errorColor(255, 110, 110, 255);

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* config, Cast* cast, int id,
                                 const std::string& initialName,
                                 const std::vector<std::string>& existingNames,
                                 DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, nullptr, listener),
      _config(config),
      _initialName(initialName),
      _existingNames(existingNames) {
    // Called from the constructor, so the call resolves to EnterNameDialog's own SetupDialog,
    // never to an override in a derived class.
    SetupDialog();
}

void EnterNameDialog::SetupDialog() {
    SetName("EnterNameDialog");
    UseTransparentBackground();
    if (!_config) {
        return;
    }
    const auto& input = _config->_textInput;
    // The input starts out holding the initial name, and it takes the keyboard focus and the
    // application's IME below. The same _limit value is quoted in the prompt built further down.
    _input = AddTextInput(_initialName, input._pos.x, input._pos.y, input._dim.w, input._dim.h,
                          kInputId, input._font, input._col, input._backCol, input._limit, true, 0);
    if (_input) {
        _focusedInput = _input;
        _input->GetIme(Application::GetIme());
    }

    const auto& body = _config->_body;
    _bodyText = AddText(_config->_bodyText, body._pos.x, body._pos.y, 0, body._col, body._font,
                        body._justify, body._dim.w);
    if (_bodyText) {
        _bodyText->SetShadowColor(body._shadowCol);
        _bodyText->SetTextProperties(_config->_bodyText, _bodyText->GetFont(), body._col,
                                     body._shadowDepth);
    }

    // The prompt puts the two configured phrases around the limit, so a limit of 12 gives
    // "<enter1> 12 <enter2>". snprintf cuts anything past 511 bytes. The prompt is kept in
    // _infoMessage so DoState can restore it after an error.
    char message[512];
    std::snprintf(message, sizeof message, "%s %d %s", _config->_enter1.c_str(), input._limit,
                  _config->_enter2.c_str());
    _infoMessage = message;
    const auto& info = _config->_info;
    _infoText = AddText(_infoMessage, info._pos.x, info._pos.y, 0, info._col, info._font,
                        body._justify, info._width);
    // The shadow depth is 1 when the info shadow colour has any alpha, else 0.
    if (_infoText) {
        _infoText->SetShadowColor(info._shadowCol);
        _infoText->SetTextProperties(_infoMessage, _infoText->GetFont(), info._col,
                                     info._shadowCol.GetA() != 0 ? 1 : 0);
    }

    // The file's OK and cancel pictures become the closing buttons: OK answers Return, cancel
    // answers Escape.
    if (_config->_okButton._img) {
        SetEnterKeyItem(AddButton(_config->_okButton._img, _config->_okButton._pos.x,
                                  _config->_okButton._pos.y, 1, 1));
    }
    if (_config->_cancelButton._img) {
        SetEscKeyItem(AddButton(_config->_cancelButton._img, _config->_cancelButton._pos.x,
                                _config->_cancelButton._pos.y, 2, 2));
    }
}

std::string EnterNameDialog::GetTextInputString() {
    return _input ? StringUtils::Trim(_input->GetText()) : "";
}

void EnterNameDialog::ResetName() {
    if (_input) {
        _input->SetText(_initialName);
    }
}

// Runs three checks in order and stops at the first failure, which shows its message and returns
// false to refuse the close. The checks see the trimmed text, so " anna " counts as a duplicate of
// "Anna". Without a configuration, the empty and duplicate errors show an empty message. The IME
// is released only after a name passes.
bool EnterNameDialog::ValidateCloseDialog(int /*itemId*/) {
    const std::string name = GetTextInputString();
    if (name.empty()) {
        ShowError(_config ? _config->_cannotBeEmpty : "");
        return false;
    }
    for (const std::string& existing : _existingNames) {
        if (SameIgnoringCase(name, existing)) {
            ShowError(_config ? _config->_alreadyInUse : "");
            return false;
        }
    }
    // The name becomes a file name in the application-support folder: nothing that could
    // reach outside it or break the players file.
    if (!ConfigFilePlayers::IsValidName(name)) {
        // The message comes from the configuration's "text"/"invalidname" entry.
        // kDefaultInvalidName is the fallback both there and when there is no configuration.
        ShowError(_config ? std::string(_config->Value("text", "invalidname", kDefaultInvalidName))
                          : kDefaultInvalidName);
        return false;
    }
    if (_input) {
        _input->ReleaseIme();
    }
    return true;
}

void EnterNameDialog::DoState(int state) {
    // Only the recovery state is handled here; every other state goes to the base class.
    if (state != kStateInfoRecovers) {
        CastMemberDialogResizable::DoState(state);
        return;
    }
    // Restores the prompt in the info colour (opaque black without a configuration), then moves to
    // state 1.
    ShowInfo(_infoMessage, _config ? _config->_info._col : Color(0, 0, 0, 255));
    ChangeState(1);
}

void EnterNameDialog::SetUppercaseOnly(bool on) {
    if (_input) {
        _input->SetUppercaseOnly(on);
    }
}

void EnterNameDialog::ShowInfo(const std::string& text, const Color& color) {
    if (!_infoText) {
        return;
    }
    // The configured info font wins; otherwise the item keeps its current font.
    Font* font = _config && _config->_info._font ? _config->_info._font : _infoText->GetFont();
    _infoText->SetTextProperties(text, font, color, 1);
    _infoText->RepaintAll();
}

void EnterNameDialog::ShowError(const std::string& text) {
    ShowInfo(text, errorColor);
    // The error stays in errorColor until kStateInfoRecovers comes up after kInfoRecoveryMs;
    // DoState then puts the prompt back.
    ChangeState(kStateInfoRecovers, kInfoRecoveryMs);
}
