/* Imequeue: the input-method event queue and the attached back-end. */

#include "imequeue.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* One attached input method. */
typedef struct InputMethodBackend {
    /* Owned by the record when InputMethod_InitFromOther made it; a built-in record's name is not
       freed. */
    char* name;
    InputMethodIsAvailableFunc isAvailable;
    InputMethodInitFunc init;
    InputMethodQuitFunc quit;
    InputMethodResetFunc reset; /* may be null */
} InputMethodBackend;

/* One queued event; text is a private copy, null for the types that carry no string. */
typedef struct InputMethodEvent {
    int type;
    InputMethodChar* text;
    int cursor;
    /* Singly linked toward newer events; the head is the oldest. */
    struct InputMethodEvent* next;
} InputMethodEvent;

/* Back-ends compiled into the library; none in this build, so the list holds only its end. */
static InputMethodBackend* const builtInBackends[] = {NULL};

/* Non-null while a back-end is attached; both init calls refuse while it is set. */
static InputMethodBackend* currentBackend = NULL;
/* Oldest event, the one every GetCurrent call reports. */
static InputMethodEvent* eventQueue = NULL;
/* The newest event, so that a post does not walk a long queue. */
static InputMethodEvent* lastEvent = NULL;
/* Kept equal to the list's length by AppendEvent, MoveNextEvent and FreeAllEvents. */
static int eventCount = 0;
/* The current back-end record and its name were allocated by InputMethod_InitFromOther. */
static int ownsBackend = 0;

/* Counts units up to the first zero; a null text has length 0. */
static size_t InputMethod_GetUnicodeStringLength(const InputMethodChar* text) {
    size_t length = 0;
    if (text == NULL) {
        return 0;
    }
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

static void FreeEvent(InputMethodEvent* event) {
    free(event->text);
    free(event);
}

/* Also clears the tail and the count, so the next append starts a fresh list. */
static void FreeAllEvents(void) {
    while (eventQueue != NULL) {
        InputMethodEvent* next = eventQueue->next;
        FreeEvent(eventQueue);
        eventQueue = next;
    }
    lastEvent = NULL;
    eventCount = 0;
}

/* Relies on lastEvent being the tail whenever eventQueue is set; MoveNextEvent and FreeAllEvents
   null it when the list empties. */
static void AppendEvent(InputMethodEvent* event) {
    if (eventQueue == NULL) {
        eventQueue = event;
    } else {
        lastEvent->next = event;
    }
    lastEvent = event;
    ++eventCount;
}

/* A freshly attached back-end starts with an empty queue; events posted before are released. */
static void Attach(InputMethodBackend* backend, int owned) {
    currentBackend = backend;
    ownsBackend = owned;
    FreeAllEvents();
}

/* Copies the units and the ending zero: {0x3042, 0x3042, 0} gives units 3 and three units copied.
   A null result, from the size guard or malloc, reaches the caller as out of memory. */
static InputMethodChar* CopyText(const InputMethodChar* text) {
    size_t units = InputMethod_GetUnicodeStringLength(text) + 1;
    InputMethodChar* copy;
    if (units > SIZE_MAX / sizeof(InputMethodChar)) {
        return NULL;
    }
    copy = malloc(units * sizeof(InputMethodChar));
    if (copy != NULL) {
        memcpy(copy, text, units * sizeof(InputMethodChar));
    }
    return copy;
}

/* Attaches the first built-in back-end that reports itself available; one whose init fails is
   given its quit and the code is handed back. */
IMEQUEUE_API int InputMethod_Init(void) {
    InputMethodBackend* found = NULL;
    int code;
    size_t i;
    if (currentBackend != NULL) {
        return INPUT_METHOD_ALREADY_ATTACHED;
    }
    for (i = 0; builtInBackends[i] != NULL; ++i) {
        if (builtInBackends[i]->isAvailable() != 0) {
            found = builtInBackends[i];
            break;
        }
    }
    if (found == NULL) {
        return INPUT_METHOD_NOT_AVAILABLE;
    }
    code = found->init();
    if (code != INPUT_METHOD_OK) {
        found->quit();
        return code;
    }
    /* Owned 0: the record is not freed on quit. */
    Attach(found, 0);
    return INPUT_METHOD_OK;
}

/* Refuses in this order: a back-end already attached, a null name or a null availability, init or
   quit callback, an unavailable back-end, then a failed init whose code is returned unchanged. */
IMEQUEUE_API int InputMethod_InitFromOther(const char* name, InputMethodIsAvailableFunc isAvailable,
                                           InputMethodInitFunc init, InputMethodQuitFunc quit,
                                           InputMethodResetFunc reset) {
    InputMethodBackend* backend;
    int code;
    if (currentBackend != NULL) {
        return INPUT_METHOD_ALREADY_ATTACHED;
    }
    /* Every later step calls these or copies the name, so a back-end lacking one is unusable. */
    if (name == NULL || isAvailable == NULL || init == NULL || quit == NULL) {
        return INPUT_METHOD_NOT_AVAILABLE;
    }
    if (isAvailable() == 0) {
        return INPUT_METHOD_NOT_AVAILABLE;
    }
    code = init();
    if (code != INPUT_METHOD_OK) {
        return code;
    }
    backend = malloc(sizeof(*backend));
    if (backend == NULL) {
        /* Init has succeeded by now, so a failed allocation undoes it with quit before returning. */
        quit();
        return INPUT_METHOD_OUT_OF_MEMORY;
    }
    backend->name = malloc(strlen(name) + 1);
    if (backend->name == NULL) {
        quit();
        free(backend);
        return INPUT_METHOD_OUT_OF_MEMORY;
    }
    strcpy(backend->name, name);
    backend->isAvailable = isAvailable;
    backend->init = init;
    backend->quit = quit;
    backend->reset = reset;
    Attach(backend, 1);
    return INPUT_METHOD_OK;
}

/* Calls the back-end's quit, frees its record only when this library allocated it, and empties the
   queue; with nothing attached only the queue is emptied. */
IMEQUEUE_API void InputMethod_Quit(void) {
    InputMethodBackend* backend = currentBackend;
    if (backend != NULL) {
        backend->quit();
        if (ownsBackend) {
            free(backend->name);
            free(backend);
        }
    }
    FreeAllEvents();
    currentBackend = NULL;
    ownsBackend = 0;
}

/* Events go first, so any event the back-end's reset posts stays queued afterwards. */
IMEQUEUE_API void InputMethod_Reset(void) {
    FreeAllEvents();
    if (currentBackend != NULL && currentBackend->reset != NULL) {
        currentBackend->reset();
    }
}

IMEQUEUE_API int InputMethod_GetEventNumber(void) {
    return eventCount;
}

IMEQUEUE_API void InputMethod_MoveNextEvent(void) {
    InputMethodEvent* oldest = eventQueue;
    /* Nothing to do on an empty queue. */
    if (eventCount <= 0 || oldest == NULL) {
        return;
    }
    eventQueue = oldest->next;
    /* The last event left, so the tail goes null and the next append becomes the head. */
    if (eventQueue == NULL) {
        lastEvent = NULL;
    }
    --eventCount;
    FreeEvent(oldest);
}

IMEQUEUE_API int InputMethod_GetCurrentMessage(void) {
    /* On an empty queue the getters answer INPUT_METHOD_QUEUE_EMPTY, a null string and cursor 0. */
    return eventQueue != NULL ? eventQueue->type : INPUT_METHOD_QUEUE_EMPTY;
}

IMEQUEUE_API const InputMethodChar* InputMethod_GetCurrentEditingString(void) {
    return eventQueue != NULL ? eventQueue->text : NULL;
}

IMEQUEUE_API int InputMethod_GetCurrentCursorPosition(void) {
    return eventQueue != NULL ? eventQueue->cursor : 0;
}

IMEQUEUE_API const char* InputMethod_GetInputMethodName(void) {
    return currentBackend != NULL ? currentBackend->name : NULL;
}

/* Posting needs no attached back-end. Only the text-carrying types keep text and cursor; the
   others ignore both and queue a null text and cursor 0. */
IMEQUEUE_API int InputMethod_PostEvent(int type, const InputMethodChar* text, int cursor) {
    InputMethodEvent* event;
    if (type < INPUT_METHOD_COMPOSITION_STARTED || type > INPUT_METHOD_COMPOSITION_ENDED) {
        return INPUT_METHOD_BAD_EVENT_TYPE;
    }
    event = malloc(sizeof(*event));
    if (event == NULL) {
        return INPUT_METHOD_OUT_OF_MEMORY;
    }
    event->type = type;
    event->text = NULL;
    event->cursor = 0;
    event->next = NULL;
    if (type == INPUT_METHOD_COMPOSITION_CHANGED || type == INPUT_METHOD_TEXT_COMMITTED) {
        if (text == NULL) {
            free(event);
            return INPUT_METHOD_MISSING_TEXT;
        }
        event->text = CopyText(text);
        if (event->text == NULL) {
            free(event);
            return INPUT_METHOD_OUT_OF_MEMORY;
        }
        event->cursor = cursor;
    }
    AppendEvent(event);
    return INPUT_METHOD_OK;
}
