/*
 * Keeps three renderings of one line of text (a normal, a highlight and a shadow copy) and paints
 * them straight onto the caller's canvas, with an optional drop shadow beneath. Changing the text,
 * font or a colour re-renders the affected copies through Render at the sprite's current alpha.
 * Mouse events only switch which existing copy is shown. Until Init runs with an open font every
 * copy is null and Paint draws nothing. A highlight colour different from the normal one makes the
 * text a clickable sprite that reports clicks to a ButtonListener.
 */
#include "CastMemberText.h"

#include <algorithm>
#include <cstdlib>

#include "ButtonListener.h"
#include "Canvas.h"
#include "Font.h"
#include "StringUtils.h"
#include "TextSurface.h"

namespace {

const char* const kSource = "framework/src/CastMemberText";
constexpr int kTypeText = 3;
constexpr int kCentred = 2;
constexpr int kRight = 3;

// All four channels count, so two colours differing only in alpha still make Init accept clicks.
bool SameColor(const Color& a, const Color& b) {
    return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB() &&
           a.GetA() == b.GetA();
}

}  // namespace

CastMemberText::CastMemberText() {
    SetName("CastMemberText");
}

CastMemberText::CastMemberText(Cast* cast, const std::string& text, Font* font, Color color,
                               Color color2, Color shadowColor, int boxWidth, int x, int y,
                               int priority)
    : CastMember(cast, x, y, priority) {
    SetName("CastMemberText");
    Init(text, font, color, color2, shadowColor, boxWidth);
}

CastMemberText::~CastMemberText() = default;

int CastMemberText::GetClassMemberType() {
    return kTypeText;
}

void CastMemberText::Init(const std::string& text, Font* font, Color color, Color color2,
                          Color shadowColor, int boxWidth) {
    _text = text;
    _color = color;
    _color2 = color2;
    _shadowColor = shadowColor;
    // A box width of 0 or less becomes 1; SetText adds the shadow distance to it for the sprite's
    // width.
    _boxWidth = std::max(boxWidth, 1);
    // SetFont renders every copy of the text just stored, so the text and colours must be set
    // before it.
    SetFont(font);
    if (!SameColor(_color, _color2)) {
        AcceptClicks();
    }
}

void CastMemberText::AcceptClicks() {
    AllowInput(true);
    AllowClicks(true);
}

// ---- Mouse ----

void CastMemberText::ShowCopy(bool highlighted) {
    // Only the shown pointer moves and no copy is rendered, so hovering costs at most a repaint.
    TextSurface* wanted = highlighted ? _surfaceHi.get() : _surfaceNormal.get();
    if (wanted != _surfaceShown) {
        _surfaceShown = wanted;
        Repaint();
    }
}

void CastMemberText::OnMouseEnter(int /*x*/, int /*y*/) {
    ShowCopy(true);
}

void CastMemberText::OnMouseExit(int /*x*/, int /*y*/) {
    ShowCopy(false);
}

void CastMemberText::OnMouseDown(int /*x*/, int /*y*/, int /*button*/) {
    ShowCopy(true);
}

void CastMemberText::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    ShowCopy(false);
}

void CastMemberText::OnMouseOver(int /*x*/, int /*y*/, bool inside) {
    ShowCopy(inside);
    Repaint();
}

bool CastMemberText::Clicked(Receiver* receiver, int button) {
    // The base handles the click first; the listener then gets this sprite's ID with the button.
    CastMember::Clicked(receiver, button);
    if (_buttonListener) {
        _buttonListener->ButtonClicked(GetID(), button);
    }
    return false;
}

void CastMemberText::SetButtonListener(ButtonListener* listener) {
    _buttonListener = listener;
}

// ---- Painting ----

int CastMemberText::JustifyOffset() {
    // Example: a box 100 wide, text 60 wide and a shadow distance of 1 give 20 when centred and 39
    // when right, leaving room for the shadow copy; any other value acts as left.
    switch (_justify) {
        case kCentred:
            return (GetW() - _textDim.w) / 2;
        case kRight:
            return GetW() - _textDim.w - _shadowDist;
        default:
            return 0;
    }
}

void CastMemberText::CheckDropShadow() {
    // Made once: a shadow copy that already has a drop shadow is left alone, so a later change of
    // drop-shadow colour or alpha reaches it only after the copy is rendered again.
    if (!ShowDropShadow() || !_surfaceShadow || _surfaceShadow->GetDropShadow()) {
        return;
    }
    // The drop shadow takes the member's shadow colour, not the colour of the shadow copy.
    _surfaceShadow->CreateDropShadow(CastMember::_shadowColor, _shadowAlpha);
    _surfaceShadow->SetAlpha(GetAlpha());
}

void CastMemberText::Paint(Canvas* canvas, Rectangle* area) {
    if (!canvas) {
        return;
    }
    CheckDropShadow();
    // The caller's clip is restored at the end, so clipping here never carries into later members.
    const Rectangle savedClip = canvas->GetClipRect();
    Rectangle clip = area ? *area : savedClip;
    canvas->SetClipRect(clip);
    const int x = GetX() + JustifyOffset();
    const int y = GetY();
    // Drawn first and clipped only to the painted area, so the drop shadow may fall outside the
    // text box.
    SDL_Surface* dropShadow = _surfaceShadow ? _surfaceShadow->GetDropShadow() : nullptr;
    if (dropShadow && ShowDropShadow()) {
        const FrPoint offset = GetShadowPos();
        canvas->Blit(dropShadow, x + offset.x, y + offset.y);
    }
    // The copies stay inside the text box, and inside the area being painted.
    clip.Intersect(*GetRect());
    canvas->SetClipRect(clip);
    // The shadow copy, and with the extra shadow a second one a pixel further, go beneath the
    // text.
    if (!_noShadow && _surfaceShadow) {
        _surfaceShadow->Blit(canvas, x + _shadowDist, y + _shadowDist);
        if (_extraShadow) {
            _surfaceShadow->Blit(canvas, x + _shadowDist + 1, y + _shadowDist + 1);
        }
    }
    if (_surfaceShown) {
        _surfaceShown->Blit(canvas, x, y);
    }
    canvas->SetClipRect(savedClip);
}

void CastMemberText::OnAlpha(int /*alpha*/) {
    // Copies without a surface are skipped; new copies get the alpha anyway through Render.
    for (TextSurface* copy : {_surfaceNormal.get(), _surfaceHi.get(), _surfaceShadow.get()}) {
        if (copy && copy->GetSurface()) {
            copy->SetAlpha(GetAlpha());
        }
    }
    Repaint();
}

// ---- Text, font and colours ----

std::unique_ptr<TextSurface> CastMemberText::Render(const Color& color) {
    if (!_font) {
        return nullptr;
    }
    // Made at the sprite's current alpha, so a copy re-rendered during a fade matches the ones it
    // replaces.
    return std::make_unique<TextSurface>(_text, _font, color, GetAlpha());
}

void CastMemberText::RefreshSurface1() {
    _surfaceNormal = Render(_color);
    _surfaceShown = _surfaceNormal.get();
}

void CastMemberText::RefreshSurface1Hi() {
    _surfaceHi = Render(_color2);
    // Also resets the shown copy to the normal one, so any re-render drops a highlight until the
    // pointer next moves.
    _surfaceShown = _surfaceNormal.get();
}

void CastMemberText::RefreshSurface2() {
    _surfaceShadow = Render(_shadowColor);
}

void CastMemberText::SetFont(Font* font) {
    if (!font) {
        // A null font is reported and ignored; the old font and renderings stay.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: font");
        return;
    }
    // Marked before the change so the area under the old rendering is repainted too.
    SetDirtyRect();
    _font = font;
    _ascent = font->IsOpen() ? font->Ascent() : 0;
    SetText(_text);
    Repaint();
}

void CastMemberText::SetText(const std::string& text) {
    SetDirtyRect();
    _text = text;
    // Without an open font the text is only stored; the old copies and size remain.
    if (!_font || !_font->IsOpen()) {
        return;
    }
    _textDim = _font->TextDim(text);
    const int shadow = std::abs(_shadowDist);
    // Example: box 100, shadow distance 1 or -1 and text 20 high give a 101 by 21 rectangle, room
    // for the offset shadow copy.
    _rect.SetDim(_boxWidth + shadow, _textDim.h + shadow);
    RefreshSurface2();
    RefreshSurface1();
    RefreshSurface1Hi();
    Repaint();
}

void CastMemberText::SetTextNumber(int number, bool formatted) {
    SetText(formatted ? StringUtils::FormatNum(number) : std::to_string(number));
}

std::string CastMemberText::GetText() {
    return _text;
}

Font* CastMemberText::GetFont() {
    return _font;
}

int CastMemberText::GetActualWidth() {
    return _surfaceNormal ? _surfaceNormal->GetW() : 0;
}

void CastMemberText::SetColor(Color color) {
    _color = color;
    RefreshSurface1();
    Repaint();
}

void CastMemberText::SetColor2(Color color) {
    _color2 = color;
    RefreshSurface1Hi();
    // This makes the text clickable even when the highlight equals the normal colour, unlike Init.
    AcceptClicks();
    Repaint();
}

void CastMemberText::SetColorBoth(Color color) {
    _color = color;
    _color2 = color;
    RefreshSurface1();
    RefreshSurface1Hi();
    Repaint();
}

void CastMemberText::SetShadowColor(Color color) {
    _shadowColor = color;
    RefreshSurface2();
    Repaint();
}

void CastMemberText::SetExtraShadow(bool on) {
    _extraShadow = on;
}

void CastMemberText::SetNoShadow(bool on) {
    _noShadow = on;
}

void CastMemberText::Justify(int justify) {
    _justify = justify;
}

void CastMemberText::SetShadowDist(int distance) {
    _shadowDist = distance;
}
