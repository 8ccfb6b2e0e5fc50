#pragma once

#include <string>

#include "Color.h"
#include "Control.h"
#include "Dimension.h"

class Font;

// A line of text in a configured dialog. Its look starts from the theme's "controllabel"
// section and the control's own section overrides any part of it.
class ControlLabel : public Control {
public:
    ControlLabel();
    ~ControlLabel() override;

    using Control::AddTo;
    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;

    const std::string& GetText() const { return _text; }
    Dimension GetDim() const { return _dim; }
    int GetJustify() const { return _justify; }
    Font* GetFont() { return _font; }
    const Color& GetColor() const { return _color; }
    int GetShadowDepth() const { return _shadowDepth; }
    const Color& GetShadowColor() const { return _shadowColor; }

protected:
    explicit ControlLabel(int type);
    // Shadow colour, shadow depth and text, applied to an item after it was added.
    void ApplyTextLook(DialogItem* item);
    // The text the item shows: "empty" (the missing-text marker) or the text read.
    bool HasText() const { return _text != "empty"; }

    std::string _text = "empty";
    Dimension _dim{40, 15};
    int _justify = 2;
    Font* _font = nullptr;
    Color _color{0, 0, 0, 255};
    int _shadowDepth = 2;
    Color _shadowColor{0, 0, 0, 255};

private:
    // Reads the look keys of one section, each defaulting to the value so far.
    void ReadLook(ConfigFile* config, const std::string& section);
};
