#pragma once

/*
 * \file
 * Imequeue: a first-in, first-out queue of input-method events.
 *
 * A back-end attached to the platform's input method posts events as a composition starts,
 * changes, commits and ends; the application drains them one at a time. Text is UTF-16: a
 * zero-terminated array of 16-bit units in the machine's byte order.
 *
 * The library has no locks: post from the thread that drains the queue, or serialise the calls.
 */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define IMEQUEUE_API __attribute__((visibility("default")))
#else
#define IMEQUEUE_API
#endif

/* One UTF-16 code unit. */
typedef unsigned short InputMethodChar;

/* Result codes. A back-end's own non-zero init code is handed back unchanged. */
enum InputMethodResult {
    INPUT_METHOD_OK = 0,
    INPUT_METHOD_ALREADY_ATTACHED = 1,
    INPUT_METHOD_OUT_OF_MEMORY = 2,
    INPUT_METHOD_MISSING_TEXT = 3,
    INPUT_METHOD_BAD_EVENT_TYPE = 4,
    INPUT_METHOD_NOT_AVAILABLE = 8
};

/* Event types. INPUT_METHOD_QUEUE_EMPTY is only ever returned, never queued. */
enum InputMethodEventType {
    INPUT_METHOD_COMPOSITION_STARTED = 0,
    INPUT_METHOD_COMPOSITION_CHANGED = 1, /* carries the editing string and cursor position */
    INPUT_METHOD_TEXT_COMMITTED = 2,      /* carries the committed string */
    INPUT_METHOD_COMPOSITION_ENDED = 3,
    INPUT_METHOD_QUEUE_EMPTY = 4
};

/* The four functions of a back-end. */
typedef int (*InputMethodIsAvailableFunc)(void); /* non-zero when the input method can be used */
typedef int (*InputMethodInitFunc)(void);        /* 0 on success, else an error code */
typedef void (*InputMethodQuitFunc)(void);       /* stops the input method */
typedef void (*InputMethodResetFunc)(void);      /* discards its composition state */

/* Attaches the first available built-in back-end. */
IMEQUEUE_API int InputMethod_Init(void);

/*
 * Attaches a back-end given by the host. name, isAvailable, init and quit are required (a
 * back-end missing one is refused with INPUT_METHOD_NOT_AVAILABLE); reset may be null. The
 * name is copied.
 */
IMEQUEUE_API int InputMethod_InitFromOther(const char* name, InputMethodIsAvailableFunc isAvailable,
                                           InputMethodInitFunc init, InputMethodQuitFunc quit,
                                           InputMethodResetFunc reset);

/* Detaches the back-end (calling its quit) and empties the queue. */
IMEQUEUE_API void InputMethod_Quit(void);

/* Empties the queue, then calls the back-end's reset when there is one. */
IMEQUEUE_API void InputMethod_Reset(void);

/* Number of queued events. */
IMEQUEUE_API int InputMethod_GetEventNumber(void);

/* Removes the oldest event; does nothing on an empty queue. */
IMEQUEUE_API void InputMethod_MoveNextEvent(void);

/* Type of the oldest event, INPUT_METHOD_QUEUE_EMPTY when there is none. */
IMEQUEUE_API int InputMethod_GetCurrentMessage(void);

/* String of the oldest event, valid until that event is removed; null when it has none. */
IMEQUEUE_API const InputMethodChar* InputMethod_GetCurrentEditingString(void);

/* Cursor position of the oldest event, 0 when the queue is empty. */
IMEQUEUE_API int InputMethod_GetCurrentCursorPosition(void);

/* Name of the attached back-end, null when none is attached. */
IMEQUEUE_API const char* InputMethod_GetInputMethodName(void);

/*
 * Appends an event. Types 0 and 3 ignore text and cursor; types 1 and 2 need text, which is
 * copied. A failed post leaves the queue unchanged. No back-end needs to be attached.
 */
IMEQUEUE_API int InputMethod_PostEvent(int type, const InputMethodChar* text, int cursor);

#ifdef __cplusplus
}
#endif
