#pragma once

#include <string>
#include <vector>

#include "CastMemberDialogResizable.h"

class AppScript;
class ConfigFilePlayAsDialog;
class ConfigFilePlayers;
class DialogItem;
class Framework;

// The list of players: entry 0 is the prompt that creates a new player (through the enter-name
// dialog), the others the players file's names. OK plays as the selected player, the delete
// button removes one (after the delete-name dialog's yes). With no players the enter-name
// dialog opens by itself once.
class PlayAsDialog : public CastMemberDialogResizable {
public:
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kUpArrow = 3;
    static constexpr int kDownArrow = 4;
    static constexpr int kList = 5;
    static constexpr int kDeleteButton = 100;
    static constexpr unsigned kDoubleClickMs = 500;

    PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* config, AppScript* script,
                 Cast* cast, int id, DialogAttributes* attributes, Framework* framework,
                 DialogListener* listener);

    // A copy of the list's entries.
    virtual std::vector<std::string> GetNameList();
    virtual bool PlayerIsSelected();
    virtual void SetUppercaseOnly(bool on);
    // Hook: a player was deleted.
    virtual void DeletedPlayer(const std::string& name);
    bool ValidateCloseDialog(int itemId) override;
    void Animate(unsigned time) override;
    void DialogButtonClicked(int dialogId, int itemId, int button) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool state) override;

    DialogItem* GetDeleteButton() { return _deleteButton; }

private:
    void OpenEnterNameDialog();
    void OpenDeleteNameDialog();
    void AddEnteredName();
    void RemoveDeletedName();
    void OkPressed(int button);
    // Shows the enter-name or delete-name dialog over this one, centred on it (one of this
    // dialog's size covers it exactly, a smaller one leaves its frame around it), unless the
    // dialog's own file gives its position.
    void ShowOverThis(CastMemberDialogResizable* dialog);
    int SelectedIndex();
    void ScrollToEnd();
    void RepaintList();

    bool _autoOpened = false;
    int _deleteIndex = 0;
    ConfigFilePlayers* _players;
    bool _uppercaseOnly = false;
    AppScript* _script;
    Framework* _framework;
    ConfigFilePlayAsDialog* _config;
    DialogItem* _deleteButton = nullptr;
    int _lastClickIndex = -1;
    unsigned _lastClickTime = 0;
};
