/*
 * Builds a player-selection dialog whose list box holds a prompt at index 0, followed by the
 * players file's sorted names, and drives two sub-dialogs from it. This object is passed as the
 * listener of the enter-name and delete-name dialogs, so their button clicks come back into
 * DialogButtonClicked along with its own, told apart by dialog id. A new name that the enter-name
 * dialog accepts is appended to the list and the players file. A confirmed delete removes the
 * entry at the index stored when the delete dialog opened. Choosing, confirming or closing on the
 * prompt always leads to the enter-name dialog instead of playing.
 */
#include "PlayAsDialog.h"

#include <SDL.h>

#include <algorithm>

#include "AppScript.h"
#include "ConfigFileDeleteNameDialog.h"
#include "ConfigFileEnterNameDialog.h"
#include "ConfigFilePlayAsDialog.h"
#include "ConfigFilePlayers.h"
#include "DeleteNameDialog.h"
#include "DialogItem.h"
#include "EnterNameDialog.h"
#include "Framework.h"
#include "Sound.h"
#include "Ticks.h"

namespace {

// Priority passed to Show for the sub-dialogs opened over this one.
constexpr int kSubDialogPriority = 200;
// Passed to the config's Value lookup for the width of the list's scroll bar.
constexpr int kDefaultScrollBarWidth = 16;

}  // namespace

PlayAsDialog::PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* config,
                           AppScript* script, Cast* cast, int id, DialogAttributes* attributes,
                           Framework* framework, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener),
      _players(players),
      _script(script),
      _framework(framework),
      _config(config) {
    SetName("PlayAsDialog");
    UseTransparentBackground();
    // Without a config no items are created: the list box and buttons are absent and _deleteButton
    // stays null. The other methods check for a missing list or button before using them.
    if (!_config) {
        return;
    }
    // Return and Escape are routed to OK and Cancel, so the KeyDown(SDLK_RETURN) in DialogItemSet
    // acts as a press of OK.
    if (DialogItem* ok = AddButton(_config->_okButton._img, _config->_okButton._pos.x,
                                   _config->_okButton._pos.y, kOkButton, 1)) {
        SetEnterKeyItem(ok);
    }
    if (DialogItem* cancel = AddButton(_config->_cancelButton._img, _config->_cancelButton._pos.x,
                                       _config->_cancelButton._pos.y, kCancelButton, 2)) {
        SetEscKeyItem(cancel);
    }
    _deleteButton = AddButton(_config->_deleteButton._img, _config->_deleteButton._pos.x,
                              _config->_deleteButton._pos.y, kDeleteButton, 0);
    // Disabled until a real player is selected, since entry 0, the prompt, can't be deleted.
    if (_deleteButton) {
        _deleteButton->SetInactive(true);
    }
    // Entry 0 is the prompt; SelectedIndex() == 0 is tested throughout to mean that no player is
    // chosen.
    std::vector<std::string> entries{_config->_clickHere};
    if (_players) {
        const std::vector<std::string>& names = _players->GetSortedPlayers();
        entries.insert(entries.end(), names.begin(), names.end());
    }
    const auto& list = _config->_playerList;
    const int scrollBarWidth =
        static_cast<int>(_config->Value("playerlist", "buttonwidth", kDefaultScrollBarWidth));
    AddListBox(entries, 0, list._pos.x, list._pos.y, list._dim.w, list._dim.h, kList, list._font,
               list._textCol, list._backCol, list._hilightCol, scrollBarWidth);
    SetUpArrowItem(AddButton(_config->_upButton._img, _config->_upButton._pos.x,
                             _config->_upButton._pos.y, kUpArrow, 0));
    SetDownArrowItem(AddButton(_config->_downButton._img, _config->_downButton._pos.x,
                               _config->_downButton._pos.y, kDownArrow, 0));
}

std::vector<std::string> PlayAsDialog::GetNameList() {
    return GetListBoxEntries();
}

bool PlayAsDialog::PlayerIsSelected() {
    return true;
}

void PlayAsDialog::SetUppercaseOnly(bool on) {
    _uppercaseOnly = on;
}

void PlayAsDialog::DeletedPlayer(const std::string& /*name*/) {}

int PlayAsDialog::SelectedIndex() {
    DialogItem* list = GetListboxItem();
    // Without a list box, index 0 is reported, which every caller treats as the prompt being
    // selected.
    return list ? list->GetListBoxIndex() : 0;
}

bool PlayAsDialog::ValidateCloseDialog(int /*itemId*/) {
    // With a real player selected the dialog may close; on the prompt it stays open and the click
    // is replayed as OK, which opens the enter-name dialog.
    if (SelectedIndex() != 0) {
        return true;
    }
    DialogButtonClicked(GetID(), kOkButton, 1);
    return false;
}

void PlayAsDialog::Animate(unsigned time) {
    CastMemberDialogResizable::Animate(time);
    // Opens the enter-name dialog by itself at most once: when the list holds only the prompt, the
    // dialog is not fading and it is the current dialog. RemoveDeletedName sets _autoOpened too,
    // so deleting the last player does not reopen it.
    if (!_autoOpened && !Fading() && GetListBoxEntries().size() == 1 && IsCurrentDialog()) {
        _autoOpened = true;
        DialogButtonClicked(GetID(), kOkButton, 1);
    }
}

void PlayAsDialog::ShowOverThis(CastMemberDialogResizable* dialog) {
    const FrPoint ownPosition = dialog->GetCfgPos();
    // A configured position other than (-1, -1) means the sub-dialog's file places it, and Show is
    // then passed -1, -1 instead of coordinates.
    if (ownPosition.x != -1 || ownPosition.y != -1) {
        // Its file places it.
        dialog->Show(0, 0, -1, -1, true, kSubDialogPriority);
        return;
    }
    // Init has sized it already.
    const int x = GetX() + (GetW() - dialog->GetW()) / 2;
    const int y = GetY() + (GetH() - dialog->GetH()) / 2;
    dialog->Show(0, 0, std::max(0, x), std::max(0, y), true, kSubDialogPriority);
}

void PlayAsDialog::OpenEnterNameDialog() {
    // The enter-name dialog opens only with the prompt selected, so nothing is selected that could
    // be deleted.
    if (_deleteButton) {
        _deleteButton->SetInactive(true);
    }
    if (!_script) {
        return;
    }
    // It gets the current entries. It is registered with the script before Init, so AddEnteredName
    // and the cancel path can fetch it back through GetEnterNameDialog.
    auto* dialog = new EnterNameDialog(_script->GetEnterNameDialogConfig(), GetCast(),
                                       AppScript::kEnterNameDialog, "", GetNameList(), this);
    _script->SetEnterNameDialog(dialog);
    dialog->SetUppercaseOnly(_uppercaseOnly);
    dialog->Init(_script->GetEnterNameDialogConfig(), "dialog");
    ShowOverThis(dialog);
}

void PlayAsDialog::OpenDeleteNameDialog() {
    const int index = SelectedIndex();
    const std::vector<std::string>& entries = GetListBoxEntries();
    // Refuses the prompt (index 0) and any index past the entries, and needs a script to hold the
    // dialog.
    if (index <= 0 || index >= static_cast<int>(entries.size()) || !_script) {
        return;
    }
    // Kept because RemoveDeletedName runs later, when the delete-name dialog's OK arrives, and
    // removes the entry at this index.
    _deleteIndex = index;
    auto* dialog =
        new DeleteNameDialog(_script->GetDeleteNameDialogConfig(), GetCast(),
                             AppScript::kDeleteNameDialog, nullptr, entries[index], this);
    _script->SetDeleteNameDialog(dialog);
    dialog->Init(_script->GetDeleteNameDialogConfig(), "dialog");
    ShowOverThis(dialog);
}

void PlayAsDialog::ScrollToEnd() {
    if (DialogItem* list = GetListboxItem()) {
        const int entries = static_cast<int>(GetListBoxEntries().size());
        // Example: 10 entries in a box of 4 lines give scroll position 6, showing the last four;
        // with 3 entries the max keeps it at 0.
        list->SetListBoxScrollPos(std::max(0, entries - list->GetListBoxNumLines()));
    }
}

void PlayAsDialog::RepaintList() {
    CheckArrows();
    RepaintAll(nullptr);
}

void PlayAsDialog::AddEnteredName() {
    auto* enterName =
        _script ? dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog()) : nullptr;
    if (!enterName) {
        return;
    }
    // The enter-name dialog's own check decides whether the typed name is taken. Only then is it
    // appended after the other entries, selected, scrolled into view and added to the players
    // file.
    if (enterName->ValidateCloseDialog(kOkButton)) {
        const std::string name = enterName->GetTextInputString();
        std::vector<std::string> entries = GetNameList();
        entries.push_back(name);
        if (DialogItem* list = GetListboxItem()) {
            list->SetListBoxEntries(entries);
            // The new last entry becomes the selected player, which is why delete is enabled
            // below.
            list->SetListBoxIndex(static_cast<int>(entries.size()) - 1);
        }
        ScrollToEnd();
        if (_deleteButton) {
            _deleteButton->SetInactive(false);
        }
        RepaintList();
        if (_players) {
            _players->AddPlayer(name);
        }
    }
    // Reset on every OK, whether the name was accepted or not.
    enterName->ResetName();
}

void PlayAsDialog::RemoveDeletedName() {
    std::vector<std::string> entries = GetNameList();
    // An index that no longer lies within the entries is dropped, so a list changed since the
    // index was stored is left alone.
    if (_deleteIndex <= 0 || _deleteIndex >= static_cast<int>(entries.size())) {
        return;
    }
    const std::string name = entries[_deleteIndex];
    entries.erase(entries.begin() + _deleteIndex);
    DialogItem* list = GetListboxItem();
    if (list) {
        list->SetListBoxEntries(entries);
        // The selection moves to the entry that took the deleted one's place, or to the new last
        // one. Deleting index 2 of [prompt, A, B] leaves [prompt, A] with index min(2, 1) = 1, so
        // A. Deleting index 1 of [prompt, A] leaves index 0, the prompt, handled below.
        list->SetListBoxIndex(std::min(_deleteIndex, static_cast<int>(entries.size()) - 1));
    }
    ScrollToEnd();
    // With only the prompt selected no player is chosen, so delete is disabled and the framework's
    // player name is cleared.
    if (SelectedIndex() == 0) {
        if (_script) {
            _script->ResetWelcomeLine();
        }
        if (_deleteButton) {
            _deleteButton->SetInactive(true);
        }
        if (_framework) {
            _framework->SetPlayerName("");
        }
    }
    RepaintList();
    // Keeps Animate from opening the enter-name dialog when this deletion empties the list.
    _autoOpened = true;
    // Read before DeletePlayer runs, while the players file still holds the name.
    const bool wasCurrent = _players && _players->_currentPlayer == name;
    if (_players) {
        _players->DeletePlayer(name);
    }
    if (_script) {
        _script->DeletedPlayer(name);
    }
    DeletedPlayer(name);
    if (wasCurrent && _script) {
        _script->ResetWelcomeLine();
    }
}

void PlayAsDialog::OkPressed(int button) {
    if (SelectedIndex() == 0) {
        OpenEnterNameDialog();
        return;
    }
    const std::vector<std::string>& entries = GetListBoxEntries();
    const std::string name = entries[SelectedIndex()];
    // The game variant's button click is replayed with the same mouse button only when the script
    // accepts the closing with this name and a variant is set (not -1). Otherwise the variant is
    // unset.
    if (_script && _script->PlayAsDialogClosed(true, name) && _script->GetGameVariant() != -1) {
        _script->ButtonClicked(_script->GetGameVariant(), button);
    } else if (_script) {
        _script->UnsetGameVariant();
    }
}

void PlayAsDialog::DialogButtonClicked(int dialogId, int itemId, int button) {
    // Played for every click that arrives here, the sub-dialogs' included.
    Sound::Play("AU_DIALOG_SELECT", 0, nullptr);
    // The dialog id tells whose item was clicked. The delete-name dialog's buttons other than OK
    // are ignored.
    if (dialogId == AppScript::kPlayAsDialog) {
        switch (itemId) {
            case kOkButton:
                OkPressed(button);
                break;
            case kCancelButton:
                if (_script) {
                    _script->UnsetGameVariant();
                }
                break;
            case kUpArrow:
                if (DialogItem* list = GetListboxItem()) {
                    list->ListBoxScrollUp();
                }
                break;
            case kDownArrow:
                if (DialogItem* list = GetListboxItem()) {
                    list->ListBoxScrollDown();
                }
                break;
            case kDeleteButton:
                OpenDeleteNameDialog();
                break;
            default:
                break;
        }
    } else if (dialogId == AppScript::kEnterNameDialog) {
        if (itemId == kOkButton) {
            AddEnteredName();
        } else if (itemId == kCancelButton && _script) {
            // Cancel leaves the list unchanged and only resets the typed name.
            if (auto* enterName = dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog())) {
                enterName->ResetName();
            }
        }
    } else if (dialogId == AppScript::kDeleteNameDialog && itemId == kOkButton) {
        RemoveDeletedName();
    }
}

void PlayAsDialog::DialogItemSet(int dialogId, int itemId, int /*value*/, bool /*state*/) {
    if (dialogId != AppScript::kPlayAsDialog || itemId != kList) {
        return;
    }
    const int index = SelectedIndex();
    // The prompt opens the enter-name dialog as soon as it is selected.
    if (index == 0) {
        OpenEnterNameDialog();
        return;
    }
    if (_deleteButton) {
        _deleteButton->SetInactive(false);
    }
    const unsigned now = Ticks::Now();
    // A second selection of the same entry within kDoubleClickMs is a double click: index 2 at
    // 1000 and again at 1300 ms differ by 300 < 500. The unsigned subtraction stays right across a
    // wrap of the tick count. Clearing _lastClickIndex keeps a third click from counting again,
    // and Return goes to the OK item.
    if (index == _lastClickIndex && now - _lastClickTime < kDoubleClickMs) {
        _lastClickIndex = -1;
        KeyDown(SDLK_RETURN, KMOD_NONE, 13, true);
        return;
    }
    _lastClickIndex = index;
    _lastClickTime = now;
}
