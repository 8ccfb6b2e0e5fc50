/*
 * Renders a line of text into a one-frame per-pixel sheet and hands it to the image-sprite base,
 * which then moves, fades and animates it like any picture. Each change of text, font, colour,
 * spacing or justification that asks for a redraw goes through CreateImage. CreateImage measures
 * the text, builds a new sheet at least as wide as the sprite and places the rendering by
 * justification. Nothing is drawn until an open font is set, and SetFont makes the first
 * rendering. Script steps read the Text, FontCol and Spacing keys of the current state and reuse
 * the same setters.
 */
#include "CastMemberTextImage.h"

#include <algorithm>

#include "Canvas.h"
#include "Font.h"
#include "Image.h"
#include "ImageResource.h"
#include "StringUtils.h"
#include "TextSurface.h"

namespace {

const char* const kSource = "framework/src/CastMemberTextImage";
constexpr int kTextImageType = 11;
constexpr int kCentred = 2;
constexpr int kRight = 3;
// The side of the picture when the text renders to nothing.
constexpr int kEmptySide = 8;

}  // namespace

CastMemberTextImage::CastMemberTextImage() {
    ResetText();
    SetName("CastMemberTextImage");
}

// No image yet: the base hides the sprite until the text is drawn.
CastMemberTextImage::CastMemberTextImage(Cast* cast, const std::string& text, Font* font,
                                         Color color, int x, int y, int priority, int width,
                                         int spacing)
    : CastMemberImage(cast, static_cast<Image*>(nullptr), x, y, priority, false) {
    ResetText();
    SetName("CastMemberTextImage");
    // Init renders through SetFont; Show is needed because the base was given no image.
    Init(text, font, color, width, spacing);
    Show();
}

CastMemberTextImage::CastMemberTextImage(const std::string& scriptName, ConfigFile* scriptFile,
                                         CueListener* animationListener,
                                         RemoveListener* removeListener)
    : CastMemberImage(scriptName, scriptFile, animationListener, removeListener) {
    ResetText();
    SetName("CastMemberTextImage");
}

CastMemberTextImage::~CastMemberTextImage() = default;

void CastMemberTextImage::ResetText() {
    _ascent = 0;
    _text.clear();
    _color = Color(255, 255, 255, 255);
    _justify = kCentred;
    _textDim = Dimension();
    _autoSize = true;
    _font = nullptr;
    _textWidth = 0;
    _spacing = 0;
}

int CastMemberTextImage::GetClassMemberType() {
    return kTextImageType;
}

void CastMemberTextImage::SetDropShadow(int dx, int dy, Color color, int alpha) {
    CastMember::SetDropShadow(dx, dy, color, alpha);
    // A shadow already made keeps its old colour and opacity unless it is made again.
    RefactorDropShadow();
}

void CastMemberTextImage::Init(const std::string& text, Font* font, Color color, int width,
                               int spacing) {
    ResetText();
    _text = text;
    _color = color;
    // The width is applied before the font so that the first rendering, made by SetFont, lays out
    // against it.
    _autoSize = width == 0;
    SetDimensions(width, GetH());
    _textWidth = width;
    _spacing = spacing;
    SetFont(font);
    if (!_font || !_font->IsOpen()) {
        return;
    }
    _textDim = MeasureText();
    // Ends with the sprite exactly as tall as the measured text, one pixel less than SetFont alone
    // leaves.
    SetDimensions(GetW(), _textDim.h);
}

// ---- Text, font, colour and layout ----

Dimension CastMemberTextImage::MeasureText() {
    // Called only once an open font is set; each caller checks first.
    Dimension size = _font->TextDim(_text);
    // The spacing goes between characters, so a character of several bytes counts once.
    const int characters = static_cast<int>(StringUtils::CharCount(_text));
    if (characters > 0) {
        // Example: three characters measuring 30 pixels with a spacing of 2 give 30 + 2 × 2 = 34;
        // empty text gets no spacing.
        size.w += _spacing * (characters - 1);
    }
    return size;
}

void CastMemberTextImage::SetFont(Font* font) {
    if (!font) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: font");
        return;
    }
    // A closed font is still stored but renders nothing until it is set again.
    _font = font;
    if (!font->IsOpen()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: font->IsOpen()");
        return;
    }
    _ascent = font->Ascent();
    // Renders the current text without shrinking first, then leaves the sprite one pixel taller
    // than the text.
    SetText(_text, false);
    SetDimensions(GetW(), MeasureText().h + 1);
}

void CastMemberTextImage::SetText(const std::string& text, bool resetSize) {
    if (resetSize) {
        // A sprite width of 0 makes CreateImage size the sheet to the rendering and place it at
        // offset 0 whatever the justification.
        SetDimensions(0, 0);
    }
    // An empty text becomes one blank so the renderer always has a character to draw.
    _text = text.empty() ? " " : text;
    CreateImage();
}

void CastMemberTextImage::SetTextNumber(int number, bool formatted) {
    SetText(formatted ? StringUtils::FormatNum(number) : std::to_string(number), false);
}

void CastMemberTextImage::SetColor(Color color, bool redraw) {
    _color = color;
    if (redraw) {
        CreateImage();
    }
}

void CastMemberTextImage::SetSpacing(int spacing, bool redraw) {
    // An unchanged value returns early, so nothing is redrawn even when a redraw is asked for;
    // Justify does the same.
    if (spacing == _spacing) {
        return;
    }
    _spacing = spacing;
    if (redraw) {
        CreateImage();
    }
}

void CastMemberTextImage::Justify(int justification, bool redraw) {
    if (justification == _justify) {
        return;
    }
    _justify = justification;
    if (redraw) {
        CreateImage();
    }
}

void CastMemberTextImage::Justify(int justification) {
    Justify(justification, true);
}

void CastMemberTextImage::SetAutoSize(bool on) {
    _autoSize = on;
}

Color CastMemberTextImage::GetColor() {
    return _color;
}

Font* CastMemberTextImage::GetFont() {
    return _font;
}

std::string CastMemberTextImage::GetText() {
    return _text;
}

int CastMemberTextImage::GetTextW() {
    return _textDim.w;
}

// ---- The picture ----

void CastMemberTextImage::CreateImage() {
    if (!_font || !_font->IsOpen()) {
        return;
    }
    // Rendered fully opaque; the sprite's alpha is applied at the end through SetAlpha.
    TextSurface rendering(_text, _font, _color, 255, _spacing);
    SDL_Surface* rendered = rendering.GetSurface();
    if (!rendered) {
        // Shown as an empty sprite of the fallback size.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: textSurface->GetSurface()");
    }
    const int w = rendered && rendered->w > 0 ? rendered->w : kEmptySide;
    const int h = rendered && rendered->h > 0 ? rendered->h : kEmptySide;
    const int spriteW = GetW();
    // At least as wide as the sprite so justification has room: a 200-wide sprite with 80-pixel
    // text gets a 200-wide sheet.
    auto* sheet = new ImageResource(1, 1, std::max(spriteW, w), h, PER_PIXEL_FORMAT);
    sheet->SetName("TextImage Resource: " + _text);
    _textDim = MeasureText();

    int offset = 0;
    if (_justify == kCentred) {
        // Offsets use the measured width with spacing; in the example above centring gives (200 −
        // 80) / 2 = 60.
        offset = (spriteW - _textDim.w) / 2;
    } else if (_justify == kRight) {
        offset = spriteW - _textDim.w;
    }
    // Never left of the sheet, and never so far right that the text no longer fits in it.
    offset = std::clamp(offset, 0, std::max(0, sheet->GetW() - w));
    if (rendered) {
        Canvas source(rendered);
        source.CopyFrameInto(Rectangle(0, 0, w, h), sheet, offset);
        source.SetSurface(nullptr);  // the rendering keeps its surface
    }

    // The image deletes the sheet when it is replaced.
    const bool adopt = _adoptImage;
    // The caller's adoption setting is restored right after, so only this sheet is handed over.
    _adoptImage = true;
    SetImageResource(sheet, 0, 0);
    _adoptImage = adopt;
    // Kept for GetTextResource only; the image owns it.
    _textResource = sheet;
    if (!_autoSize) {
        // A fixed width is put back after the new sheet is set, so the text box keeps its given
        // width.
        SetDimensions(_textWidth, GetH());
    }
    if (_image && _image->GetCanvas()) {
        // Transparency comes from the alpha channel.
        _image->GetCanvas()->ClearColorKey();
    }
    Repaint();
    SetAlpha(GetAlpha());
}

// ---- Script steps ----

void CastMemberTextImage::TrySetText() {
    if (_isImageAnim) {
        return;
    }
    // A missing or empty Text key leaves the text as it is.
    const std::string text = ReadString(_stateSection, "Text", "");
    if (!text.empty()) {
        SetText(text, false);
    }
    // Defaulting to the current colour means a missing FontCol key causes no redraw; when both
    // keys change the text is rendered twice.
    const Color color = ReadColor(_stateSection, "FontCol", _color);
    if (!color.Equals(_color)) {
        SetColor(color, true);
    }
}

void CastMemberTextImage::TrySetSpacing() {
    if (_isImageAnim) {
        return;
    }
    // kNotGiven marks an absent key; an equal spacing is skipped.
    const int spacing = ReadInt(_stateSection, "Spacing", kNotGiven);
    if (spacing != kNotGiven && spacing != _spacing) {
        SetSpacing(spacing, true);
    }
}
