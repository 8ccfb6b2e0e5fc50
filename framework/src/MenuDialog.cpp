/*
 * Places the menu dialog's arranged controls when the resizable base asks for a layout, and keeps
 * the lowest y reached. Controls are handled in GetControls order; the other kinds stay where they
 * are.
 */
#include "MenuDialog.h"

#include <algorithm>
#include <vector>

#include "Control.h"

namespace {

constexpr int kVertical = 1;

// The kinds that take part in the layout; backgrounds, animations, sliders and text boxes keep
// their own places.
bool IsArranged(const Control* control) {
    return control && control->GetType() >= Control::kButton &&
           control->GetType() <= Control::kRadioSet;
}

}  // namespace

MenuDialog::MenuDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, nullptr, listener) {}

// Vertical: each control is centred on width / 2 plus the x offset and stacked down with spacing
// after each one, so the stored bottom includes one trailing spacing. Horizontal: the first
// control is the rightmost. For example, width 400, tile pad x 20, margin 30, spacing 10: a
// 100-wide control goes to x 270 and ends at 370.
void MenuDialog::RepositionControls(int buttonsTop, int width) {
    const FrPoint tilePad = GetTilePad();
    const int spacing = GetButtonSpacing();
    const int margin = GetMargin();
    int y = buttonsTop + tilePad.y / 2;
    int x = width + tilePad.x / 2 - margin;
    int bottom = y;
    for (Control* control : GetControls()) {
        if (!IsArranged(control)) {
            continue;
        }
        const int w = control->GetW();
        const int h = control->GetH();
        if (GetOrientation() == kVertical) {
            control->Move(width / 2 + GetXOffset() - w / 2, y);
            y += h + spacing;
            bottom = y;
        } else {
            x -= w + spacing;
            const int top = GetH() - h - margin;
            control->Move(x, top);
            bottom = std::max(bottom, top + h);
        }
    }
    _controlsBottom = bottom;
}
