#pragma once

#include <string>
#include <vector>

#include "Color.h"
#include "Debug.h"
#include "Dimension.h"
#include "Rectangle.h"

class Canvas;
class Cast;
class CastMemberDialog;
class Font;
class Image;
class ImeHandler;
class TextSurface;

// One element inside a dialog: text, a button, a check box, a radio button, a picture, an icon,
// a text input, a list box, a slider or a word-wrapped text box. Items are not sprites: they
// paint themselves into their dialog's canvas when dirty, and the dialog routes input to them.
class DialogItem : public Debug {
public:
    // Item kinds; the dialog uses the same numbers.
    static constexpr int kText = 1;
    static constexpr int kFilledBox = 2;
    static constexpr int kButton = 3;
    static constexpr int kCheckBox = 4;
    static constexpr int kRadio = 5;
    static constexpr int kImage = 6;
    static constexpr int kCustomButton = 7;
    static constexpr int kIcon = 8;
    static constexpr int kTextInput = 9;
    static constexpr int kListBox = 10;
    static constexpr int kSlider = 11;
    static constexpr int kClickableText = 12;
    static constexpr int kTextBox = 13;

    // Image items; frames <= 0 becomes 1.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int frames,
               bool immediate);
    // Texts and text boxes.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
               bool immediate, int boxHeight, int vAlign);
    // Text inputs and list boxes: width x height is the box.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
               int height, const Color& box, int maxChars, bool immediate);
    DialogItem(const DialogItem&) = delete;
    DialogItem& operator=(const DialogItem&) = delete;
    ~DialogItem() override;

    virtual void SetUppercaseOnly(bool on);
    virtual bool GetUppercaseOnly();

    void SetTextProperties(const std::string& text, Font* font, const Color& color,
                           int shadowDepth);
    void SetText(const std::string& text);
    const std::string& GetText() const { return _text; }
    // Input-method text: refused as a whole when a character is not allowed or it is too long.
    bool InsertText(const std::string& text);
    void SetImage(Image* image);
    void SetFrame(int frame);
    void Move(int x, int y);
    void SetVisible(bool visible);
    void SetInactive(bool inactive);
    // Buttons only (kinds 3 and 7).
    void SetExit(int exitCode);
    void SetIndent(int indent) { _indent = indent; }
    void SetPin(int pin) { _pin = pin; }
    void SetNoMargins(bool on) { _noMargins = on; }
    void SetMustDestroyImage(bool on) { _mustDestroyImage = on; }
    void SetAlphaNumericOnly(bool on) { _alphaNumericOnly = on; }
    void SetCaret(bool on);
    void SetDirty() { _dirty = true; }
    void RepaintAll();
    void SetAlpha(int alpha);
    // Records whether the pointer is over the item; true when that changed.
    bool SwapImages(bool over);
    // Screen-coordinate hit test of the clickable kinds.
    bool Contains(int x, int y);
    // A press on a check box, radio button or list box (or another non-button kind).
    bool Set(std::vector<DialogItem*>& items, int currentState, int x, int y);
    // The slider follows the screen point.
    void SetSlider(int x, int y);
    // Paints into the dialog's canvas when dirty and visible; true when it painted.
    bool Paint(Canvas* canvas, int x0, int y0, bool active);
    Rectangle GetPaintRect() const { return _paintRect; }
    void PinAdjust(int margin, int header, int footer);

    // List boxes (kind 10); other kinds ignore these.
    void SetListBoxEntries(const std::vector<std::string>& entries);
    void SetListBoxIndex(int index);
    int GetListBoxIndex();
    std::string GetListBoxSelectedText();
    void ListBoxScrollUp();
    void ListBoxScrollDown();
    void SetListBoxScrollPos(int position);
    int GetListBoxNumLines();
    void SetListBoxHilightCol(const Color& color);

    // The input-method handler serving a text input.
    void GetIme(ImeHandler* handler);
    void ReleaseIme();
    void SetClipboardText(const std::string& /*text*/) {}
    std::string GetClipboardText() { return ""; }

    int GetID() const { return _id; }
    int GetKind() const { return _kind; }
    int GetState() const { return _state; }
    void SetState(int state);
    int GetSavedState() const { return _savedState; }
    void SetSavedState(int state) { _savedState = state; }
    int GetValue() const { return _value; }
    void SetValue(int value) { _value = value; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetScreenX();
    int GetScreenY();
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetFrames() const { return _frames; }
    int GetFrame() const { return _frame; }
    Image* GetImage() { return _image; }
    bool GetVisible() const { return _visible; }
    bool GetInactive() const { return _inactive; }
    bool IsHighlighted() const { return _highlighted; }
    bool IsDirty() const { return _dirty; }
    int GetMaxChars() const { return _maxChars; }
    bool AlphaNumericOnly() const { return _alphaNumericOnly; }
    bool ImmediateAction() const { return _immediateAction; }
    int GetExitCode() const { return _exitCode; }
    int GetSliderValue() const { return _sliderValue; }
    Dimension GetTextSize() const { return _textSize; }
    Dimension GetBoxSize() const { return _boxSize; }
    int GetLineCount() const { return static_cast<int>(_lineSurfaces.size()); }
    Cast* GetCast();
    Font* GetFont() { return _font; }

    // Set-up by the dialog's adding operations.
    void SetEndPoint(int x2, int y2, int thickness);
    void SetFrames(int frames);
    void SetTextYOffset(int offset) { _textYOffset = offset; }
    void SetShadowColor(const Color& color) { _shadowColor = color; }
    void SetMaskChar(char mask) { _maskChar = mask; }
    char GetMaskChar() const { return _maskChar; }
    void SetSliderImages(Image* second, Image* knob, int value, bool horizontal, int knobSpan);
    void SetImmediateAction(bool on) { _immediateAction = on; }
    void SetScrollBarWidth(int width) { _scrollBarWidth = width; }

private:
    friend class CastMemberDialog;

    void DeleteTextSurfaces();
    void DeleteLineSurfaces();
    void RenderTextSurfaces();
    void WrapLines();
    bool EmitLine(const std::string& line);
    int TextWidth(const std::string& text);
    void PaintImage(Canvas* canvas, int x, int y, int frame);
    void PaintText(Canvas* canvas, int x0, int y0, int dx, int dy);
    void PaintTextInput(Canvas* canvas, int x0, int y0);
    void PaintListBox(Canvas* canvas, int x0, int y0);
    void PaintTextBox(Canvas* canvas, int x0, int y0);
    void PaintSlider(Canvas* canvas, int x0, int y0);
    int ButtonFrame(bool active, int inactiveFrame);
    void RedrawDialogBackground(Canvas* canvas, const Rectangle& area);
    bool SkippedArrow();

    CastMemberDialog* _dialog;
    Rectangle _paintRect;
    int _kind;
    int _id;
    int _value = 0;
    int _x;
    int _y;
    int _x2 = 0;
    int _y2 = 0;
    std::string _text;
    Font* _font = nullptr;
    int _thickness = 0;
    int _indent = 8;
    TextSurface* _textSurface = nullptr;
    TextSurface* _shadowSurface = nullptr;
    Dimension _textSize;
    Dimension _boxSize;
    std::vector<TextSurface*> _lineSurfaces;
    std::vector<TextSurface*> _lineShadowSurfaces;
    int _vAlign = 0;
    int _selectedIndex = 0;
    int _scrollPos = 0;
    Color _highlightColor;
    int _lineHeight = 0;
    int _scrollBarWidth = 16;
    bool _caretOn = true;
    int _maxChars = 0;
    char _maskChar = 0;
    Color _textColor;
    Color _shadowColor;
    Color _boxColor;
    int _justify = 0;
    int _justifyWidth = 0;
    bool _inactive = false;
    bool _dirty = true;
    bool _visible = true;
    int _state = 0;
    int _savedState = 0;
    Image* _image = nullptr;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _frames = 1;
    int _frame = 0;
    bool _highlighted = false;
    int _exitCode = 0;
    bool _mustDestroyImage = false;
    bool _immediateAction = false;
    bool _alphaNumericOnly = true;
    bool _uppercaseOnly = false;
    int _sliderValue = 0;
    bool _horizontal = true;
    int _knobSpan = 0;
    Image* _sliderSecondImage = nullptr;
    Image* _knobImage = nullptr;
    int _textYOffset = 0;
    int _shadowDepth = 0;
    ImeHandler* _ime = nullptr;
    int _pin = 0;
    bool _noMargins = false;
};
