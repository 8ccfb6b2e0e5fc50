#pragma once

#include <string>

#include "CastMemberImage.h"
#include "Color.h"
#include "Dimension.h"

class Cast;
class ConfigFile;
class CueListener;
class Font;
class ImageResource;
class RemoveListener;

// Text rendered once into a private per-pixel frame sheet, then shown as an ordinary image
// sprite: it moves, fades, scales, rotates and runs animation scripts like any picture, and its
// scripts may change its text, colour and spacing. Justification: 1 left, 2 centred, 3 right.
class CastMemberTextImage : public CastMemberImage {
public:
    // Automatic size, centred, no font.
    CastMemberTextImage();
    // A width of 0 makes the sprite as wide as its text.
    CastMemberTextImage(Cast* cast, const std::string& text, Font* font, Color color, int x, int y,
                        int priority, int width, int spacing);
    // An animated text sprite; the script's text keys set its text (see CastMemberImage).
    CastMemberTextImage(const std::string& scriptName, ConfigFile* scriptFile,
                        CueListener* animationListener, RemoveListener* removeListener);
    CastMemberTextImage(const CastMemberTextImage&) = delete;
    CastMemberTextImage& operator=(const CastMemberTextImage&) = delete;
    ~CastMemberTextImage() override;

    using CastMemberImage::Init;
    using CastMemberImage::Justify;

    int GetClassMemberType() override;
    void SetDropShadow(int dx, int dy, Color color, int alpha) override;
    // Script steps: Text and FontCol, and Spacing; image scripts ignore them.
    void TrySetText() override;
    void TrySetSpacing() override;
    void Init(const std::string& text, Font* font, Color color, int width, int spacing) override;
    // The one-value form scripts use: applied and redrawn.
    void Justify(int justification) override;

    // Renders the text into a new sheet and shows it.
    virtual void CreateImage();
    virtual Color GetColor();
    virtual Font* GetFont();
    virtual std::string GetText();
    virtual void Justify(int justification, bool redraw);
    virtual void SetAutoSize(bool on);
    virtual void SetColor(Color color, bool redraw);
    virtual void SetFont(Font* font);
    // resetSize: the sprite first shrinks to nothing, so that an automatic size fits the text
    // anew. An empty text shows a single space.
    virtual void SetText(const std::string& text, bool resetSize);
    virtual void SetTextNumber(int number, bool formatted);
    // The text's width with the spacing added between characters.
    virtual int GetTextW();
    virtual void SetSpacing(int spacing, bool redraw);

    ImageResource* GetTextResource() { return _textResource; }
    bool GetAutoSize() const { return _autoSize; }
    int GetJustify() const { return _justify; }
    int GetSpacing() const { return _spacing; }

protected:
    // Text, colour, size and font back to the defaults of a new text image.
    void ResetText();
    // The measured text with the spacing between its characters.
    Dimension MeasureText();

    int _ascent = 0;
    std::string _text;
    Color _color;
    int _justify = 2;
    ImageResource* _textResource = nullptr;
    Dimension _textDim;
    bool _autoSize = true;
    Font* _font = nullptr;
    int _textWidth = 0;
    int _spacing = 0;
};
