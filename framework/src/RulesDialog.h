#pragma once

#include "CastMemberDialogResizable.h"

class Cast;
class ConfigFileRulesDialog;
class DialogAttributes;
class DialogItem;
class DialogListener;

// The rules of the game ("cfg/drules.cfg") as pages of a picture, a title and a text, paged with
// next and previous buttons; it always opens at the first page.
class RulesDialog : public CastMemberDialogResizable {
public:
    static constexpr int kDoneItem = 1;
    static constexpr int kNextItem = 3;
    static constexpr int kPrevItem = 4;

    RulesDialog(ConfigFileRulesDialog* config, Cast* cast, int id, DialogAttributes* attributes,
                DialogListener* listener);

    virtual void AddItems();
    void DialogButtonClicked(int dialogId, int itemId, int button) override;

    int GetPage() const { return _page; }

private:
    int PageCount() const;
    void ShowPage();

    int _page = 1;
    ConfigFileRulesDialog* _rulesConfig;
    DialogItem* _titleItem = nullptr;
    DialogItem* _textItem = nullptr;
    DialogItem* _imageItem = nullptr;
};
