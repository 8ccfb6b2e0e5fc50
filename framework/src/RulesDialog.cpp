/*
 * Builds the rules dialog's buttons, picture, title and text from its configuration, all showing
 * page 1, and pages through the configured titles, rules and picture frames. A click on next or
 * previous moves the 1-based _page within 1 to PageCount and sets which paging buttons are active.
 * ShowPage then puts that page's title, rule text and picture frame in place and repaints.
 */
#include "RulesDialog.h"

#include <algorithm>
#include <string>

#include "ConfigFileRulesDialog.h"
#include "ControlButton.h"
#include "DialogItem.h"
#include "Sound.h"

namespace {

constexpr const char* kSelectSound = "AU_DIALOG_SELECT";
constexpr int kCentredVertically = 2;

}  // namespace

RulesDialog::RulesDialog(ConfigFileRulesDialog* config, Cast* cast, int id,
                         DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener), _rulesConfig(config) {
    // AddItems is called from the constructor, so this class's own version runs even where a
    // subclass overrides it.
    SetName("RulesDialog");
    UseTransparentBackground();
    AddItems();
}

int RulesDialog::PageCount() const {
    return _rulesConfig ? static_cast<int>(_rulesConfig->_pageTitles.size()) : 0;
}

void RulesDialog::AddItems() {
    ConfigFileRulesDialog* config = _rulesConfig;
    if (!config) {
        return;
    }
    if (config->_doneButton) {
        config->_doneButton->AddTo(this, kDoneItem, 1);
    }
    // Paging buttons exist only with two or more pages; previous starts inactive because the
    // dialog opens at page 1.
    if (PageCount() > 1) {
        if (config->_nextButton) {
            config->_nextButton->AddTo(this, kNextItem, 0);
        }
        if (config->_prevButton) {
            config->_prevButton->AddTo(this, kPrevItem, 0);
        }
        SetInactive(kPrevItem, true);
    }
    if (config->_rulesImages) {
        _imageItem = AddImage(config->_rulesImages, config->_rulesImagesPos.x,
                              config->_rulesImagesPos.y, PageCount(), 0, true, -1);
    }
    // With no pages the title and text start empty instead of reading from an empty list.
    const std::string title = PageCount() > 0 ? config->_pageTitles[0] : "";
    const std::string rule = PageCount() > 0 ? config->_pageRules[0] : "";
    const auto& titleStyle = config->_title;
    _titleItem = AddText(title, titleStyle._pos.x, titleStyle._pos.y, -1, titleStyle._col,
                         titleStyle._font, titleStyle._justify, titleStyle._width);
    if (_titleItem) {
        _titleItem->SetShadowColor(titleStyle._textShadowCol);
        _titleItem->SetTextProperties(title, titleStyle._font, titleStyle._col,
                                      titleStyle._textShadowDepth);
    }
    const auto& textStyle = config->_text;
    if (textStyle._font) {
        _textItem =
            AddTextBox(rule, textStyle._pos.x, textStyle._pos.y, textStyle._col, textStyle._font,
                       textStyle._justify, textStyle._dim, kCentredVertically, -1);
    }
    if (_textItem) {
        _textItem->SetShadowColor(textStyle._textShadowCol);
        _textItem->SetTextProperties(rule, textStyle._font, textStyle._col,
                                     textStyle._textShadowDepth);
    }
}

void RulesDialog::DialogButtonClicked(int dialogId, int itemId, int button) {
    // The base handler runs and the select sound plays for every click, the done button and other
    // dialogs' items included; only next and previous of this dialog change the page.
    CastMemberDialogResizable::DialogButtonClicked(dialogId, itemId, button);
    Sound::Play(kSelectSound, nullptr);
    if (dialogId != GetID() || (itemId != kNextItem && itemId != kPrevItem)) {
        return;
    }
    const int pages = PageCount();
    if (itemId == kNextItem) {
        // With 3 pages, next from page 2 gives 3 and disables next, and next again stays at 3;
        // previous from 2 gives 1 and disables previous.
        _page = std::min(_page + 1, pages);
        SetInactive(kNextItem, _page >= pages);
        SetInactive(kPrevItem, false);
    } else {
        _page = std::max(_page - 1, 1);
        SetInactive(kPrevItem, _page <= 1);
        SetInactive(kNextItem, false);
    }
    ShowPage();
}

void RulesDialog::ShowPage() {
    if (_page < 1 || _page > PageCount()) {
        return;
    }
    if (_titleItem) {
        _titleItem->SetText(_rulesConfig->_pageTitles[_page - 1]);
    }
    if (_textItem) {
        _textItem->SetText(_rulesConfig->_pageRules[_page - 1]);
    }
    if (_imageItem) {
        _imageItem->SetFrame(_page - 1);
    }
    RepaintAll(nullptr);
}
