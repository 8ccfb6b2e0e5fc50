#pragma once

#include <string>
#include <vector>

#include "CastMemberDialogResizable.h"
#include "Color.h"

class ConfigFileEnterNameDialog;
class DialogItem;

// Asks for a new player's name. OK (id 1, Return) accepts a name that is not empty, not taken by
// another player (letter case ignored) and fit to name a profile file; otherwise the info line
// shows the error for two seconds. Cancel is id 2 (Escape).
class EnterNameDialog : public CastMemberDialogResizable {
public:
    static constexpr int kInputId = 6;
    static constexpr int kStateInfoRecovers = 20;
    static const Color errorColor;

    EnterNameDialog(ConfigFileEnterNameDialog* config, Cast* cast, int id,
                    const std::string& initialName, const std::vector<std::string>& existingNames,
                    DialogListener* listener);

    virtual void SetupDialog();
    // The input's text without leading and trailing blanks; "" without an input.
    virtual std::string GetTextInputString();
    // The input shows the initial name again.
    virtual void ResetName();
    bool ValidateCloseDialog(int itemId) override;
    void DoState(int state) override;
    virtual void SetUppercaseOnly(bool on);

    DialogItem* GetInfoText() { return _infoText; }
    DialogItem* GetInput() { return _input; }

private:
    void ShowInfo(const std::string& text, const Color& color);
    void ShowError(const std::string& text);

    ConfigFileEnterNameDialog* _config;
    DialogItem* _input = nullptr;
    DialogItem* _bodyText = nullptr;
    std::string _infoMessage;
    std::string _initialName;
    std::vector<std::string> _existingNames;
    DialogItem* _infoText = nullptr;
};
