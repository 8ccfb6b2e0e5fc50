/*
 * Implements one control of a CastMemberDialog, with its behaviour picked by _kind: text, text
 * boxes, text inputs, list boxes, buttons, images, icons, check boxes, radios, sliders and filled
 * boxes. Setters store state, set _dirty and mostly ask the dialog to repaint; the later Paint
 * call draws only dirty, visible items and records the drawn area in _paintRect. Text is rendered
 * into TextSurfaces when it is set, one pair for single-line kinds and one per wrapped line for
 * text boxes, so painting only blits. List entries and the radio result live on the dialog, and
 * clicks and drags are reported back through ImmediateAction and SliderSet.
 */
#include "DialogItem.h"

#include <algorithm>

#include "Canvas.h"
#include "CastMemberDialog.h"
#include "CastMemberText.h"
#include "Font.h"
#include "Image.h"
#include "ImeHandler.h"
#include "StringUtils.h"
#include "TextSurface.h"

namespace {

// Text inputs and list boxes keep their text this far inside the box, besides the scroll bar.
constexpr int kTextMargin = 10;
// Upper bound on the one-character cuts in SetText; text still too wide after 500 cuts is kept as
// it is.
constexpr int kMaxTrim = 500;
constexpr int kCaretWidth = 3;

// Wrapping settings of the shell; word wrapping until the shell provides its own.
bool MultilineSplit() {
    return false;
}

// In split mode, a piece equal to one of these characters stays on the current line even past the
// width.
std::string MultilineEnd() {
    return "";
}

// ASCII letters and digits plus space and underscore; InsertText applies this when
// _alphaNumericOnly is set.
bool IsAlphaNumeric(char c) {
    return c == ' ' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// One piece per byte, so a multi-byte UTF-8 character becomes several pieces.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> pieces;
    for (char c : text) {
        pieces.emplace_back(1, c);
    }
    return pieces;
}

}  // namespace

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int frames,
                       bool immediate)
    : Debug("Dialog Item 1"), _dialog(dialog), _kind(kind), _id(id), _x(x), _y(y) {
    // Zero or negative frame counts become 1, since SetImage divides the image width by this.
    _frames = frames <= 0 ? 1 : frames;
    _immediateAction = immediate;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify,
                       int width, bool immediate, int boxHeight, int vAlign)
    : Debug("Dialog Item 2"), _dialog(dialog), _kind(kind), _id(id), _x(x), _y(y) {
    // 2 centres and 3 right-aligns the text within _justifyWidth, both for single lines and for
    // text-box lines.
    _justify = justify;
    _justifyWidth = width;
    _immediateAction = immediate;
    _textSize = Dimension(width, boxHeight);
    // A text box keeps the height it was given; 0 or less means as tall as its lines.
    _boxSize = Dimension(width, boxHeight);
    _vAlign = vAlign;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify,
                       int width, int height, const Color& box, int maxChars, bool immediate)
    : Debug("Dialog Item 3"), _dialog(dialog), _kind(kind), _id(id), _x(x), _y(y) {
    _justify = justify;
    _boxSize = Dimension(width, height);
    // The box is what is hit and laid out.
    _frameWidth = width;
    _frameHeight = height;
    _boxColor = box;
    // InsertText refuses any insertion that would take the text past this many bytes.
    _maxChars = maxChars;
    _immediateAction = immediate;
}

DialogItem::~DialogItem() {
    // The dialog may be going too: what the handler hands back must not repaint it.
    _dialog = nullptr;
    ReleaseIme();
    DeleteTextSurfaces();
    DeleteLineSurfaces();
    // Images are freed only when the item is marked as owning them; otherwise they belong to
    // whoever passed them in.
    if (_mustDestroyImage) {
        delete _image;
        delete _sliderSecondImage;
        delete _knobImage;
    }
}

void DialogItem::SetUppercaseOnly(bool on) {
    _uppercaseOnly = on;
}

bool DialogItem::GetUppercaseOnly() {
    return _uppercaseOnly;
}

// ---- Text ----

void DialogItem::SetTextProperties(const std::string& text, Font* font, const Color& color,
                                   int shadowDepth) {
    _textColor = color;
    _font = font;
    _shadowDepth = shadowDepth;
    SetText(text);
}

int DialogItem::TextWidth(const std::string& text) {
    return _font ? _font->TextDim(text).w : 0;
}

void DialogItem::SetText(const std::string& text) {
    _text = text;
    // Text boxes are measured by WrapLines instead; single-line kinds take the font's size for the
    // whole string.
    if (_kind != kTextBox && _font) {
        _textSize = _font->TextDim(_text);
        if (_kind == kTextInput || _kind == kListBox) {
            // The text must fit inside the box beside the scroll bar; it is cut from the end.
            const int room = _boxSize.w - _scrollBarWidth - kTextMargin;
            // Example: a 200-pixel box with a 20-pixel scroll bar leaves 170 pixels, and
            // characters are dropped from the end until the text is 170 wide or less.
            for (int i = 0; i < kMaxTrim && !_text.empty() && room < _textSize.w; ++i) {
                // Whole characters: a UTF-8 sequence is never cut apart.
                _text = StringUtils::CutToChars(_text, StringUtils::CharCount(_text) - 1);
                _textSize = _font->TextDim(_text);
            }
        }
    }
    if (_kind == kTextBox) {
        WrapLines();
        const int lines = static_cast<int>(_lineSurfaces.size());
        // The height is the line count times the first line's height, so 3 lines of 16 pixels give
        // 48; a box height above 0 overrides it.
        const int total = lines > 0 ? lines * _lineSurfaces[0]->GetH() : 0;
        _textSize = Dimension(_justifyWidth, _boxSize.h > 0 ? _boxSize.h : total);
    } else {
        RenderTextSurfaces();
    }
    // A text box's frame follows its text height both up and down; other kinds only grow to fit,
    // keeping a taller box from the constructor.
    if (_kind == kTextBox) {
        _frameHeight = _textSize.h;
    } else if (_frameHeight < _textSize.h) {
        _frameHeight = _textSize.h;
    }
    _dirty = true;
    RepaintAll();
}

void DialogItem::DeleteTextSurfaces() {
    delete _textSurface;
    delete _shadowSurface;
    _textSurface = _shadowSurface = nullptr;
}

void DialogItem::DeleteLineSurfaces() {
    for (TextSurface* surface : _lineSurfaces) {
        delete surface;
    }
    for (TextSurface* surface : _lineShadowSurfaces) {
        delete surface;
    }
    _lineSurfaces.clear();
    _lineShadowSurfaces.clear();
}

void DialogItem::RenderTextSurfaces() {
    DeleteTextSurfaces();
    if (!_font || _text.empty()) {
        return;
    }
    // The mask repeats once per byte, so "abc" with '*' shows "***" and a two-byte character shows
    // two marks.
    const std::string shown = _maskChar ? std::string(_text.size(), _maskChar) : _text;
    if (_shadowDepth > 0) {
        _shadowSurface = new TextSurface(shown, _font, _shadowColor, 255);
    }
    _textSurface = new TextSurface(shown, _font, _textColor, 255);
}

bool DialogItem::EmitLine(const std::string& line) {
    // An empty line is rendered as a space so it still gets a surface and takes up a line's
    // height.
    const std::string text = line.empty() ? " " : line;
    if (_shadowDepth > 0) {
        auto* shadow = new TextSurface(text, _font, _shadowColor, 255);
        _lineShadowSurfaces.push_back(shadow);
        // If any render fails, all lines are dropped, so the box shows nothing rather than partial
        // text, and false stops the wrapping.
        if (!shadow->GetSurface()) {
            DeleteLineSurfaces();
            return false;
        }
    }
    auto* surface = new TextSurface(text, _font, _textColor, 255);
    _lineSurfaces.push_back(surface);
    if (!surface->GetSurface()) {
        DeleteLineSurfaces();
        return false;
    }
    return true;
}

// Paragraphs are separated by "@"; a doubled "@" leaves an empty line. Lines break between
// words (or, in split mode, between characters) before the piece that would overflow.
void DialogItem::WrapLines() {
    DeleteLineSurfaces();
    if (!_font) {
        return;
    }
    const bool split = MultilineSplit();
    const std::vector<std::string> lineEnds = Characters(MultilineEnd());
    std::vector<std::string> paragraphs;
    StringUtils::SplitString(_text, "@", paragraphs, false);
    for (std::string paragraph : paragraphs) {
        // A paragraph starting with "@" first emits a blank line and then loses that "@".
        if (!paragraph.empty() && paragraph[0] == '@') {
            if (!EmitLine(" ")) {
                return;
            }
            paragraph.erase(0, 1);
        }
        std::vector<std::string> pieces;
        if (split) {
            pieces = Characters(paragraph);
        } else {
            StringUtils::SplitString(paragraph, " ", pieces, true);
        }
        std::string line;
        int width = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::string& piece = pieces[i];
            width += TextWidth(piece);
            const bool endsLine =
                split && std::find(lineEnds.begin(), lineEnds.end(), piece) != lineEnds.end();
            // A piece joins the line while the running width fits, when it is a line-end in split
            // mode, or when the line is empty, so an over-wide piece still gets a line of its own.
            // Example with width 100: pieces of 60, 30 and 30 give one line of 90, and a new line
            // starts with the third.
            if (width <= _justifyWidth || endsLine || line.empty()) {
                line += piece;
                continue;
            }
            if (!EmitLine(line)) {
                return;
            }
            if (split) {
                line.clear();
                // Stepping back re-reads the overflowing character onto the now empty line, where
                // the empty-line rule always takes it, so the loop cannot stall.
                --i;
            } else {
                // The new line starts with the overflowing piece minus its first character, and
                // its width is remeasured below.
                line = piece.substr(1);
            }
            width = TextWidth(line);
        }
        if (!line.empty() && !EmitLine(line)) {
            return;
        }
    }
}

bool DialogItem::InsertText(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The whole insertion is refused if any byte is 0 or above 127, or fails the alphanumeric
        // filter; nothing is ever inserted in part.
        if (code < 1 || code > 127 || (_alphaNumericOnly && !IsAlphaNumeric(c))) {
            return false;
        }
    }
    // Example: with _maxChars of 8, inserting 3 bytes into 6 gives 9, so the insertion is refused.
    if (static_cast<int>(_text.size() + text.size()) > _maxChars) {
        return false;
    }
    std::string added = text;
    // Upper-casing happens after the checks, and SetText may still trim a text input to fit its
    // box.
    if (GetUppercaseOnly()) {
        StringUtils::ToUpper(added);
    }
    SetText(_text + added);
    return true;
}

// ---- Look and state ----

void DialogItem::SetImage(Image* image) {
    _image = image;
    if (image) {
        // Images are strips of equal frames side by side, so a 300-pixel image with 3 frames gives
        // 100-pixel frames. A null image keeps the previous frame size.
        _frameWidth = image->GetW() / _frames;
        _frameHeight = image->GetH();
    }
    _dirty = true;
}

void DialogItem::SetFrames(int frames) {
    _frames = frames <= 0 ? 1 : frames;
    SetImage(_image);
}

void DialogItem::SetFrame(int frame) {
    _frame = frame;
    _dirty = true;
    RepaintAll();
}

void DialogItem::Move(int x, int y) {
    _x = x;
    _y = y;
    _dirty = true;
    RepaintAll();
}

void DialogItem::SetVisible(bool visible) {
    _visible = visible;
    _dirty = true;
    RepaintAll();
}

void DialogItem::SetInactive(bool inactive) {
    _inactive = inactive;
    _dirty = true;
    RepaintAll();
}

// Only button kinds carry an exit code; the call is ignored for other kinds.
void DialogItem::SetExit(int exitCode) {
    if (_kind == kButton || _kind == kCustomButton) {
        _exitCode = exitCode;
    }
}

// No repaint is requested, so a caret change shows at the dialog's next paint; only text inputs
// become dirty.
void DialogItem::SetCaret(bool on) {
    _caretOn = on;
    if (_kind == kTextInput) {
        _dirty = true;
    }
}

void DialogItem::SetState(int state) {
    // An unchanged state leaves the item clean, and no repaint is requested here.
    if (_state != state) {
        _state = state;
        _dirty = true;
    }
}

void DialogItem::RepaintAll() {
    if (_dialog) {
        // No area is passed, unlike SwapImages, which hands over the item's own rectangle.
        _dialog->RepaintAll(nullptr);
    }
}

void DialogItem::SetAlpha(int alpha) {
    // Check boxes and radios fade both their picture and their label; the line surfaces of text
    // boxes are not touched.
    const bool image = _kind == kButton || _kind == kImage || _kind == kCustomButton ||
                       _kind == kIcon || _kind == kCheckBox || _kind == kRadio;
    const bool text = _kind == kCheckBox || _kind == kRadio || _kind == kText;
    if (image && _image) {
        _image->SetAlpha(alpha);
    }
    if (text) {
        if (_textSurface) {
            _textSurface->SetAlpha(alpha);
        }
        if (_shadowSurface) {
            _shadowSurface->SetAlpha(alpha);
        }
    }
    _dirty = true;
}

bool DialogItem::SwapImages(bool over) {
    // Returns false when the highlight is already in the requested state; only items with an image
    // ask for a repaint of their frame.
    if (over == _highlighted) {
        return false;
    }
    _highlighted = over;
    _dirty = true;
    if (_image && _dialog) {
        Rectangle area(_x, _y, _frameWidth, _frameHeight);
        _dialog->RepaintAll(&area);
    }
    return true;
}

void DialogItem::SetEndPoint(int x2, int y2, int thickness) {
    _x2 = x2;
    _y2 = y2;
    // A filled box uses _x2 and _y2 as the third and fourth values of its rectangle, the slots
    // that hold width and height in other Set calls.
    _thickness = thickness;
}

void DialogItem::SetSliderImages(Image* second, Image* knob, int value, bool horizontal,
                                 int knobSpan) {
    _sliderSecondImage = second;
    _knobImage = knob;
    // Values are kept within 0 to 100, so 150 becomes 100.
    _sliderValue = std::clamp(value, 0, 100);
    _horizontal = horizontal;
    _knobSpan = knobSpan;
    _dirty = true;
}

int DialogItem::GetScreenX() {
    return (_dialog ? _dialog->GetX() : 0) + _x;
}

int DialogItem::GetScreenY() {
    return (_dialog ? _dialog->GetY() : 0) + _y;
}

Cast* DialogItem::GetCast() {
    return _dialog ? _dialog->GetCast() : nullptr;
}

// ---- Input ----

bool DialogItem::Contains(int px, int py) {
    int w = 0;
    int h = 0;
    // Hit size by kind: a list box leaves out its scroll bar, check boxes and radios include their
    // label, and kinds not listed are never hit.
    switch (_kind) {
        case kListBox:
            w = _boxSize.w - _scrollBarWidth;
            h = _boxSize.h;
            break;
        case kClickableText:
            w = _textSize.w;
            h = _textSize.h;
            break;
        case kCheckBox:
        case kRadio:
            w = _frameWidth + _textSize.w + _indent;
            h = _frameHeight;
            break;
        case kButton:
        case kCustomButton:
        case kTextInput:
        case kSlider:
            w = _frameWidth;
            h = _frameHeight;
            break;
        default:
            return false;
    }
    // Example: width 100 at screen x 10 accepts x from 10 to 110, one pixel more than the width.
    const int left = GetScreenX();
    const int top = GetScreenY();
    // Both edges are inclusive.
    return px >= left && px <= left + w && py >= top && py <= top + h;
}

bool DialogItem::Set(std::vector<DialogItem*>& items, int currentState, int px, int py) {
    switch (_kind) {
        case kCheckBox:
            // currentState is the state before the click, so a check box toggles from it.
            SetState(currentState ? 0 : 1);
            if (_immediateAction && _dialog) {
                _dialog->ImmediateAction(this);
            }
            RepaintAll();
            return true;
        case kRadio:
            for (DialogItem* other : items) {
                // The group is every radio or check box with the same id, this item included, so
                // all are cleared before this one is set; when currentState is set, their saved
                // states follow.
                if ((other->_kind == kRadio || other->_kind == kCheckBox) && other->_id == _id) {
                    other->SetState(0);
                    if (currentState) {
                        other->_savedState = 0;
                    }
                }
            }
            SetState(1);
            if (currentState) {
                _savedState = 1;
            }
            if (_dialog) {
                // The dialog keeps the chosen radio's _value as the group's result.
                _dialog->_radioSetting = _value;
                if (_immediateAction) {
                    _dialog->ImmediateAction(this);
                }
            }
            RepaintAll();
            return true;
        case kListBox: {
            // This also guarantees that _lineHeight is above 0 before the division below.
            if (GetListBoxNumLines() <= 0 || !_dialog) {
                return false;
            }
            // Example: scroll position 2 and a click 35 pixels below the box top with 16-pixel
            // lines give 2 + 2, row 4.
            const int index = _scrollPos + (py - _dialog->GetY() - _y) / _lineHeight;
            const int count = static_cast<int>(_dialog->_listBoxEntries.size());
            bool result = false;
            if (index >= 0 && index < count) {
                const bool changed = index != _selectedIndex;
                _selectedIndex = index;
                // Reported as the item's value.
                _value = index;
                _dialog->ImmediateAction(this);
                // Clicking entry 0 reports true even when it was already selected.
                result = changed || index == 0;
            }
            _dirty = true;
            RepaintAll();
            return result;
        }
        default:
            (void)px;
            if (_immediateAction && _dialog) {
                // Other kinds save their state before reporting, and report true whether or not an
                // action was sent.
                _savedState = _state;
                _dialog->ImmediateAction(this);
            }
            return true;
    }
}

void DialogItem::SetSlider(int px, int py) {
    if (!_image || !_knobImage) {
        return;
    }
    const int dialogX = _dialog ? _dialog->GetX() : 0;
    const int dialogY = _dialog ? _dialog->GetY() : 0;
    const int knobW = _knobImage->GetW();
    const int knobH = _knobImage->GetH();
    int value = _sliderValue;
    if (_horizontal) {
        // The value is the pointer's offset past the knob's half width, taken over the track
        // length. Example: frame 220, knob 20 and span 0 give a range of 200, and a pointer 110
        // pixels in gives 55.
        const int p = std::max(0, px - (dialogX + _x + knobW / 2));
        const int range = _frameWidth - knobW - _knobSpan;
        // A track no longer than the knob leaves the value unchanged.
        if (range > 0) {
            value = static_cast<int>(static_cast<double>(std::min(range, p)) / range * 100.0);
        }
    } else {
        const int p = std::max(0, py - (dialogY + _y + knobH / 2));
        const int range = _frameHeight - knobH - _knobSpan;
        if (range > 0) {
            // Vertical values are inverted, so the top of the track is 100.
            value =
                static_cast<int>(static_cast<double>(range - std::min(range, p)) / range * 100.0);
        }
    }
    if (value == _sliderValue) {
        return;
    }
    _sliderValue = value;
    _dirty = true;
    if (_dialog) {
        _dialog->SliderSet(_id, value);
    }
}

void DialogItem::PinAdjust(int margin, int header, int footer) {
    if (!_dialog) {
        return;
    }
    const int w = _dialog->GetW();
    const int h = _dialog->GetH();
    // Bits: 0x10 and 0x20 centre, 0x40 snaps to a multiple of 5, 0x01 and 0x02 pin left and right,
    // 0x04 and 0x08 pin top and bottom. Later steps overwrite earlier ones, so edge pins win over
    // centring and are not snapped.
    if (_pin & 0x10) {
        _x = (w - _frameWidth) / 2;
    }
    if (_pin & 0x20) {
        _y = (h - _frameHeight) / 2;
    }
    if (_pin & 0x40) {
        // Division truncates toward zero, so 23 becomes 20 and -7 becomes -5.
        _x = _x / 5 * 5;
        _y = _y / 5 * 5;
    }
    if (_pin & 0x01) {
        _x = _noMargins ? 0 : margin;
    }
    if (_pin & 0x02) {
        // Example: a dialog 400 wide, a frame of 100 and a margin of 10 give x = 290; with no
        // margins, x = 300.
        _x = _noMargins ? w - _frameWidth : w - _frameWidth - margin;
        if (_noMargins) {
            DebugVar(0, "PIN RIGHT NO-M %d", _x);
        }
    }
    if (_pin & 0x04) {
        // The header shifts only a top pin, and the footer only a bottom pin.
        _y = _noMargins ? 0 : margin + header;
    }
    if (_pin & 0x08) {
        _y = _noMargins ? h - _frameHeight : h - _frameHeight - margin - footer;
        if (_noMargins) {
            DebugVar(0, "PIN BOTTOM NO-M %d", _y);
        }
    }
    _dirty = true;
}

// ---- List boxes ----

void DialogItem::SetListBoxEntries(const std::vector<std::string>& entries) {
    if (_kind != kListBox || !_dialog) {
        return;
    }
    // Entries are stored on the dialog, not on the item; a selection past the new end falls back
    // to 0.
    _dialog->_listBoxEntries = entries;
    if (_selectedIndex >= static_cast<int>(entries.size())) {
        _selectedIndex = 0;
    }
    _dialog->CheckArrows();
    _dirty = true;
    RepaintAll();
}

void DialogItem::SetListBoxIndex(int index) {
    if (_kind != kListBox || !_dialog || index < 0 ||
        index >= static_cast<int>(_dialog->_listBoxEntries.size())) {
        return;
    }
    _selectedIndex = index;
    _dirty = true;
    RepaintAll();
}

int DialogItem::GetListBoxIndex() {
    return _kind == kListBox ? _selectedIndex : -1;
}

std::string DialogItem::GetListBoxSelectedText() {
    if (_kind != kListBox || !_dialog || _selectedIndex < 0 ||
        _selectedIndex >= static_cast<int>(_dialog->_listBoxEntries.size())) {
        return "";
    }
    return _dialog->_listBoxEntries[_selectedIndex];
}

void DialogItem::ListBoxScrollUp() {
    if (_kind != kListBox || !_dialog) {
        return;
    }
    // Only an actual move repaints, but the arrows are rechecked either way.
    if (_scrollPos > 0) {
        --_scrollPos;
        _dirty = true;
        RepaintAll();
    }
    _dialog->CheckArrows();
}

void DialogItem::ListBoxScrollDown() {
    if (_kind != kListBox || !_dialog) {
        return;
    }
    const int entries = static_cast<int>(_dialog->_listBoxEntries.size());
    // Example: 10 entries with 4 visible lines allow scroll positions 0 to 6.
    if (_scrollPos < entries - GetListBoxNumLines()) {
        ++_scrollPos;
        _dirty = true;
        RepaintAll();
    }
    _dialog->CheckArrows();
}

void DialogItem::SetListBoxScrollPos(int position) {
    if (_kind != kListBox || !_dialog) {
        return;
    }
    const int entries = static_cast<int>(_dialog->_listBoxEntries.size());
    // Clamped the same way as scrolling down; with fewer entries than lines, the only position is
    // 0.
    _scrollPos = std::clamp(position, 0, std::max(0, entries - GetListBoxNumLines()));
    _dirty = true;
}

int DialogItem::GetListBoxNumLines() {
    if (_kind != kListBox || !_font) {
        return 0;
    }
    // The line height is measured once, from the height of "W", and cached; a box 100 high with
    // 16-pixel lines shows 6 lines.
    if (_lineHeight == 0) {
        _lineHeight = _font->TextDim("W").h;
    }
    return _lineHeight > 0 ? _boxSize.h / _lineHeight : 0;
}

void DialogItem::SetListBoxHilightCol(const Color& color) {
    if (_kind == kListBox) {
        _highlightColor = color;
        _dirty = true;
    }
}

// ---- Input method ----

// The minimal handler has no composition of its own: the item only remembers who serves it.
void DialogItem::GetIme(ImeHandler* handler) {
    // A handler is taken only while none is held and only if StartInput accepts the item.
    if (handler && !_ime && handler->StartInput(this, _font)) {
        _ime = handler;
    }
}

void DialogItem::ReleaseIme() {
    ImeHandler* handler = _ime;
    // Cleared before EndInput so the item no longer holds the handler while it is being released.
    _ime = nullptr;
    if (handler) {
        handler->EndInput(this);
    }
}

// ---- Painting ----

bool DialogItem::SkippedArrow() {
    if (!_dialog) {
        return false;
    }
    // Scroll arrows that cannot scroll in their direction are not drawn at all.
    return (this == _dialog->_upArrowItem && !_dialog->_canScrollUp) ||
           (this == _dialog->_downArrowItem && !_dialog->_canScrollDown);
}

bool DialogItem::Paint(Canvas* canvas, int x0, int y0, bool active) {
    // Returns true only when something was drawn; clean, hidden or skipped items leave _paintRect
    // as it was.
    if (!_dirty || !_visible || !canvas || SkippedArrow()) {
        return false;
    }
    SDL_Surface* surface = canvas->GetSurface();
    if (!surface || !surface->pixels) {
        // A canvas with no pixel memory clears the dirty mark without drawing, so the item stays
        // clean until it changes again.
        _dirty = false;
        return false;
    }
    switch (_kind) {
        case kFilledBox:
            _paintRect.Set(x0 + _x, y0 + _y, _x2, _y2);
            canvas->FillRect(_paintRect, _textColor);
            break;
        case kButton:
            PaintImage(canvas, x0, y0, ButtonFrame(active, 3));
            break;
        case kCheckBox:
        case kRadio: {
            // Frames: off, on, off inactive, on inactive. An inactive box that is off must not
            // borrow the "on" picture, or a disabled option would look chosen.
            int frame = _state ? 1 : 0;
            if (_inactive) {
                frame = _state ? 3 : 2;
            }
            PaintImage(canvas, x0, y0, frame);
            const Rectangle imageRect = _paintRect;
            const int fontHeight = _font ? _font->GetH() : 0;
            // The label's vertical offset centres it on the box: a font 20 high and a box 30 high
            // give dy -5, which PaintText subtracts, moving the text 5 pixels down.
            PaintText(canvas, x0, y0, _indent + _frameWidth,
                      (fontHeight - _frameHeight) / 2 - _textYOffset);
            // _paintRect ends up covering both the picture and the label.
            _paintRect.Union(imageRect);
            break;
        }
        case kCustomButton:
            // With more than two frames, a custom button follows the button rules and uses its
            // last frame as the inactive one; otherwise it shows the frame set by SetFrame.
            if (_frames > 2) {
                PaintImage(canvas, x0, y0, std::min(ButtonFrame(active, _frames - 1), _frames - 1));
            } else {
                PaintImage(canvas, x0, y0, _frame);
            }
            break;
        case kImage:
        case kIcon:
            PaintImage(canvas, x0, y0, _frame);
            break;
        case kTextInput:
            PaintTextInput(canvas, x0, y0);
            break;
        case kListBox:
            PaintListBox(canvas, x0, y0);
            break;
        case kSlider:
            PaintSlider(canvas, x0, y0);
            break;
        case kTextBox:
            PaintTextBox(canvas, x0, y0);
            break;
        default: {
            int dx = 0;
            if (_justifyWidth != 0 && _justify == 2) {
                // Example: a justify width of 200 and text 80 wide give dx 60 when centred and 120
                // when right-aligned.
                dx = (_justifyWidth - _textSize.w) / 2;
            } else if (_justifyWidth != 0 && _justify == 3) {
                dx = _justifyWidth - _textSize.w;
            }
            PaintText(canvas, x0, y0, dx, 0);
            break;
        }
    }
    _dirty = false;
    return true;
}

// Pressed 1, highlighted 2, in a dialog that is not the current one 0, inactive the given frame.
int DialogItem::ButtonFrame(bool active, int inactiveFrame) {
    int frame = _state ? 1 : 0;
    if (_highlighted) {
        frame = 2;
    }
    // Order matters: inactive overrides everything, and a dialog that is not current hides the
    // pressed and highlighted looks.
    if (!active) {
        frame = 0;
    }
    if (_inactive) {
        frame = inactiveFrame;
    }
    return frame;
}

void DialogItem::RedrawDialogBackground(Canvas* canvas, const Rectangle& area) {
    // Only when drawing onto the dialog's own canvas; the clip is left at the area, so callers set
    // their own clip afterwards.
    if (_dialog && _dialog->GetCanvas() == canvas) {
        canvas->SetClipRect(area);
        _dialog->UpdateBackground();
    }
}

void DialogItem::PaintImage(Canvas* canvas, int x0, int y0, int frame) {
    _paintRect.Set(x0 + _x, y0 + _y, _frameWidth, _frameHeight);
    if (!_image || !_image->GetCanvas()) {
        return;
    }
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(_paintRect);
    // Frames are picked by x, so frame 2 of 100-pixel frames starts at x 200.
    Rectangle source(static_cast<Sint16>(_frameWidth * frame), 0, static_cast<Sint16>(_frameWidth),
                     static_cast<Sint16>(_frameHeight));
    Rectangle destination(_paintRect);
    canvas->Blit(&destination, _image->GetCanvas(), &source);
    canvas->SetClipRect(savedClip);
}

void DialogItem::PaintText(Canvas* canvas, int x0, int y0, int dx, int dy) {
    const int x = x0 + _x + dx;
    const int y = y0 + _y - dy;
    // The area starts 1 pixel down and is 2 pixels larger each way, so shadows offset by 1 or 2
    // pixels are erased and drawn inside it.
    _paintRect.Set(x, y + 1, _textSize.w + 2, _textSize.h + 2);
    const Rectangle savedClip = canvas->GetClipRect();
    // The background is redrawn first so the previous text does not show through.
    RedrawDialogBackground(canvas, _paintRect);
    canvas->SetClipRect(_paintRect);
    if (_shadowSurface) {
        _shadowSurface->Blit(canvas, x + 1, y + 2);
        if (_shadowDepth >= 2) {
            _shadowSurface->Blit(canvas, x + 2, y + 3);
        }
    }
    if (_textSurface) {
        _textSurface->Blit(canvas, x, y + 1);
    }
    canvas->SetClipRect(savedClip);
}

void DialogItem::PaintTextInput(Canvas* canvas, int x0, int y0) {
    const int x = x0 + _x;
    const int y = y0 + _y;
    canvas->FillRect(Rectangle(static_cast<Sint16>(x), static_cast<Sint16>(y),
                               static_cast<Sint16>(_boxSize.w), static_cast<Sint16>(_boxSize.h)),
                     _boxColor);
    // Text sits 7 pixels in and 3 down inside the box, matching the composition position below.
    const int textX = x + 7;
    const int textY = y + 3;
    if (_shadowSurface) {
        _shadowSurface->Blit(canvas, textX + 1, textY + 1);
        if (_shadowDepth >= 2) {
            _shadowSurface->Blit(canvas, textX + 2, textY + 2);
        }
    }
    const int textWidth = _textSurface ? _textSurface->GetW() : 0;
    if (_textSurface) {
        _textSurface->Blit(canvas, textX, textY);
    }
    // While an input method serves the input, its composition follows the text on screen and
    // the caret follows the composition, in the handler's colour.
    int caretX = textX + textWidth;
    Color caretColor = _textColor;
    CastMemberText* composition = _ime ? _ime->GetCastMemberText() : nullptr;
    if (composition) {
        const int compositionX = GetScreenX() + 7 + textWidth;
        const int compositionY = GetScreenY() + 3;
        if (composition->GetX() != compositionX || composition->GetY() != compositionY) {
            composition->Move(compositionX, compositionY, false);
        }
        caretX += composition->GetActualWidth();
        _ime->GetCaretColor(&caretColor);
    }
    // The repaint area runs from 2 pixels before the text to just past the caret.
    _paintRect.Set(textX - 2, textY - 2, caretX - textX + 4 + kCaretWidth, _textSize.h + 4);
    if (_caretOn) {
        // The caret spans the box height less 3 pixels at the top and 3 at the bottom.
        canvas->FillRect(Rectangle(static_cast<Sint16>(caretX), static_cast<Sint16>(y + 3),
                                   kCaretWidth, static_cast<Sint16>(_boxSize.h - 6)),
                         caretColor);
    }
}

void DialogItem::PaintListBox(Canvas* canvas, int x0, int y0) {
    const int x = x0 + _x;
    const int y = y0 + _y;
    const Rectangle box(static_cast<Sint16>(x), static_cast<Sint16>(y),
                        static_cast<Sint16>(_boxSize.w), static_cast<Sint16>(_boxSize.h));
    _paintRect = box;
    // A box colour with alpha 0 shows the dialog background instead of a fill.
    if (_boxColor.GetA() != 0) {
        canvas->FillRect(box, _boxColor);
    } else {
        RedrawDialogBackground(canvas, box);
    }
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(box);
    GetListBoxNumLines();
    const int rowHeight = std::max(1, _lineHeight);
    const int listWidth = _boxSize.w - _scrollBarWidth;
    const std::vector<std::string>& entries =
        _dialog ? _dialog->_listBoxEntries : std::vector<std::string>();
    const Color shadowColor = _dialog ? _dialog->_colors[1] : _shadowColor;
    for (int index = std::max(0, _scrollPos), row = 0;
         index < static_cast<int>(entries.size()) && row * rowHeight < _boxSize.h; ++index, ++row) {
        if (index == _selectedIndex) {
            // The highlight row is drawn 2 pixels down and 2 pixels taller than a line.
            canvas->FillRect(
                Rectangle(static_cast<Sint16>(x), static_cast<Sint16>(y + rowHeight * row + 2),
                          static_cast<Sint16>(listWidth), static_cast<Sint16>(rowHeight + 2)),
                _highlightColor);
        }
        if (entries[index].empty() || !_font) {
            continue;
        }
        TextSurface text(entries[index], _font, _textColor, 255);
        // Each entry is centred in the list width; its row position uses the rendered text's
        // height, not _lineHeight.
        const int textX = x + (listWidth - text.GetW()) / 2;
        const int textY = y + row * text.GetH() + 4;
        if (_shadowDepth > 0) {
            TextSurface shadow(entries[index], _font, shadowColor, 255);
            shadow.Blit(canvas, textX + _shadowDepth, textY + _shadowDepth);
        }
        text.Blit(canvas, textX, textY);
    }
    canvas->SetClipRect(savedClip);
    // The outlines of the box and the scroll bar are drawn after the clip is restored.
    canvas->DrawRect(box, _textColor);
    canvas->DrawRect(
        Rectangle(static_cast<Sint16>(x + listWidth), static_cast<Sint16>(y),
                  static_cast<Sint16>(_scrollBarWidth), static_cast<Sint16>(_boxSize.h)),
        _textColor);
}

void DialogItem::PaintTextBox(Canvas* canvas, int x0, int y0) {
    const int x = x0 + _x;
    const int y = y0 + _y;
    const int lines = static_cast<int>(_lineSurfaces.size());
    const int lineHeight = lines > 0 ? _lineSurfaces[0]->GetH() : 0;
    int boxHeight = _boxSize.h;
    int total = lineHeight * lines;
    if (boxHeight <= 0) {
        boxHeight = total;
    }
    // Lines past the box height are clipped, and total is capped so the offset never goes
    // negative.
    total = std::min(total, boxHeight);
    int offset = 0;
    // vAlign 2 centres and 5 bottom-aligns: a box of 100 with 3 lines of 16 (48 pixels) gives an
    // offset of 26 or 52.
    if (_vAlign == 2) {
        offset = (boxHeight - total) / 2;
    } else if (_vAlign == 5) {
        offset = boxHeight - total;
    }
    _paintRect.Set(x, y, _justifyWidth + 2, boxHeight + 2);
    const Rectangle savedClip = canvas->GetClipRect();
    RedrawDialogBackground(canvas, _paintRect);
    canvas->SetClipRect(_paintRect);
    for (int row = 0; row < lines; ++row) {
        const int lineWidth = _lineSurfaces[row]->GetW();
        int h = 0;
        if (_justify == 2) {
            h = (_justifyWidth - lineWidth) / 2;
        } else if (_justify == 3) {
            h = _justifyWidth - lineWidth;
        }
        const int lineX = x + h;
        const int lineY = y + offset + row * lineHeight;
        if (row < static_cast<int>(_lineShadowSurfaces.size())) {
            _lineShadowSurfaces[row]->Blit(canvas, lineX + 1, lineY + 1);
            if (_shadowDepth >= 2) {
                _lineShadowSurfaces[row]->Blit(canvas, lineX + 2, lineY + 2);
            }
        }
        _lineSurfaces[row]->Blit(canvas, lineX, lineY);
    }
    canvas->SetClipRect(savedClip);
}

void DialogItem::PaintSlider(Canvas* canvas, int x0, int y0) {
    const int x = x0 + _x;
    const int y = y0 + _y;
    const int w = _frameWidth;
    const int h = _frameHeight;
    _paintRect.Set(x, y, w, h);
    const Rectangle savedClip = canvas->GetClipRect();
    RedrawDialogBackground(canvas, _paintRect);
    if (!_image || !_knobImage) {
        canvas->SetClipRect(savedClip);
        return;
    }
    const int knobW = _knobImage->GetW();
    const int knobH = _knobImage->GetH();
    const int k = _knobSpan;
    int knobX = 0;
    int knobY = 0;
    Rectangle firstClip;
    Rectangle secondClip;
    if (_horizontal) {
        // g is the knob centre's distance from the start: frame 220, knob 20, span 0 and value 50
        // give g = 110, so the first image covers 110 pixels and the knob starts at x + 100.
        const int g = _sliderValue * (w - knobW - k) / 100 + knobW / 2;
        firstClip.Set(x, y, g + k / 2, h);
        secondClip.Set(x + g + k / 2, y, w - g - k / 2, h);
        knobX = x + k / 2 + g - knobW / 2;
        knobY = y + _indent;
    } else {
        // Vertical positions are inverted so that value 100 puts the knob at the top.
        const int g = (h - knobH - k) * (100 - _sliderValue) / 100 + knobH / 2;
        firstClip.Set(x, y, w, g + k / 2);
        secondClip.Set(x, y + g + k / 2, w, h - g - k / 2);
        knobX = x + _indent;
        knobY = y + g - knobH / 2;
    }
    // The first image shows before the knob and the second after it, each clipped to its own side.
    canvas->SetClipRect(firstClip);
    _image->Blit(canvas, x, y);
    if (_sliderSecondImage) {
        canvas->SetClipRect(secondClip);
        _sliderSecondImage->Blit(canvas, x, y);
    }
    canvas->SetClipRect(_paintRect);
    _knobImage->Blit(canvas, knobX, knobY);
    canvas->SetClipRect(savedClip);
}
