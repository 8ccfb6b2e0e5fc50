// Runs arbitrary sequences of Imequeue calls against a model of the queue: posts of every type
// (with and without text, short and very long strings, any cursor), removals, resets, back-ends
// attached and detached, and a back-end that posts while it resets. After every call the count
// and the oldest event must be what the model says.
//
// Every input byte starts one call; the call's arguments follow it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "imequeue.h"

namespace {

// Aborts with a message, so that any mismatch between the queue and the model ends the run as a
// crash that libFuzzer records.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "imequeue fuzzer: %s\n", what);
        std::abort();
    }
}

// What the model expects one queued event to hold: the text without its ending zero, and a cursor
// of 0 for the types that carry no text.
struct ModelEvent {
    int type;
    bool hasText;
    std::vector<InputMethodChar> text;
    int cursor;
};

// Expected queue, oldest first; it has to be cleared wherever the library frees its events
// (attach, reset, quit).
std::deque<ModelEvent> model;
bool attached = false;
// What the back-end callbacks answer; Attach sets all three from one input byte before each
// InputMethod_InitFromOther.
bool backendAvailable = true;
int backendInitCode = 0;
bool backendPostsOnReset = false;

// Reads the input one byte at a time; 0 once it is used up.
class Bytes {
public:
    // Next answers 0 past the end, so a call whose arguments run past the input still gets defined
    // values.
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool More() const { return _next < _size; }
    uint8_t Next() { return _next < _size ? _data[_next++] : 0; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _next = 0;
};

int BackendAvailable() {
    return backendAvailable ? 1 : 0;
}
int BackendInit() {
    return backendInitCode;
}
void BackendQuit() {}
// InputMethod_Reset frees the queue before calling this, so the event posted here stays and is the
// model's only event after case 3.
void BackendReset() {
    if (backendPostsOnReset) {
        Require(InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0) == 0,
                "a post while resetting failed");
        model.push_back({INPUT_METHOD_COMPOSITION_STARTED, false, {}, 0});
    }
}

// The model takes types 0 to 3 as valid and 1 and 2 as the ones that carry text; the result codes
// checked follow the library's order of checks.
void Post(int type, const std::vector<InputMethodChar>* text, int cursor) {
    const int result = InputMethod_PostEvent(type, text ? text->data() : nullptr, cursor);
    if (type < 0 || type > 3) {
        Require(result == INPUT_METHOD_BAD_EVENT_TYPE, "a bad type was not refused");
        return;
    }
    const bool carriesText = type == 1 || type == 2;
    if (carriesText && !text) {
        Require(result == INPUT_METHOD_MISSING_TEXT, "a missing text was not refused");
        return;
    }
    Require(result == INPUT_METHOD_OK, "a good post failed");
    ModelEvent event{type, carriesText, {}, carriesText ? cursor : 0};
    if (carriesText) {
        event.text.assign(text->begin(), text->end() - 1);
    }
    model.push_back(event);
}

void PostFrom(Bytes& in, bool longText) {
    // A byte modulo 6, less 1, gives -1 to 4, one step outside the valid types on each side; a
    // byte of 0 gives -1.
    const int type = static_cast<int>(in.Next() % 6) - 1;
    // Signed byte times 1000 spans -128000 to 127000; 0xFF gives -1000.
    const int cursor = static_cast<int8_t>(in.Next()) * 1000;
    const uint8_t textChoice = in.Next();
    std::vector<InputMethodChar> text;
    if (longText) {
        // Up to 130,000 units of one character.
        text.assign(static_cast<size_t>(textChoice) * 512 + in.Next(),
                    static_cast<InputMethodChar>(0x3042));
    } else {
        // Up to 15 units of two bytes each, low byte first; a zero unit stops early, as the
        // library's copy ends at the first zero anyway.
        for (int i = 0; i < textChoice % 16; ++i) {
            const auto unit = static_cast<InputMethodChar>(in.Next() | (in.Next() << 8));
            if (unit == 0) {
                break;
            }
            text.push_back(unit);
        }
    }
    text.push_back(0);
    // A choice of 255 posts no text at all, to reach the missing-text refusal.
    Post(type, textChoice == 255 ? nullptr : &text, cursor);
}

void Attach(Bytes& in) {
    const uint8_t choice = in.Next();
    // Bit 0 makes the back-end unavailable, bit 1 makes init fail with 5, bit 2 makes reset post,
    // bit 3 leaves reset null; 0x06 gives an available back-end whose init fails.
    backendAvailable = (choice & 1) == 0;
    backendInitCode = (choice & 2) ? 5 : 0;
    backendPostsOnReset = choice & 4;
    const int result = InputMethod_InitFromOther("fuzz", BackendAvailable, BackendInit, BackendQuit,
                                                 (choice & 8) ? nullptr : BackendReset);
    // Checked in the order the library checks: an attached back-end first, then availability, then
    // the init code.
    if (attached) {
        Require(result == INPUT_METHOD_ALREADY_ATTACHED, "a second back-end was attached");
    } else if (!backendAvailable) {
        Require(result == INPUT_METHOD_NOT_AVAILABLE, "an unavailable back-end was attached");
    } else if (backendInitCode != 0) {
        Require(result == backendInitCode, "a failed init was not handed back");
    } else {
        Require(result == INPUT_METHOD_OK, "a good back-end was refused");
        attached = true;
        // Attaching frees every event posted before, so the model starts empty too.
        model.clear();
    }
}

void CheckOldest() {
    Require(InputMethod_GetEventNumber() == static_cast<int>(model.size()),
            "the count differs from the events posted");
    const char* name = InputMethod_GetInputMethodName();
    // With no back-end the name must be null; with one it is the copy of the name passed.
    Require(attached ? (name && std::strcmp(name, "fuzz") == 0) : name == nullptr,
            "the back-end's name is wrong");
    if (model.empty()) {
        Require(InputMethod_GetCurrentMessage() == INPUT_METHOD_QUEUE_EMPTY &&
                    InputMethod_GetCurrentEditingString() == nullptr &&
                    InputMethod_GetCurrentCursorPosition() == 0,
                "an empty queue reports an event");
        return;
    }
    const ModelEvent& oldest = model.front();
    Require(InputMethod_GetCurrentMessage() == oldest.type, "the oldest event has another type");
    Require(InputMethod_GetCurrentCursorPosition() == oldest.cursor,
            "the oldest event has another cursor");
    const InputMethodChar* text = InputMethod_GetCurrentEditingString();
    if (!oldest.hasText) {
        Require(text == nullptr, "an event without text has one");
        return;
    }
    Require(text != nullptr, "an event lost its text");
    for (size_t i = 0; i < oldest.text.size(); ++i) {
        Require(text[i] == oldest.text[i], "the queued text differs");
    }
    Require(text[oldest.text.size()] == 0, "the queued text is not ended");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // Each byte picks one of eight operations; the 2000-call cap keeps long inputs from running
    // long.
    for (int calls = 0; in.More() && calls < 2000; ++calls) {
        switch (in.Next() % 8) {
            case 0:
                PostFrom(in, false);
                break;
            case 1:
                PostFrom(in, true);
                break;
            case 2:
                InputMethod_MoveNextEvent();
                // The library ignores a move on an empty queue, so the model pops only when it
                // holds something.
                if (!model.empty()) {
                    model.pop_front();
                }
                break;
            case 3:
                // Cleared before the reset so that an event BackendReset posts during it is kept
                // in the model.
                model.clear();
                InputMethod_Reset();
                if (!attached) {
                    Require(model.empty(), "a reset without a back-end called one");
                }
                break;
            case 4:
                Attach(in);
                break;
            case 5:
                InputMethod_Quit();
                attached = false;
                model.clear();
                break;
            case 6:
                // No input method is built in.
                Require(InputMethod_Init() ==
                            (attached ? INPUT_METHOD_ALREADY_ATTACHED : INPUT_METHOD_NOT_AVAILABLE),
                        "the built-in init answered wrongly");
                break;
            default:
                CheckOldest();
                break;
        }
        CheckOldest();
    }
    // The library's state and the model are both static, so each input ends detached and empty for
    // the next one.
    InputMethod_Quit();
    attached = false;
    model.clear();
    return 0;
}
