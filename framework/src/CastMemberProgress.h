#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "CastMember.h"
#include "Color.h"

class Canvas;
class Cast;
class Font;
class TextSurface;

// A horizontal progress bar: a one-pixel frame, an inside in the "under" colour, a filled part
// proportional to a percentage and an optional caption, drawn into a canvas of its own at every
// paint so that it fades, scales, rotates and casts a drop shadow like any member.
class CastMemberProgress : public CastMember {
public:
    CastMemberProgress(Cast* cast, Font* font, Color frameColor, Color fillColor, int width,
                       int height, int x, int y, int priority);
    CastMemberProgress(const CastMemberProgress&) = delete;
    CastMemberProgress& operator=(const CastMemberProgress&) = delete;
    ~CastMemberProgress() override;

    int GetClassMemberType() override;
    void Paint(Canvas* canvas, Rectangle* area) override;
    Rectangle* GetScaledRect() override;
    void SetAlpha(int alpha) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
    void RefactorDropShadow() override;

    // Limited to 0 ... 100.
    virtual void SetPercent(int percent);
    virtual void SetColor(const Color& frame, const Color& fill);
    virtual void SetTextColor(const Color& color);
    virtual void SetUnderColor(const Color& color);
    virtual void SetText(const std::string& text);
    // The caption "text number": the text cut to 90 characters, the number limited to 0 ... 100.
    virtual void SetText(std::string text, int number);
    virtual void ReplaceTextSurface();
    // Below 1 the caption follows the sprite's alpha; otherwise it keeps this alpha.
    virtual void SetTextAlpha(int alpha);
    virtual void CheckDropShadow();
    virtual void UpdateScaledSurface();
    // True keys out the colour (254, 0, 254) of the bar (an under colour of that colour makes
    // the inside see-through); false removes the key.
    virtual void UseTransparency(bool transparent);
    virtual void UseTransparency(const Color& color);

    int GetPercent() const { return _percent; }
    const std::string& GetText() const { return _text; }
    int GetTextX() const { return _textX; }

    // The colour UseTransparency (true) keys out.
    static const Color kTransparentColor;

protected:
    void Init();
    // The bar, its caption included, drawn into the bar canvas.
    void DrawBar();
    // Where the bar shows on screen: its scaled copy's rectangle, or its own.
    Rectangle ShownArea();

    static constexpr int kTextNotPlaced = -999;

    std::string _text;
    int _textX = kTextNotPlaced;
    std::unique_ptr<Canvas> _barCanvas;
    int _percent = 0;
    Color _frameColor;
    Color _fillColor;
    Color _textColor;
    Color _underColor;
    Font* _font = nullptr;
    std::unique_ptr<TextSurface> _captionSurface;
    bool _textDirty = true;
    bool _useTextAlpha = false;
    int _textAlpha = 255;
};
