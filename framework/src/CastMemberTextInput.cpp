#include "CastMemberTextInput.h"

#include <algorithm>
#include <cstdlib>

#include "AnimationManager.h"
#include "Cast.h"
#include "Font.h"
#include "Framework.h"
#include "KeyListener.h"
#include "StringUtils.h"

namespace {

constexpr int kTypeTextInput = 10;
constexpr int kCaretBoxWidth = 5;
constexpr int kCaretRise = 2;
constexpr int kLeft = 1;
// With Num Lock on, a keypad digit key minus this is the digit's character.
constexpr int kKeypadToDigit = SDLK_KP0 - SDLK_0;

const Color kBlack(0, 0, 0, 255);

int CharCount(const std::string& text) {
    return static_cast<int>(StringUtils::CharCount(text));
}

// The byte offset of the character with this index; the text's size from its end on.
size_t ByteOffset(const std::string& text, int index) {
    size_t pos = 0;
    for (int i = 0; i < index && pos < text.size(); ++i) {
        pos += StringUtils::CharLength(text, pos);
    }
    return pos;
}

// count characters of the text from the character first on.
std::string CharRange(const std::string& text, int first, int count) {
    const size_t from = ByteOffset(text, first);
    const size_t to = ByteOffset(text, first + count);
    return text.substr(from, to - from);
}

void EraseChar(std::string& text, int index) {
    const size_t from = ByteOffset(text, index);
    if (from < text.size()) {
        text.erase(from, StringUtils::CharLength(text, from));
    }
}

// Upper-cases ASCII letters only, so that no byte of a multi-byte character changes.
void AsciiToUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

}  // namespace

std::vector<CastMemberTextInput*> CastMemberTextInput::_allInputs;

CastMemberTextInput::CastMemberTextInput() : _caret(new CastMemberText()) {
    SetName("CastMemberTextInput");
    _allInputs.push_back(this);
    SetFocus();
}

CastMemberTextInput::~CastMemberTextInput() {
    std::erase(_allInputs, this);
    if (!_allInputs.empty()) {
        _allInputs.back()->SetFocus();
    }
    // The caret shares the field's cast. A cast still listing it deletes it at the end of the
    // frame, or is deleting it already; otherwise the caret belongs to no cast.
    if (_cast) {
        _cast->SafeDelete(_caret);
    } else {
        delete _caret;
    }
    _caret = nullptr;
}

int CastMemberTextInput::GetClassMemberType() {
    return kTypeTextInput;
}

// ---- Set-up ----

void CastMemberTextInput::Init(Font* font, int boxWidth, int maxLength) {
    _maxLength = maxLength;
    _caretPos = 0;
    _firstVisible = 0;
    CastMemberText::Init(_inputText, font, kBlack, kBlack, kBlack, boxWidth);
    if (Framework* app = Framework::GetApp()) {
        AnimationManager* manager = app->GetAnimationManager();
        if (manager && manager->GetCast()) {
            SetCast(manager->GetCast());
        }
    }
    AllowInput(true);
    AllowKeystrokes(true);
    _caret->Init("|", font, kBlack, kBlack, kBlack, kCaretBoxWidth);
    _caret->Justify(kLeft);
    _caret->DeleteOnRemovedFromCast(false);
    PositionCaret(_caretPos);
}

void CastMemberTextInput::SetCast(Cast* cast) {
    CastMemberText::SetCast(cast);
    if (_caret->GetCast() != cast) {
        // Taken out of its old cast's list without waiting in its removed list, so that the
        // field may delete the caret whenever it likes.
        if (Cast* old = _caret->GetCast()) {
            _caret->Hide();
            old->Remove(_caret, true);
            _caret->SetCast(nullptr);
        }
        _caret->SetCast(cast);
    }
    ShowCaret(IsVisible());
}

void CastMemberTextInput::SetKeyListener(KeyListener* listener) {
    _keyListener = listener;
}

CastMemberText* CastMemberTextInput::GetCaret() {
    return _caret;
}

void CastMemberTextInput::SetCaretOffset(int offset) {
    _caretOffset = offset;
}

void CastMemberTextInput::SetAllowedSymbols(const std::string& symbols) {
    _allowedSymbols = symbols;
}

void CastMemberTextInput::TransformText(std::string& /*text*/) {}

void CastMemberTextInput::SetScrollable(bool scrollable) {
    _scrollable = scrollable;
}

void CastMemberTextInput::SetUppercaseOnly(bool uppercaseOnly) {
    _uppercaseOnly = uppercaseOnly;
}

std::string CastMemberTextInput::GetClipboardText() {
    return "";
}

void CastMemberTextInput::SetClipboardText(std::string& /*text*/) {}

// ---- Focus and visibility ----

void CastMemberTextInput::SetFocus() {
    for (CastMemberTextInput* field : _allInputs) {
        field->LoseFocus();
    }
    std::erase(_allInputs, this);
    _allInputs.push_back(this);
    _hasFocus = true;
    Show(true);
}

void CastMemberTextInput::LoseFocus() {
    _hasFocus = false;
    _caret->Hide();
}

void CastMemberTextInput::ShowCaret(bool show) {
    _caret->Show(show && _hasFocus);
}

void CastMemberTextInput::Show(bool show) {
    CastMemberText::Show(show);
    ShowCaret(show);
}

void CastMemberTextInput::AllowInput(bool allow) {
    ShowCaret(allow);
    CastMemberText::AllowInput(allow);
}

void CastMemberTextInput::Move(int x, int y, bool notify) {
    CastMemberText::Move(x, y, notify);
    PositionCaret(_caretPos);
}

void CastMemberTextInput::SetPriority(int priority, bool allowBelowOne) {
    CastMemberText::SetPriority(priority, allowBelowOne);
    _caret->SetPriority(priority - 1, allowBelowOne);
}

void CastMemberTextInput::SetColor(Color color) {
    _caret->SetColor(color);
    CastMemberText::SetColor(color);
}

// ---- Text ----

void CastMemberTextInput::SetText(const std::string& text) {
    _inputText = text;
    UpdateText();
}

std::string CastMemberTextInput::GetText() {
    return _inputText;
}

void CastMemberTextInput::SetFont(Font* font) {
    // The text sprite re-renders its own text, which holds only the part shown.
    _text = _inputText;
    CastMemberText::SetFont(font);
}

void CastMemberTextInput::Clear() {
    _caretPos = 0;
    _firstVisible = 0;
    SetText("");
}

int CastMemberTextInput::GetTextPixelWidth(const std::string& text) {
    if (!_font || !_font->IsOpen()) {
        return 0;
    }
    return _font->TextDim(text).w;
}

// A text the game set may be shorter than the positions kept from the text before. When
// nothing would be left to show from the first visible position, the box shows the new text
// from its start again, as far as the caret allows.
void CastMemberTextInput::ClampPositions() {
    const int length = CharCount(_inputText);
    _caretPos = std::clamp(_caretPos, 0, length);
    if (_firstVisible >= length) {
        _firstVisible = 0;
    }
    _firstVisible = std::clamp(_firstVisible, 0, _caretPos);
}

void CastMemberTextInput::UpdateText() {
    ClampPositions();
    // The first shown character moves right until the text up to the caret fits the box.
    int first = _caretPos;
    while (first > _firstVisible &&
           GetTextPixelWidth(CharRange(_inputText, first - 1, _caretPos - first + 1)) <=
               _boxWidth) {
        --first;
    }
    _firstVisible = first;
    // As many characters from there on as fit the box.
    const int available = CharCount(_inputText) - _firstVisible;
    int shown = _caretPos - _firstVisible;
    while (shown < available &&
           GetTextPixelWidth(CharRange(_inputText, _firstVisible, shown + 1)) <= _boxWidth) {
        ++shown;
    }
    CastMemberText::SetText(CharRange(_inputText, _firstVisible, shown));
    PositionCaret(_caretPos);
}

// ---- Caret ----

int CastMemberTextInput::GetCaretPixelPos() {
    const int before = std::clamp(_caretPos - _firstVisible, 0, CharCount(_text));
    return GetTextPixelWidth(CharRange(_text, 0, before)) + _caretOffset + JustifyOffset() -
           std::abs(_shadowDist);
}

void CastMemberTextInput::PositionCaret(int position) {
    _caretPos = std::clamp(position, 0, CharCount(_inputText));
    _caret->Move(GetX() + GetCaretPixelPos(), GetY() - kCaretRise, true);
}

void CastMemberTextInput::OnMouseDown(int x, int y, int button) {
    SetFocus();
    const int shown = CharCount(_text);
    const int left = GetX() + JustifyOffset() + _caretOffset - std::abs(_shadowDist);
    int i = 0;
    while (x >= left + GetTextPixelWidth(CharRange(_text, 0, i))) {
        ++i;
        if (i > shown) {
            break;
        }
    }
    PositionCaret(_firstVisible + i - 1);
    CastMemberText::OnMouseDown(x, y, button);
}

// ---- Keys and filtering ----

bool CastMemberTextInput::AlphaNumeric(unsigned short c) {
    return c == ' ' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

std::string CastMemberTextInput::AllowedSymbol(char32_t character) const {
    if (character == 0) {
        return "";
    }
    for (size_t pos = 0; pos < _allowedSymbols.size();) {
        size_t length = 1;
        if (StringUtils::DecodeChar(_allowedSymbols, pos, length) == character) {
            return _allowedSymbols.substr(pos, length);
        }
        pos += length;
    }
    return "";
}

bool CastMemberTextInput::Accepted(const std::string& text) const {
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        const char32_t character = StringUtils::DecodeChar(text, pos, length);
        const bool alphaNumeric =
            character < 0x80 && AlphaNumeric(static_cast<unsigned short>(character));
        if (!alphaNumeric && AllowedSymbol(character).empty()) {
            return false;
        }
        pos += length;
    }
    return true;
}

bool CastMemberTextInput::InsertTextAtCaret(const std::string& text, bool check) {
    if (text.empty()) {
        return true;
    }
    if (check && !Accepted(text)) {
        return false;
    }
    if (CharCount(_inputText) + CharCount(text) > _maxLength) {
        return false;
    }
    std::string inserted = text;
    if (_uppercaseOnly) {
        AsciiToUpper(inserted);
    }
    const size_t at = ByteOffset(_inputText, _caretPos);
    const std::string candidate = _inputText.substr(0, at) + inserted + _inputText.substr(at);
    if (_scrollable || GetTextPixelWidth(candidate) < _boxWidth) {
        _inputText = candidate;
        _caretPos += CharCount(inserted);
    }
    return true;
}

bool CastMemberTextInput::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode,
                                  bool alphaNumeric) {
    if (!_hasFocus) {
        return false;
    }
    ClampPositions();
    if ((mod & KMOD_NUM) && key >= SDLK_KP0 && key <= SDLK_KP9) {
        key = static_cast<SDLKey>(key - kKeypadToDigit);
        unicode = static_cast<unsigned short>(key);
        alphaNumeric = true;
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (_keyListener) {
                _keyListener->OnEnterKey(this, _text);
            }
            break;
        case SDLK_BACKSPACE:
            if (_caretPos > 0) {
                EraseChar(_inputText, _caretPos - 1);
                --_caretPos;
                if (_firstVisible > 0) {
                    --_firstVisible;
                }
            }
            break;
        case SDLK_DELETE:
        case SDLK_KP_PERIOD:
            if (_caretPos < CharCount(_inputText)) {
                EraseChar(_inputText, _caretPos);
            }
            if (_firstVisible > 0) {
                --_firstVisible;
            }
            break;
        case SDLK_LEFT:
        case SDLK_KP4:
            if (_caretPos > 0) {
                --_caretPos;
            }
            break;
        case SDLK_RIGHT:
        case SDLK_KP6:
            if (_caretPos < CharCount(_inputText)) {
                ++_caretPos;
            }
            break;
        default: {
            // Letters, digits, blank and underscore as typed, or an allowed symbol as it is
            // written among the allowed symbols; anything else is ignored.
            std::string typed;
            if (alphaNumeric && AlphaNumeric(unicode)) {
                typed = std::string(1, static_cast<char>(unicode));
            } else {
                typed = AllowedSymbol(unicode);
            }
            if (!InsertTextAtCaret(typed, false)) {
                return false;
            }
            break;
        }
    }
    TransformText(_inputText);
    SetText(_inputText);
    if (_keyListener) {
        _keyListener->OnKeyDown(this, key, mod, unicode, alphaNumeric, _text);
    }
    return true;
}
