#pragma once

#include <string>

#include "FormDialog.h"

class Cast;
class ConfigFileTellAFriendDialog;
class DialogItem;
class DialogListener;

// Asks for the player's own e-mail address and a friend's ("cfg/dtellfriend.cfg"), so the game
// can send the friend a recommendation. OK (id 1, Return) closes it only when the friend's
// address looks like one; otherwise the friend's label says it is not valid. Cancel is id 2.
class TellAFriendDialog : public FormDialog {
public:
    static constexpr int kFromInput = 10;
    static constexpr int kToInput = 11;
    // Longer addresses do not exist; longer input is refused rather than sent.
    static constexpr size_t kMaxAddressLength = 254;

    TellAFriendDialog(ConfigFileTellAFriendDialog* config, Cast* cast, int id,
                      DialogListener* listener);

    virtual void SetupDialog(ConfigFileTellAFriendDialog* config);
    // Whether the friend's address can be sent to; shows the error on the friend's label when
    // not.
    virtual bool CheckEMail();
    virtual std::string GetFrom();
    virtual std::string GetTo();
    // OK closes the dialog only with an address that can be sent to.
    bool ValidateCloseDialog(int itemId) override;

    DialogItem* GetFromInput() { return _fromInput; }
    DialogItem* GetToInput() { return _toInput; }
    DialogItem* GetToLabel() { return _toLabel; }

private:
    ConfigFileTellAFriendDialog* _config = nullptr;
    DialogItem* _fromInput = nullptr;
    DialogItem* _toInput = nullptr;
    DialogItem* _titleItem = nullptr;
    DialogItem* _fromLabel = nullptr;
    DialogItem* _toLabel = nullptr;
};
