#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "CastMemberText.h"
#include "Color.h"

class Cast;
class Font;
class KeyListener;

// A one-line text field as a sprite: it owns the text being edited and shows the part of it
// that fits its box, with a caret sprite, a focus shared by all fields (only the focused field
// takes keys and shows its caret), character filtering and a key listener that hears every
// edit and the Return key. Positions and lengths count characters, never bytes, so that a
// multi-byte character is never cut apart.
class CastMemberTextInput : public CastMemberText {
public:
    CastMemberTextInput();
    CastMemberTextInput(const CastMemberTextInput&) = delete;
    CastMemberTextInput& operator=(const CastMemberTextInput&) = delete;
    // The focus passes to the field that is last in the list of fields.
    ~CastMemberTextInput() override;

    int GetClassMemberType() override;
    // The field and its caret join the same cast.
    void SetCast(Cast* cast) override;
    // Focuses the field and puts the caret at the character boundary under the click.
    void OnMouseDown(int x, int y, int button) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    using CastMemberText::Show;
    void Show(bool show) override;
    void Move(int x, int y, bool notify) override;
    // The caret goes one priority in front of the field.
    void SetPriority(int priority, bool allowBelowOne = false) override;
    using CastMemberText::AllowInput;
    void AllowInput(bool allow) override;

    void SetColor(Color color) override;
    // The whole input; what the box shows is re-fitted from it.
    void SetText(const std::string& text) override;
    // The whole input, not only the part shown.
    std::string GetText() override;
    // Keeps the whole input when the font changes.
    void SetFont(Font* font) override;

    virtual void Clear();
    using CastMemberText::Init;
    // Black text in a box boxWidth pixels wide, accepting at most maxLength characters; joins
    // the current cast of the application's animation manager when there is one.
    virtual void Init(Font* font, int boxWidth, int maxLength);
    virtual void SetKeyListener(KeyListener* listener);
    virtual CastMemberText* GetCaret();
    // The caret's distance from the field's left edge.
    virtual int GetCaretPixelPos();
    // Re-fits the part shown so that the caret stays inside the box, and places the caret.
    virtual void UpdateText();
    virtual void SetCaretOffset(int offset);
    // Characters accepted besides letters, digits, blank and underscore, compared as whole
    // characters (UTF-8 where valid).
    virtual void SetAllowedSymbols(const std::string& symbols);
    // A hook to rewrite the text after each key; does nothing here.
    virtual void TransformText(std::string& text);
    virtual void SetScrollable(bool scrollable);
    virtual void SetUppercaseOnly(bool uppercaseOnly);
    // This field takes the focus from every other field and is shown.
    virtual void SetFocus();

    int GetTextPixelWidth(const std::string& text);
    // Inserts text at the caret. False when, with check, a character is not accepted, or when
    // the text would exceed the maximum length. Text that would overflow a box that does not
    // scroll is dropped, and true is still returned.
    bool InsertTextAtCaret(const std::string& text, bool check);
    // Clamps the position to the text, stores it and moves the caret sprite there.
    void PositionCaret(int position);
    // Blank, "0"-"9", "A"-"Z", "_" and "a"-"z".
    static bool AlphaNumeric(unsigned short character);
    std::string GetClipboardText();
    void SetClipboardText(std::string& text);

    int GetCaretPosition() const { return _caretPos; }
    int GetFirstVisible() const { return _firstVisible; }
    bool HasFocus() const { return _hasFocus; }
    // Every live field in creation order, the focused one last.
    static const std::vector<CastMemberTextInput*>& GetAllInputs() { return _allInputs; }

private:
    // The allowed symbol that is this character, as it is written in the allowed symbols;
    // empty when the character is not one of them.
    std::string AllowedSymbol(char32_t character) const;
    bool Accepted(const std::string& text) const;
    // The caret shows only while the field has the focus.
    void ShowCaret(bool show);
    void ClampPositions();
    void LoseFocus();

    std::string _allowedSymbols;
    std::string _inputText;
    int _maxLength = 0;
    int _caretPos = 0;
    int _firstVisible = 0;
    bool _uppercaseOnly = false;
    bool _scrollable = false;
    KeyListener* _keyListener = nullptr;
    // Owned by the field; released through its cast, which may still list it.
    CastMemberText* _caret;
    int _caretOffset = -3;
    bool _hasFocus = false;

    static std::vector<CastMemberTextInput*> _allInputs;
};
