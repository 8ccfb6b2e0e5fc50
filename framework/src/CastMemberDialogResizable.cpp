/*
 * Builds a dialog from a configuration section: its options are read (the "dialog" section first
 * as defaults), its controls are added, and its size is worked out from the wrapped text, the
 * button-like controls and the items, then padded to whole background tiles. The frame is painted
 * from the background control's tile sheet (corners, edges, middle) or its single picture into an
 * image that becomes the dialog's background, and the text is then laid out as one text item per
 * line. Header and footer bands are filled with a transparent key colour. SetHTMLText adds text
 * lines with a small tag set instead of the configured text.
 */
#include "CastMemberDialogResizable.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "AnimationManager.h"
#include "Canvas.h"
#include "ConfigFile.h"
#include "Control.h"
#include "ControlAnimation.h"
#include "ControlBackground.h"
#include "DialogItem.h"
#include "Font.h"
#include "Framework.h"
#include "Image.h"
#include "StringUtils.h"

namespace {

const char* const kSource = "framework/src/CastMemberDialogResizable";
constexpr int kResizableType = 9;
constexpr int kVertical = 1;
constexpr int kJustifySpan = 2;
constexpr int kLinkItemId = 5;
// Header and footer areas are filled with this colour, the frame's transparent key.
const Color kHeaderKey(255, 255, 0);

// Controls counted as the button row when sizing the dialog.
bool IsButtonLike(int type) {
    return type == Control::kButton || type == Control::kCheckBox || type == Control::kRadio ||
           type == Control::kRadioSet;
}

// What an item covers from its position: its frame, else its text, else its box.
void ItemExtent(DialogItem* item, int& w, int& h) {
    // A frame size of zero or less means the item has no frame; then the larger of its text and
    // box sizes is used.
    w = item->GetFrameWidth();
    h = item->GetFrameHeight();
    if (w <= 0 || h <= 0) {
        const Dimension text = item->GetTextSize();
        const Dimension box = item->GetBoxSize();
        w = std::max({w, text.w, box.w});
        h = std::max({h, text.h, box.h});
    }
}

// The text between the tags when the line holds both; otherwise false.
bool TakeTagged(std::string& line, const std::string& open, const std::string& close) {
    const size_t start = line.find(open);
    if (start == std::string::npos) {
        return false;
    }
    const size_t end = line.find(close, start + open.size());
    if (end == std::string::npos) {
        return false;
    }
    line = line.substr(start + open.size(), end - start - open.size());
    return true;
}

}  // namespace

CastMemberDialogResizable::CastMemberDialogResizable(ConfigFile* /*config*/, Cast* cast, int id,
                                                     DialogAttributes* attributes,
                                                     DialogListener* listener)
    : CastMemberDialogImage(cast, id, attributes, listener) {
    SetName("CastMemberDialogResizable");
}

CastMemberDialogResizable::~CastMemberDialogResizable() {
    // The items go first: they may still point at the frame image and the font.
    Clear();
    delete _frameImage;
    ConfigFile::SafeFontDelete(_font);
}

int CastMemberDialogResizable::GetClassMemberType() {
    return kResizableType;
}

bool CastMemberDialogResizable::KeepsPositionOnShow() {
    // True: Init has already placed the dialog from its pos setting, so a Show asked to centre
    // keeps that place.
    return true;
}

FrPoint CastMemberDialogResizable::GetCfgPos() {
    return _cfgPos;
}

void CastMemberDialogResizable::HandleButtonClicked(int /*itemId*/, int /*button*/) {}

void CastMemberDialogResizable::RepositionControls(int /*buttonsTop*/, int /*width*/) {}

ControlBackground* CastMemberDialogResizable::Background() {
    return dynamic_cast<ControlBackground*>(GetBackgroundControl());
}

int CastMemberDialogResizable::GetHeaderHeight() {
    ControlBackground* background = Background();
    return background ? background->GetHeaderHeight() : 0;
}

bool CastMemberDialogResizable::UsesTiles() {
    ControlBackground* background = Background();
    return background && background->GetTileImage();
}

int CastMemberDialogResizable::GetH() {
    // Once a frame has been painted its height is the dialog's height.
    return _frameImage ? _frameImage->GetH() : CastMemberDialogImage::GetH();
}

Font* CastMemberDialogResizable::TextFont() {
    if (_font) {
        return _font;
    }
    Framework* app = Framework::GetApp();
    // Falls back to the framework's default font; null when there is no application.
    return app ? app->GetFrameworkFont(Framework::kDefaultFont) : nullptr;
}

void CastMemberDialogResizable::LoadConfigOptions(ConfigFile* config, const std::string& section) {
    if (!config) {
        return;
    }
    // Every number here is a size, a distance or a small choice.
    auto readInt = [&](const char* key, int current) {
        return ClampToInt(config->Value(section, key, static_cast<double>(current)),
                          -kMaxScreenCoordinate, kMaxScreenCoordinate);
    };
    _text = static_cast<std::string>(config->Value(section, "text", _text));
    _controlsSection =
        static_cast<std::string>(config->Value(section, "controls", _controlsSection));
    _cfgPos = config->ValueAsPoint(section, "pos", _cfgPos);
    _orientation = readInt("orientation", _orientation);
    _buttonSpacing = readInt("buttonspacebetween", _buttonSpacing);
    _fontColor = config->ValueAsColor(section, "fontcolor", _fontColor);
    _justify = readInt("justify", _justify);
    _margin = readInt("margin", _margin);
    _maxLines = readInt("maxlines", _maxLines);
    _minSize = config->ValueAsPoint(section, "minsize", _minSize);
    _shortestFullLine = readInt("shortestfullline", _shortestFullLine);
    _xOffset = readInt("xoffset", _xOffset);
    _shadowDepth = readInt("shadowdepth", _shadowDepth);
    _shadowColor = config->ValueAsColor(section, "shadowcol", _shadowColor);
    _textOffset = config->ValueAsPoint(section, "textoffset", _textOffset);
    // Reading the shared "dialog" section drops any font loaded before, so a section without its
    // own font falls back to the default.
    if (section == "dialog") {
        ConfigFile::SafeFontDelete(_font);
        _font = nullptr;
    }
    if (Font* font = config->GetFont(section)) {
        ConfigFile::SafeFontDelete(_font);
        _font = font;
    }
}

void CastMemberDialogResizable::Init(ConfigFile* config, const std::string& section) {
    if (!config) {
        return;
    }
    _sectionName = section;
    // Options from "dialog" are read first so that the named section only overrides what it sets.
    if (section != "dialog") {
        LoadConfigOptions(config, "dialog");
    }
    LoadConfigOptions(config, section);
    // A controls value of "0" leaves the dialog without controls, size or frame.
    if (_controlsSection == "0") {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: _controlsSection != CL(\"0\") - section %s",
                 section.c_str());
        return;
    }
    AddControlsFromConfig(config, _controlsSection);
    ControlBackground* background = Background();
    if (!background) {
        // Without its frame the dialog stays unshowable rather than trapping the player.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: bg - section %s has no background control",
                 section.c_str());
        return;
    }
    const int header = background->GetHeaderHeight();
    const int footer = background->GetFooterHeight();
    int w = 0;
    int h = 0;
    int textTop = 0;
    int buttonsTop = 0;
    // Sizing must come after AddControlsFromConfig, since the button row and item extents are
    // taken from what was added.
    CalculateDialogDims(w, h, textTop, buttonsTop, header, footer);
    SetDimensions(w, h);

    Framework* app = Framework::GetApp();
    const int appW = app ? app->GetAppWidth() : (_animationManager ? _animationManager->GetW() : w);
    const int appH =
        app ? app->GetAppHeight() : (_animationManager ? _animationManager->GetH() : h);
    // A pos of -1 centres on that axis: an 800-wide application and a 300-wide dialog give x =
    // 250. Without an application or animation manager the dialog's own size is used, giving 0.
    const int x = _cfgPos.x == -1 ? (appW - w) / 2 : _cfgPos.x;
    const int y = _cfgPos.y == -1 ? (appH - h) / 2 : _cfgPos.y;
    Move(x, y, false);

    PaintFrame(w, h, header, footer);

    // Text starts inside the margin, half of the tile padding and the configured offset.
    int textX = _margin + _tilePadX / 2 + _textOffset.x;
    const int textY = _tilePadY / 2 + _textOffset.y + textTop;
    int width = _textWidth;
    // With span justification and text narrower than the dialog, each line gets the whole dialog
    // width, starting at the text offset.
    if (_justify == kJustifySpan && _textWidth < w) {
        width = w;
        textX = _textOffset.x;
    }
    AddTextBlock(textX, textY, width);
    // Controls are placed after the text, from the buttons' top computed by CalculateDialogDims.
    RepositionControls(buttonsTop, w);
    PinAdjust(_margin, header, footer);
    if (header != 0 || footer != 0) {
        UseTransparentBackground();
    }
    AllowDragging(true);
}

void CastMemberDialogResizable::PaintFrame(int w, int h, int header, int footer) {
    // On failure the previous frame image, if any, stays in use.
    auto* canvas = new Canvas(w, h, GetSWPixelFormat());
    if (!canvas->GetSurface()) {
        delete canvas;
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "No surface for a %d x %d dialog frame", w, h);
        return;
    }
    if (header != 0 || footer != 0) {
        // The whole canvas is first filled with the key colour; the tiles then cover all but the
        // header and footer bands, which stay transparent.
        canvas->FillRect(Rectangle(0, 0, static_cast<Sint16>(w), static_cast<Sint16>(h)),
                         kHeaderKey);
    }
    if (UsesTiles()) {
        PaintBackground(canvas, w, h, header, footer);
        PaintEdges(canvas, w, h, header, footer);
        PaintCorners(canvas, w, h, header, footer);
    } else if (Image* picture = Background()->GetImage()) {
        // A background without tiles shows its picture instead.
        picture->Blit(canvas, 0, header);
    }
    // The previous frame is replaced, so calling Init again does not keep the old picture.
    delete _frameImage;
    _frameImage =
        new Image(canvas, Rectangle(0, 0, static_cast<Sint16>(w), static_cast<Sint16>(h)));
    // A canvas made for an earlier frame would have the wrong size.
    if (_canvas && (_canvas->GetW() != w || _canvas->GetH() != h)) {
        CreateCanvas(w, h);
    }
    InitBackground(_frameImage, false);
}

Image* CastMemberDialogResizable::Tile(int column, int row) {
    ControlBackground* background = Background();
    Image* tiles = background ? background->GetTileImage() : nullptr;
    if (tiles) {
        // The same sheet image is returned with its frame moved, so callers may keep the pointer
        // and only call Tile again to pick another frame.
        tiles->SetFrame(column, row);
    }
    return tiles;
}

void CastMemberDialogResizable::PaintBackground(Canvas* canvas, int w, int h, int header,
                                                int footer) {
    ControlBackground* background = Background();
    // The middle frame of the sheet is the fill tile.
    Image* tile = Tile(background->GetTileCols() / 2, background->GetTileRows() / 2);
    if (!tile) {
        return;
    }
    // Sizes of at least 1 keep the loops below from stalling on an empty tile.
    const int tw = std::max(tile->GetW(), 1);
    const int th = std::max(tile->GetH(), 1);
    // Fills between the edge tiles: from one tile below the header to before the bottom edge row,
    // and from one tile in from the left to before the right edge column.
    for (int y = header + th; y < h + header - th - footer; y += th) {
        for (int x = tw; x < w - tw; x += tw) {
            tile->Blit(canvas, x, y);
        }
    }
}

void CastMemberDialogResizable::PaintEdges(Canvas* canvas, int w, int h, int header, int footer) {
    ControlBackground* background = Background();
    const int cols = background->GetTileCols();
    const int rows = background->GetTileRows();
    // The top edge uses the middle column of the first row; its size is used for all four edges.
    Image* tile = Tile(cols / 2, 0);
    if (!tile) {
        return;
    }
    const int tw = std::max(tile->GetW(), 1);
    const int th = std::max(tile->GetH(), 1);
    for (int x = tw; x < w - tw; x += tw) {
        tile->Blit(canvas, x, header);
    }
    // Reframes the same image, so tile now draws the bottom middle frame.
    Tile(cols / 2, rows - 1);
    for (int x = tw; x < w - tw; x += tw) {
        tile->Blit(canvas, x, h - th - footer);
    }
    Tile(0, rows / 2);
    for (int y = header + th; y < h + header - th - footer; y += th) {
        tile->Blit(canvas, 0, y);
    }
    Tile(cols - 1, rows / 2);
    for (int y = header + th; y < h + header - th - footer; y += th) {
        tile->Blit(canvas, w - tw, y);
    }
}

void CastMemberDialogResizable::PaintCorners(Canvas* canvas, int w, int h, int header, int footer) {
    ControlBackground* background = Background();
    const int cols = background->GetTileCols();
    const int rows = background->GetTileRows();
    Image* tile = Tile(0, 0);
    if (!tile) {
        return;
    }
    // The corners take their size from the top-left frame.
    const int tw = tile->GetW();
    const int th = tile->GetH();
    tile->Blit(canvas, 0, header);
    Tile(cols - 1, 0);
    tile->Blit(canvas, w - tw, header);
    Tile(cols - 1, rows - 1);
    tile->Blit(canvas, w - tw, h - th - footer);
    Tile(0, rows - 1);
    tile->Blit(canvas, 0, h - th - footer);
}

void CastMemberDialogResizable::CalculateButtonDims(int& w, int& h) {
    w = h = 0;
    int count = 0;
    for (Control* control : _controls) {
        if (!IsButtonLike(control->GetType())) {
            continue;
        }
        const int cw = control->GetW();
        const int ch = control->GetH();
        // Vertical buttons stack: the widest sets the width and the heights add up, with spacing
        // between them; three 40-high buttons with spacing 10 give 140. Horizontal buttons add
        // widths, without spacing, and take the tallest height.
        if (_orientation == kVertical) {
            w = std::max(w, cw);
            h += ch;
        } else {
            w += cw;
            h = std::max(h, ch);
        }
        ++count;
    }
    if (_orientation == kVertical && count > 1) {
        h += _buttonSpacing * (count - 1);
    }
}

void CastMemberDialogResizable::CalculateDialogDims(int& w, int& h, int& textTop, int& buttonsTop,
                                                    int header, int footer) {
    CalculateTextDims(_textWidth, _textHeight, _shortestFullLine);
    int buttonsW = 0;
    int buttonsH = 0;
    CalculateButtonDims(buttonsW, buttonsH);
    // Text and buttons start below the header, the margin and half of the vertical tile padding.
    textTop = buttonsTop = _margin + _tilePadY / 2 + header;
    if (_textWidth > 0 || _textHeight > 0) {
        // With text, the buttons go below it plus one spacing.
        buttonsTop += _textHeight + _buttonSpacing;
    }
    int bottom = buttonsTop + buttonsH;
    int right = _margin + std::max(buttonsW, _textWidth);
    // Items already added widen or lengthen the dialog when they reach past the text and buttons.
    for (DialogItem* item : _items) {
        int iw = 0;
        int ih = 0;
        ItemExtent(item, iw, ih);
        right = std::max(right, item->GetX() + iw);
        bottom = std::max(bottom, item->GetY() + ih);
    }
    // The minimum size applies before the margin is added on the right and bottom.
    w = std::max(_minSize.x, right) + _margin;
    h = std::max(_minSize.y, bottom) + _margin;
    _tilePadX = _tilePadY = 0;
    ControlBackground* background = Background();
    Image* tiles = background ? background->GetTileImage() : nullptr;
    if (!tiles || tiles->GetW() <= 0 || tiles->GetH() <= 0) {
        return;
    }
    // Whole tiles: afterwards w - 1 is a multiple of the tile width, h - footer - 1 of its height.
    const int tw = tiles->GetW();
    const int th = tiles->GetH();
    // Example: tile width 16 and w = 100 give 99 % 16 = 3, a pad of 13 and w = 113. When w - 1 is
    // already a multiple, as with w = 97, a whole extra tile of 16 is added.
    _tilePadX = tw - (w - 1) % tw;
    _tilePadY = th - (h - footer - 1) % th;
    w += _tilePadX;
    h += _tilePadY;
}

void CastMemberDialogResizable::CalculateTextDims(int& w, int& h, int shortestFullLine) {
    w = h = 0;
    Font* font = TextFont();
    if (_text.empty() || _text == "0" || !font) {
        return;
    }
    // Each '@' is a forced line break.
    std::replace(_text.begin(), _text.end(), '@', '\n');
    size_t lineStart = 0;
    int breaks = 0;
    for (size_t i = 0; i < _text.size(); ++i) {
        const char c = _text[i];
        bool breakHere = c == '\n';
        // Word wrap: at a space, when the text since the line's start is wider than
        // shortestFullLine, the space becomes a line break.
        if (c == ' ' &&
            font->TextDim(_text.substr(lineStart, i - lineStart)).w > shortestFullLine) {
            _text[i] = '\n';
            breakHere = true;
        }
        if (!breakHere) {
            continue;
        }
        // Reaching _maxLines breaks cuts the text off at that break.
        if (++breaks == _maxLines) {
            _text.erase(i);
            DebugVar(1,
                     "Text in CastMemberDialogResizable exceeded space to provided to display it.");
            break;
        }
        lineStart = i + 1;
    }
    // The text, now with its breaks in place, is measured as a whole; AddTextBlock later splits on
    // the same breaks.
    const Dimension size = font->TextDim(_text);
    w = size.w + _textOffset.x;
    h = size.h + _textOffset.y;
}

int CastMemberDialogResizable::AddTextBlock(int x, int y, int width) {
    Font* font = TextFont();
    if (_text.empty() || _text == "0" || !font) {
        return y;
    }
    // Text items from an earlier layout are removed so that calling it again does not stack
    // copies.
    for (DialogItem* old : _textItems) {
        RemoveElementFromItems(old);
    }
    _textItems.clear();
    size_t start = 0;
    // One text item per line; a trailing line break yields one more, empty line.
    for (int line = 0; line <= _maxLines && start <= _text.size(); ++line) {
        size_t end = _text.find('\n', start);
        if (end == std::string::npos) {
            end = _text.size();
        }
        const std::string text = _text.substr(start, end - start);
        DialogItem* item = AddText(text, x, y, 0, _fontColor, font, _justify, width);
        if (item) {
            item->SetShadowColor(_shadowColor);
            item->SetTextProperties(item->GetText(), font, _fontColor, _shadowDepth);
            _textItems.push_back(item);
        }
        // An empty line still advances by the height of a space.
        y += font->TextDim(text.empty() ? " " : text).h;
        start = end + 1;
    }
    return y;
}

void CastMemberDialogResizable::SetHTMLText(std::string text, std::string link, Color color,
                                            FrPoint /*shadow*/, Font* font, Font* headingFont) {
    if (!font) {
        return;
    }
    const int x = _margin + 10;
    // Lines start below the header and margin, 10 pixels in from the margin.
    int y = GetHeaderHeight() + _margin;
    if (!headingFont) {
        headingFont = font;
    }
    font->SetStyle(0);
    size_t start = 0;
    // Splits on "<BR>"; the last piece sets start past the end, which ends the loop. Empty text
    // still adds one empty line.
    while (start <= text.size()) {
        size_t end = text.find("<BR>", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 4;
        Font* chosen = font;
        // Tags are taken in order, each from the text left by the previous one, so the style tags
        // must sit inside the heading tags to count.
        if (TakeTagged(line, "<H>", "</H>")) {
            chosen = headingFont;
        }
        // Styles replace one another: the last tag pair found wins.
        int style = 0;
        if (TakeTagged(line, "<B>", "</B>")) {
            style = 1;
        }
        if (TakeTagged(line, "<U>", "</U>")) {
            style = 4;
        }
        if (TakeTagged(line, "<I>", "</I>")) {
            style = 2;
        }
        chosen->SetStyle(style);
        DialogItem* item = AddText(line, x, y, 0, color, chosen);
        if (item) {
            item->SetTextProperties(item->GetText(), chosen, color, _shadowDepth);
        }
        // Both fonts are set back to no style after each line, since the same font objects are
        // used for every line.
        font->SetStyle(0);
        headingFont->SetStyle(0);
        y += chosen->LineSkip() - 2;
    }
    // A link of more than one character becomes clickable text with item id 5, below the last
    // line.
    if (link.size() > 1) {
        AddClickableText(link, x, y, color, font, kLinkItemId);
    }
    SetPriority(-1, false);
}

void CastMemberDialogResizable::SetInactive(int id, bool inactive) {
    // Only the first button with the id changes, and the dialog repaints only when one is found.
    for (DialogItem* button : _buttons) {
        if (button->GetID() == id) {
            button->SetInactive(inactive);
            RepaintAll(nullptr);
            return;
        }
    }
}

void CastMemberDialogResizable::Animate(unsigned time) {
    CastMemberDialogImage::Animate(time);
    // Animation controls are advanced with the same time as the dialog itself.
    for (Control* control : _controls) {
        if (control->GetType() == Control::kAnimation) {
            static_cast<ControlAnimation*>(control)->Animate(time);
        }
    }
}

void CastMemberDialogResizable::MouseDownOutsideOfDialog() {
    CastMemberDialogImage::MouseDownOutsideOfDialog();
}
