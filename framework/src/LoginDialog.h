#pragma once

#include <string>

#include "FormDialog.h"

class Cast;
class ConfigFileLoginDialog;
class DialogItem;
class DialogListener;

// Asks for a user name and a password ("cfg/dlogin.cfg"); the password field shows asterisks.
// OK (id 1, Return) closes it only when both are acceptable; otherwise the error line says they
// are not valid. Cancel is id 2.
class LoginDialog : public FormDialog {
public:
    static constexpr int kUserInput = 10;
    static constexpr int kPasswordInput = 11;
    static constexpr size_t kMinNameLength = 3;
    static constexpr size_t kMaxNameLength = 10;
    static constexpr size_t kMinPasswordLength = 3;

    LoginDialog(ConfigFileLoginDialog* config, Cast* cast, int id, DialogListener* listener);

    virtual void SetupDialog(ConfigFileLoginDialog* config);
    // A user name of 3 to 10 letters (A-Z, a-z) and digits and a password of at least 3
    // characters; shows the error line when not.
    virtual bool CheckLoginInfo();
    // The error line shows the message, or the file's "not valid" text when it is empty.
    virtual void ShowLoginError(std::string message);
    virtual std::string GetUsername();
    virtual std::string GetPassword();
    // OK closes the dialog only with acceptable login details.
    bool ValidateCloseDialog(int itemId) override;

    DialogItem* GetUserInput() { return _userInput; }
    DialogItem* GetPasswordInput() { return _passwordInput; }
    DialogItem* GetErrorLine() { return _errorLine; }

private:
    ConfigFileLoginDialog* _config = nullptr;
    DialogItem* _userInput = nullptr;
    DialogItem* _passwordInput = nullptr;
    DialogItem* _titleItem = nullptr;
    DialogItem* _userLabel = nullptr;
    DialogItem* _passwordLabel = nullptr;
    DialogItem* _errorLine = nullptr;
};
