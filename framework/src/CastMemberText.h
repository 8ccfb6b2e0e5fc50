#pragma once

#include <memory>
#include <string>

#include "CastMember.h"
#include "Color.h"
#include "Dimension.h"

class ButtonListener;
class Canvas;
class Cast;
class Font;
class Receiver;
class TextSurface;

// A line of text painted straight from three renderings: a shadow copy offset right and down,
// then the text in its normal colour, or in its highlight colour while the pointer is over it,
// so that a text can act as a button. Justification: 1 left, 2 centred, 3 right.
class CastMemberText : public CastMember {
public:
    CastMemberText();
    CastMemberText(Cast* cast, const std::string& text, Font* font, Color color, Color color2,
                   Color shadowColor, int boxWidth, int x, int y, int priority);
    CastMemberText(const CastMemberText&) = delete;
    CastMemberText& operator=(const CastMemberText&) = delete;
    ~CastMemberText() override;

    int GetClassMemberType() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool inside) override;
    // Tells the listener; the click is not consumed.
    bool Clicked(Receiver* receiver, int button) override;
    void Paint(Canvas* canvas, Rectangle* area) override;
    void OnAlpha(int alpha) override;

    // A highlight colour different from the normal one makes the text answer the mouse.
    virtual void Init(const std::string& text, Font* font, Color color, Color color2,
                      Color shadowColor, int boxWidth);
    virtual void SetExtraShadow(bool on);
    virtual void SetNoShadow(bool on);
    virtual void SetColor(Color color);
    virtual void SetColor2(Color color);
    virtual void SetColorBoth(Color color);
    virtual void SetShadowColor(Color color);
    // Stored only: justification and the shadow settings act at the next text change or paint.
    virtual void Justify(int justify);
    virtual int JustifyOffset();
    virtual void SetShadowDist(int distance);
    virtual void SetFont(Font* font);
    virtual void SetText(const std::string& text);
    // Grouped by thousands when formatted ("1,000"), else plain "%d".
    virtual void SetTextNumber(int number, bool formatted);
    virtual std::string GetText();
    virtual Font* GetFont();
    // Re-render the normal, the highlight and the shadow copy.
    virtual void RefreshSurface1();
    virtual void RefreshSurface1Hi();
    virtual void RefreshSurface2();
    virtual void SetButtonListener(ButtonListener* listener);
    virtual void CheckDropShadow();
    // The rendered width of the normal copy.
    virtual int GetActualWidth();

protected:
    // A rendering of the text in the colour at the sprite's alpha; null without a font.
    std::unique_ptr<TextSurface> Render(const Color& color);
    // Switches between the normal and the highlight copy, repainting when it changes.
    void ShowCopy(bool highlighted);
    // Makes the sprite answer the mouse as a button does.
    void AcceptClicks();

    std::string _text;
    Dimension _textDim;
    int _justify = 1;
    int _shadowDist = 1;
    Font* _font = nullptr;
    int _ascent = 0;
    int _boxWidth = 1;
    Color _color;
    Color _color2;
    // The colour of the shadow copy; CastMember::_shadowColor is the drop shadow's.
    Color _shadowColor;
    ButtonListener* _buttonListener = nullptr;
    bool _extraShadow = false;
    bool _noShadow = false;
    std::unique_ptr<TextSurface> _surfaceNormal;
    std::unique_ptr<TextSurface> _surfaceHi;
    std::unique_ptr<TextSurface> _surfaceShadow;
    TextSurface* _surfaceShown = nullptr;
};
