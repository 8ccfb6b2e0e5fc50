/*
 * A text control whose look (justify, font, colour, shadow) comes in layers. The theme's
 * "controllabel" section is read first, then the control's own section, and each key defaults to
 * the value so far. It owns its font and releases it through ConfigFile::SafeFontDelete. Load
 * returns whether "str" was set.
 */
#include "ControlLabel.h"

#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Font.h"
#include "Framework.h"

ControlLabel::ControlLabel() : ControlLabel(kLabel) {}

ControlLabel::ControlLabel(int type) : Control(type) {}

ControlLabel::~ControlLabel() {
    ConfigFile::SafeFontDelete(_font);
}

void ControlLabel::ReadLook(ConfigFile* config, const std::string& section) {
    _justify = ReadInt(config, section, "justify", _justify);
    // A section without a font definition keeps the font so far.
    if (Font* font = config->GetFont(section)) {
        // The earlier font is released before it is replaced, so a theme font is let go when the
        // section brings its own.
        ConfigFile::SafeFontDelete(_font);
        _font = font;
    }
    _color = config->ValueAsColor(section, "col", _color);
    _shadowDepth = ReadInt(config, section, "shadowdepth", _shadowDepth);
    _shadowColor = config->ValueAsColor(section, "shadowcol", _shadowColor);
}

bool ControlLabel::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    Framework* app = Framework::GetApp();
    // With no app or no theme config, only the section's keys and the built-in defaults apply.
    if (ConfigFile* theme = app ? app->GetThemeConfig() : nullptr) {
        ReadLook(theme, "controllabel");
    }
    // Its result is ignored here, so success rests on the text alone.
    Control::Load(config, section);
    // The "empty" default doubles as the missing-text marker that HasText tests.
    _text = ReadString(config, section, "str", "empty");
    _dim = config->ValueAsDimension(section, "dim", _dim);
    ReadLook(config, section);
    return HasText();
}

void ControlLabel::ApplyTextLook(DialogItem* item) {
    if (!item) {
        return;
    }
    item->SetShadowColor(_shadowColor);
    item->SetTextProperties(_text, _font, _color, _shadowDepth);
}

void ControlLabel::AddTo(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    // The item starts with the "empty" placeholder; ApplyTextLook then puts in the real text.
    DialogItem* item =
        dialog->AddText("empty", _pos.x, _pos.y, _id, _color, _font, _justify, _dim.w);
    ApplyTextLook(item);
    SetItem(item);
}

int ControlLabel::GetW() {
    return _font ? _font->TextDim(_text).w : 0;
}

int ControlLabel::GetH() {
    // Reports a height of 0 whatever the text.
    return 0;
}
