/*
 * Draws a progress bar into its own software canvas: a frame, an under colour, a part filled by
 * percent and a caption. Setters store values and mostly mark the caption dirty. DrawBar, run by
 * every Paint, rebuilds the caption surface when it is dirty. Paint then refreshes any scaled
 * copy, makes the drop shadow lazily from the bar or that copy, and blits shadow and bar clipped
 * to the repaint area. Alpha is kept on the bar canvas, the caption (optionally with its own
 * alpha) and the scaled copy.
 */
#include "CastMemberProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Canvas.h"
#include "Font.h"
#include "StringUtils.h"
#include "TextSurface.h"

namespace {

constexpr int kTypeProgress = 4;
// Caption text is cut to this length before the number is appended, so it fits the 512-byte
// buffer.
constexpr size_t kMaxCaptionChars = 90;
// The caption sits this far left of and above the bar's centre.
constexpr int kCaptionLeft = 10;
constexpr int kCaptionUp = 2;

// A software canvas in the screen's pixel format, or in the default format without a screen.
std::unique_ptr<Canvas> NewBarCanvas(int w, int h, SDL_PixelFormat* format) {
    if (!format) {
        return std::make_unique<Canvas>(w, h);
    }
    return std::unique_ptr<Canvas>(Canvas::CreateRGB(SDL_SWSURFACE, w, h, format->BitsPerPixel,
                                                     format->Rmask, format->Gmask, format->Bmask,
                                                     format->Amask));
}

}  // namespace

// The key colour UseTransparency(true) gives the bar canvas.
const Color CastMemberProgress::kTransparentColor(254, 0, 254, 255);

CastMemberProgress::CastMemberProgress(Cast* cast, Font* font, Color frameColor, Color fillColor,
                                       int width, int height, int x, int y, int priority)
    : CastMember(cast, x, y, priority) {
    // Init runs first because it resets the colours and font to black and null. Run after the
    // setters, it would wipe what they set.
    Init();
    SetDimensions(width, height);
    _font = font;
    SetColor(frameColor, fillColor);
    SetTextColor(frameColor);
    _barCanvas = NewBarCanvas(width, height, GetSWPixelFormat());
    // Comes after the canvas exists: SetTextAlpha runs SetAlpha, which sets the bar's alpha only
    // when there is a canvas.
    SetTextAlpha(255);
    Show();
}

CastMemberProgress::~CastMemberProgress() {
    _captionSurface.reset();
    _barCanvas.reset();
}

void CastMemberProgress::Init() {
    SetName("CastMemberProgress");
    _text.clear();
    // Leaves the caption unplaced, so the first DrawBar with a caption centres it.
    _textX = kTextNotPlaced;
    _percent = 0;
    const Color black(0, 0, 0, 255);
    _frameColor = _fillColor = _textColor = _underColor = black;
    _font = nullptr;
    _captionSurface.reset();
    _textDirty = true;
    _useTextAlpha = false;
    _textAlpha = 255;
    _scaledRectAllowed = true;
}

int CastMemberProgress::GetClassMemberType() {
    return kTypeProgress;
}

// ---- Settings ----

void CastMemberProgress::SetPercent(int percent) {
    // Kept within 0 to 100: 150 becomes 100 and -5 becomes 0.
    _percent = std::clamp(percent, 0, 100);
    Repaint();
}

void CastMemberProgress::SetColor(const Color& frame, const Color& fill) {
    _frameColor = frame;
    _fillColor = fill;
    _textDirty = true;
    Repaint();
}

void CastMemberProgress::SetTextColor(const Color& color) {
    SetDirtyRect();
    _textColor = color;
    _textDirty = true;
    Repaint();
}

void CastMemberProgress::SetUnderColor(const Color& color) {
    SetDirtyRect();
    _underColor = color;
    _textDirty = true;
    Repaint();
}

void CastMemberProgress::SetText(const std::string& text) {
    SetDirtyRect();
    _text = text;
    ReplaceTextSurface();
    // The surface was just built with the current settings, so DrawBar need not rebuild it.
    _textDirty = false;
    Repaint();
}

void CastMemberProgress::SetText(std::string text, int number) {
    text = StringUtils::CutToChars(text, kMaxCaptionChars);
    char caption[512];
    // For example, "Loading" with 250 gives "Loading 100".
    std::snprintf(caption, sizeof caption, "%s %d", text.c_str(), std::clamp(number, 0, 100));
    SetText(std::string(caption));
}

void CastMemberProgress::ReplaceTextSurface() {
    _captionSurface.reset();
    _captionSurface = std::make_unique<TextSurface>(_text, _font, _textColor, 255, 0);
    // Gives the new caption the text alpha or the member alpha, whichever applies.
    SetAlpha(GetAlpha());
}

void CastMemberProgress::SetTextAlpha(int alpha) {
    // An alpha below 1 makes the caption follow the member alpha again. The last text alpha is
    // kept but not used.
    if (alpha < 1) {
        _useTextAlpha = false;
    } else {
        _useTextAlpha = true;
        _textAlpha = LimitAlpha(alpha);
    }
    SetAlpha(GetAlpha());
}

void CastMemberProgress::SetAlpha(int alpha) {
    CastMember::SetAlpha(alpha);
    SDL_Surface* bar = _barCanvas ? _barCanvas->GetSurface() : nullptr;
    if (bar) {
        SDL_SetAlpha(bar, SDL_SRCALPHA | SDL_RLEACCEL, static_cast<Uint8>(GetAlpha()));
        // Keeps the acceleration just asked for, and fades the drop shadow alike.
        _barCanvas->SetAlpha(GetAlpha());
    }
    if (_captionSurface) {
        _captionSurface->SetAlpha(_useTextAlpha ? _textAlpha : GetAlpha());
    }
    Repaint();
}

void CastMemberProgress::UseTransparency(bool transparent) {
    if (!_barCanvas) {
        return;
    }
    if (transparent) {
        _barCanvas->UseTransparency(kTransparentColor, false);
    } else {
        _barCanvas->ClearColorKey();
    }
    Repaint();
}

void CastMemberProgress::UseTransparency(const Color& color) {
    if (_barCanvas) {
        _barCanvas->UseTransparency(color, false);
        Repaint();
    }
}

// ---- Drop shadow and scaled copy ----

void CastMemberProgress::CheckDropShadow() {
    // The shadow is made once and kept until RefactorDropShadow deletes it. Nothing is made while
    // shadows are off or there is no canvas.
    if (!ShowDropShadow() || !_barCanvas || _barCanvas->GetDropShadow()) {
        return;
    }
    // The shadow follows what is shown: the scaled copy when there is one.
    _barCanvas->SetDropShadowSourceSurface(_scaledSurface);
    _barCanvas->CreateDropShadow(_shadowColor, _shadowAlpha);
    _barCanvas->SetAlpha(GetAlpha());
}

void CastMemberProgress::RefactorDropShadow() {
    if (_barCanvas) {
        // Only deletes the shadow; the next CheckDropShadow rebuilds it from the new source.
        _barCanvas->DeleteDropShadow();
        _barCanvas->SetDropShadowSourceSurface(_scaledSurface);
    }
}

SDL_Surface* CastMemberProgress::CreateScaledSurface(float rotation, float sx, float sy,
                                                     bool smooth) {
    SDL_Surface* copy =
        _barCanvas ? _barCanvas->SuperZoomSurface(rotation, sx, sy, smooth) : nullptr;
    // The copy is made from the bar's pixels, without the bar's whole-surface alpha.
    if (copy && GetAlpha() < 255) {
        SDL_SetAlpha(copy, SDL_SRCALPHA, static_cast<Uint8>(GetAlpha()));
    }
    return copy;
}

void CastMemberProgress::UpdateScaledSurface() {
    // Only an existing scaled copy is refreshed; none is created here.
    if (!_scaledSurface) {
        return;
    }
    SDL_FreeSurface(_scaledSurface);
    _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
    if (!_scaledSurface) {
        // If the copy cannot be remade, the member falls back to unscaled painting.
        SetUnscaled();
    }
    _scaledRect.SetDim(GetScaledWidth(), GetScaledHeight());
    if (ShowDropShadow()) {
        RefactorDropShadow();
    }
}

int CastMemberProgress::GetScaledWidth() {
    if (_scaledSurface) {
        return _scaledSurface->w;
    }
    return _barCanvas ? _barCanvas->GetW() : 0;
}

int CastMemberProgress::GetScaledHeight() {
    if (_scaledSurface) {
        return _scaledSurface->h;
    }
    return _barCanvas ? _barCanvas->GetH() : 0;
}

int CastMemberProgress::GetScaledX() {
    const int barW = _barCanvas ? _barCanvas->GetW() : 0;
    // Centres the scaled picture on the bar: a 200-wide bar with a 100-wide copy starts 50 pixels
    // right of X.
    return GetX() + (barW - GetScaledWidth()) / 2;
}

int CastMemberProgress::GetScaledY() {
    const int barH = _barCanvas ? _barCanvas->GetH() : 0;
    return GetY() + (barH - GetScaledHeight()) / 2;
}

Rectangle* CastMemberProgress::GetScaledRect() {
    // The plain rectangle serves when there is no canvas, at full size, or when scaled rectangles
    // are not allowed.
    if (!_barCanvas || ScaleIsFullSize() || !_scaledRectAllowed) {
        return GetRect();
    }
    const FrPoint shadow = GetShadowPos();
    // Widened to take in the shadow. With a shadow offset of (-7, 5), the rectangle starts 7
    // pixels further left, is 7 wider and 5 taller.
    _scaledRect.Set(GetScaledX() + std::min(shadow.x, 0), GetScaledY() + std::min(shadow.y, 0),
                    GetScaledWidth() + std::abs(shadow.x), GetScaledHeight() + std::abs(shadow.y));
    return &_scaledRect;
}

// ---- Painting ----

void CastMemberProgress::DrawBar() {
    const int w = GetW();
    const int h = GetH();
    _barCanvas->DrawRect(Rectangle(0, 0, w, h), _frameColor);
    // The inside of the 1-pixel frame, where the fill is drawn.
    _barCanvas->FillRect(Rectangle(1, 1, w - 2, h - 2), _underColor);
    if (_percent > 0) {
        // The fill's width is integer-scaled: with w 102 at 50%, it is 100 * 50 / 100 = 50 pixels.
        _barCanvas->FillRect(Rectangle(1, 1, (w - 2) * _percent / 100, h - 2), _fillColor);
    }
    if (_text.empty()) {
        return;
    }
    if (_textDirty) {
        ReplaceTextSurface();
        _textDirty = false;
    }
    if (!_captionSurface) {
        return;
    }
    // Placed once: a later caption keeps the place of the first.
    if (_textX == kTextNotPlaced) {
        // Centred across the bar, then moved kCaptionLeft pixels left.
        _textX = (w - _captionSurface->GetW()) / 2 - kCaptionLeft;
    }
    _captionSurface->Blit(_barCanvas.get(), _textX, (h - _captionSurface->GetH()) / 2 - kCaptionUp);
}

void CastMemberProgress::Paint(Canvas* canvas, Rectangle* area) {
    if (!canvas || !_barCanvas || !_barCanvas->GetSurface()) {
        return;
    }
    // The canvas clip is put back after painting, so members painted later are not limited to this
    // bar's area.
    const Rectangle savedClip = canvas->GetClipRect();
    // Nothing is drawn outside the area being repainted, or the bar would cover members in
    // front of it that are not repainted there.
    const Rectangle limit = area ? *area : savedClip;

    // The bar and its scaled copy are brought up to date first: the drop shadow is made from
    // them, and a shadow made from a canvas not yet drawn would stay empty.
    DrawBar();
    if (_scaledSurface) {
        UpdateScaledSurface();
    }
    const Rectangle shown = ShownArea();
    CheckDropShadow();
    SDL_Surface* dropShadow = _barCanvas->GetDropShadow();
    if (dropShadow && ShowDropShadow()) {
        Rectangle shadowArea(shown);
        shadowArea.Offset(GetShadowPos());
        // The shadow is drawn only where its offset area meets the limit.
        canvas->SetClipRect(shadowArea - limit);
        canvas->Blit(dropShadow, shadowArea.x, shadowArea.y);
    }
    canvas->SetClipRect(shown - limit);
    if (_scaledSurface) {
        canvas->Blit(_scaledSurface, shown.x, shown.y);
    } else {
        // Unscaled, the bar canvas itself is blitted at the member's rectangle.
        canvas->Blit(_barCanvas.get(), shown.x, shown.y);
    }
    canvas->SetClipRect(savedClip);
}

Rectangle CastMemberProgress::ShownArea() {
    if (_scaledSurface) {
        // The scaled copy's area, centred on the bar by GetScaledX and GetScaledY.
        return Rectangle(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
    }
    return *GetRect();
}
