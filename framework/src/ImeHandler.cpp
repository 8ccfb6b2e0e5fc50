#include "ImeHandler.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "Application.h"
#include "Cast.h"
#include "CastMemberText.h"
#include "DialogItem.h"
#include "StringUtils.h"
#include "imequeue.h"

namespace {

const Color kCompositionColor(255, 0, 0, 255);
const Color kShadowColor(0, 0, 0, 255);
constexpr int kCompositionBoxWidth = 500;
constexpr int kCompositionPriority = -10;
// Player names become file names: the input method fills an item up to this many characters.
constexpr int kMaxImeChars = 12;
// Committed text collects in a buffer of this many bytes, terminator included.
constexpr size_t kCommittedBufferSize = 500;

// The committed text collected so far, at most kCommittedBufferSize - 1 bytes of whole
// characters, and whether ImeCheck has run yet.
std::string _inputedString;
bool firstTime = true;

int CharCount(const std::string& text) {
    return static_cast<int>(StringUtils::CharCount(text));
}

size_t UnitCount(const InputMethodChar* units) {
    size_t count = 0;
    while (units && units[count] != 0) {
        ++count;
    }
    return count;
}

bool IsHighSurrogate(InputMethodChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(InputMethodChar unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 to UTF-8, whole characters: a character outside ASCII never turns into an ASCII or
// Latin-1 byte that a filter would then let through. A lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const InputMethodChar* units, size_t from) {
    std::string text;
    const size_t count = UnitCount(units);
    for (size_t i = from; i < count; ++i) {
        char32_t code = units[i];
        if (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) +
                   (units[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            code = 0xFFFD;
        }
        AppendUtf8(text, code);
    }
    return text;
}

// The unit the composition is shown from. The back-end's cursor is a byte offset into the
// editing string; at its start, at its end or outside it the whole string is shown (a cursor
// at the end is where typing usually leaves it), inside it the part from the cursor on.
size_t ShownFrom(const InputMethodChar* units, int cursor) {
    const size_t count = UnitCount(units);
    if (cursor <= 0) {
        return 0;
    }
    size_t unit = static_cast<size_t>(cursor) / sizeof(InputMethodChar);
    if (unit >= count) {
        return 0;
    }
    // Never start inside a surrogate pair.
    if (unit > 0 && IsLowSurrogate(units[unit]) && IsHighSurrogate(units[unit - 1])) {
        --unit;
    }
    return unit;
}

// Appends whole characters of the text while they fit the committed-text buffer; false when
// some had to be left out.
bool AppendCommitted(const std::string& text) {
    const size_t room = kCommittedBufferSize - 1 - _inputedString.size();
    size_t taken = 0;
    while (taken < text.size()) {
        const size_t length = StringUtils::CharLength(text, taken);
        if (taken + length > room) {
            break;
        }
        taken += length;
    }
    _inputedString.append(text, 0, taken);
    return taken == text.size();
}

// One queued event, copied so that it can be queued again.
struct QueuedEvent {
    int type;
    std::vector<InputMethodChar> text;
    int cursor;
};

// Removes every queued event, oldest first, and returns copies of them.
std::vector<QueuedEvent> TakeQueue() {
    std::vector<QueuedEvent> events;
    while (InputMethod_GetEventNumber() > 0) {
        QueuedEvent event{
            InputMethod_GetCurrentMessage(), {}, InputMethod_GetCurrentCursorPosition()};
        const InputMethodChar* units = InputMethod_GetCurrentEditingString();
        if (units) {
            event.text.assign(units, units + UnitCount(units) + 1);
        }
        events.push_back(std::move(event));
        InputMethod_MoveNextEvent();
    }
    return events;
}

// Queues the events again in their order; false when one could not be queued.
bool QueueAgain(const std::vector<QueuedEvent>& events) {
    bool all = true;
    for (const QueuedEvent& event : events) {
        const InputMethodChar* text = event.text.empty() ? nullptr : event.text.data();
        all = InputMethod_PostEvent(event.type, text, event.cursor) == INPUT_METHOD_OK && all;
    }
    return all;
}

}  // namespace

ImeHandler::ImeHandler() : Debug("ImeHandler") {
    // A back-end the host attached with InputMethod_InitFromOther answers "already attached".
    const int result = InputMethod_Init();
    _imeAvailable = result == INPUT_METHOD_OK || result == INPUT_METHOD_ALREADY_ATTACHED;
}

ImeHandler::~ImeHandler() {
    if (_inputItem) {
        // The item forgets this handler and hands its input back through EndInput.
        _inputItem->ReleaseIme();
    }
    ReleaseCompositionText();
    if (Application::GetIme() == this) {
        Application::SetIme(nullptr);
    }
}

// ---- Serving an item ----

bool ImeHandler::StartInput(DialogItem* item, Font* font) {
    if (_inputItem || !_imeAvailable || !item || !font) {
        return false;
    }
    _inputItem = item;
    _inputFont = font;
    _compositionText = new CastMemberText(
        item->GetCast(), "", font, kCompositionColor, kCompositionColor, kShadowColor,
        kCompositionBoxWidth, item->GetScreenX(), item->GetScreenY(), kCompositionPriority);
    _compositionText->Show();
    return true;
}

bool ImeHandler::EndInput(DialogItem* item) {
    if (!_imeAvailable || !item || item != _inputItem) {
        return false;
    }
    if (_compositionText) {
        AppendToItem(_compositionText->GetText());
    }
    ReleaseCompositionText();
    _inputItem = nullptr;
    _inputFont = nullptr;
    ResetKeepingLaterEvents(false);
    _inputedString.clear();
    _compositionLength = 0;
    return true;
}

void ImeHandler::ReleaseCompositionText() {
    if (!_compositionText) {
        return;
    }
    CastMemberText* sprite = _compositionText;
    _compositionText = nullptr;
    sprite->Hide();
    if (Cast* cast = sprite->GetCast()) {
        cast->SafeDelete(sprite);
    } else {
        delete sprite;
    }
}

int ImeHandler::RoomInItem() {
    const int limit = std::min(kMaxImeChars, _inputItem->GetMaxChars());
    return std::max(0, limit - CharCount(_inputItem->GetText()));
}

void ImeHandler::AppendToItem(const std::string& text) {
    if (text.empty() || !_inputItem) {
        return;
    }
    if (!_inputItem->InsertText(text)) {
        DebugVar(0, "Input method text refused by the text input: \"%s\"", text.c_str());
    }
}

void ImeHandler::GetCaretColor(Color* color) {
    if (_composing && color) {
        *color = kCompositionColor;
    }
}

// ---- Keys ----

bool ImeHandler::OnKeyDown(SDLKey key, SDLMod /*mod*/, Uint16 /*unicode*/) {
    const bool withheld =
        _inputItem && _composing && (key != SDLK_RETURN || _compositionLength != 0);
    return !withheld;
}

bool ImeHandler::OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, Uint16 /*unicode*/) {
    return !(_inputItem && _composing);
}

// ---- Input-method events ----

void ImeHandler::ImeCheck() {
    if (firstTime) {
        firstTime = false;
        _inputedString.clear();
        _inputedString.reserve(kCommittedBufferSize);
    }
    if (InputMethod_GetEventNumber() < 1) {
        return;
    }
    switch (InputMethod_GetCurrentMessage()) {
        case INPUT_METHOD_COMPOSITION_STARTED:
            _composing = true;
            _inputedString.clear();
            _compositionLength = 0;
            ResetKeepingLaterEvents(true);
            return;
        case INPUT_METHOD_COMPOSITION_CHANGED:
            MessageChange(0);
            break;
        case INPUT_METHOD_TEXT_COMMITTED:
            OnCommitted();
            return;
        case INPUT_METHOD_COMPOSITION_ENDED:
            _composing = false;
            // A composition that ended without being committed is gone: nothing of it may
            // still show, or be appended when the item stops being served.
            _compositionLength = 0;
            if (_compositionText) {
                _compositionText->SetText("");
            }
            break;
        default:
            break;
    }
    InputMethod_MoveNextEvent();
}

void ImeHandler::MessageChange(int /*unused*/) {
    const InputMethodChar* units = InputMethod_GetCurrentEditingString();
    try {
        std::string shown =
            Utf8FromUtf16(units, ShownFrom(units, InputMethod_GetCurrentCursorPosition()));
        if (_inputItem) {
            shown = StringUtils::CutToChars(shown, static_cast<size_t>(RoomInItem()));
        }
        _compositionLength = CharCount(shown);
        if (_compositionText) {
            _compositionText->SetText(shown);
        }
    } catch (const std::bad_alloc&) {
        _compositionLength = 0;
        return;
    }
    if (_inputItem) {
        // The item draws its caret after the composition.
        _inputItem->SetDirty();
        _inputItem->RepaintAll();
    }
}

void ImeHandler::OnCommitted() {
    const std::string committed = Utf8FromUtf16(InputMethod_GetCurrentEditingString(), 0);
    if (!AppendCommitted(committed)) {
        DebugVar(0, "Committed input-method text cut to %d bytes",
                 static_cast<int>(_inputedString.size()));
    }
    if (_inputItem) {
        AppendToItem(StringUtils::CutToChars(_inputedString, static_cast<size_t>(RoomInItem())));
        if (_compositionText) {
            _compositionText->SetText("");
        }
    }
    ResetKeepingLaterEvents(true);
    _inputedString.clear();
    _compositionLength = 0;
}

void ImeHandler::ResetKeepingLaterEvents(bool currentConsumed) {
    std::vector<QueuedEvent> later = TakeQueue();
    if (currentConsumed && !later.empty()) {
        later.erase(later.begin());
    }
    InputMethod_Reset();
    // The back-end may post while it resets; its events come after the ones already waiting.
    const std::vector<QueuedEvent> posted = TakeQueue();
    if (!QueueAgain(later) || !QueueAgain(posted)) {
        DebugVar(0, "Input-method events lost: they could not be queued again");
    }
}
