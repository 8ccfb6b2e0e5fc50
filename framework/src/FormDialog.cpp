/*
 * Builds form items for dialogs derived from CastMemberDialogResizable out of ConfigFileDialog
 * blocks. Each Add helper passes a block's position, size, font and colours to the base class's
 * AddTextInput, AddText or AddButton, and returns the item it got, which may be null. Labels and
 * titles are created empty and then given their text and shadow through SetTextProperties.
 * ShowText and TrimmedText later write and read an item's text, and return at once for a null
 * item.
 */
#include "FormDialog.h"

#include "DialogItem.h"
#include "Image.h"
#include "StringUtils.h"

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;

}  // namespace

FormDialog::FormDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, nullptr, listener) {}

DialogItem* FormDialog::AddInputField(const ConfigFileDialog::InputBlock& block, int id,
                                      char mask) {
    // The field starts empty. Its place, size, font, colours and limit come from the block, and
    // mask is passed through unchanged.
    return AddTextInput("", block._pos.x, block._pos.y, block._dim.w, block._dim.h, id, block._font,
                        block._col, block._backCol, block._limit, false, mask);
}

DialogItem* FormDialog::AddTitleLine(const ConfigFileDialog::TextBlock& block,
                                     const std::string& text) {
    DialogItem* item = AddText("", block._pos.x, block._pos.y, 0, block._col, block._font,
                               block._justify, block._dim.w);
    if (item) {
        item->SetShadowColor(block._shadowCol);
        // The shadow depth is taken from the block as it stands. AddInfoLine instead derives it
        // from the shadow colour.
        item->SetTextProperties(text, item->GetFont(), block._col, block._shadowDepth);
    }
    return item;
}

DialogItem* FormDialog::AddInfoLine(const ConfigFileDialog::InfoBlock& block, int justify,
                                    const Color& shadowColor, const std::string& text) {
    DialogItem* item =
        AddText("", block._pos.x, block._pos.y, 0, block._col, block._font, justify, block._width);
    if (item) {
        item->SetShadowColor(shadowColor);
        // An empty label keeps one blank, as in ShowText. A shadow colour with alpha 0 gives depth
        // 0, and any other alpha gives depth 1.
        item->SetTextProperties(text.empty() ? " " : text, item->GetFont(), block._col,
                                shadowColor.GetA() != 0 ? 1 : 0);
    }
    return item;
}

void FormDialog::AddClosingButtons(const ConfigFileDialog::ButtonBlock& ok,
                                   const ConfigFileDialog::ButtonBlock& cancel) {
    if (ok._img) {
        // Without an OK picture no button is made and Return gets no item. Cancel and Escape
        // follow the same rule.
        SetEnterKeyItem(AddButton(ok._img, ok._pos.x, ok._pos.y, kOkId, kOkId));
    }
    if (cancel._img) {
        SetEscKeyItem(AddButton(cancel._img, cancel._pos.x, cancel._pos.y, kCancelId, kCancelId));
    }
}

void FormDialog::ShowText(DialogItem* item, const std::string& text) {
    if (!item) {
        return;
    }
    // An empty text item keeps one blank, so it still has a height.
    item->SetText(text.empty() ? " " : text);
    item->RepaintAll();
}

std::string FormDialog::TrimmedText(DialogItem* field) {
    return field ? StringUtils::Trim(field->GetText()) : "";
}
