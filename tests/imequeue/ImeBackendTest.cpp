/*
 * Tests how the input-method queue attaches a host back-end given as plain function pointers:
 * which callbacks run on attach, reset and quit, which codes come back, and when the event queue
 * is emptied around them. RecordingBackend keeps the answers the callbacks give and counts of
 * their calls in one global, so each test starts a fresh one through Detach, which first quits
 * whatever is attached. The callbacks can post events from inside quit or reset, which lets the
 * tests tell whether the queue is emptied before or after the back-end runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imequeue.h"

namespace {

// A host back-end that records its calls; the library takes plain function pointers, so its
// settings and counters are file-wide.
struct RecordingBackend {
    // Returned by the availability callback; 0 makes attaching stop before init is called.
    int available = 1;
    // Returned by init; any nonzero value is handed back from attaching, as the cases below check.
    int initResult = 0;
    // When set, the quit and reset callbacks post an event into the queue from inside the call.
    bool postOnQuit = false;
    bool postOnReset = false;
    int isAvailableCalls = 0;
    int initCalls = 0;
    int quitCalls = 0;
    int resetCalls = 0;
};

// One global record, because plain function pointers cannot carry state of their own.
RecordingBackend backend;

int BackendIsAvailable() {
    ++backend.isAvailableCalls;
    return backend.available;
}

int BackendInit() {
    ++backend.initCalls;
    return backend.initResult;
}

void BackendQuit() {
    ++backend.quitCalls;
    if (backend.postOnQuit) {
        // Posted while stopping; QuitStopsTheBackend expects this event to be gone once quit
        // returns.
        InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_ENDED, nullptr, 0);
    }
}

void BackendReset() {
    ++backend.resetCalls;
    if (backend.postOnReset) {
        InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0);
    }
}

std::string Name() {
    const char* name = InputMethod_GetInputMethodName();
    return name ? name : "<none>";
}

class ImeBackendTest : public ::testing::Test {
protected:
    // Every test begins with nothing attached and all counters at zero.
    void SetUp() override { Detach(); }
    void TearDown() override { InputMethod_Quit(); }

    // Detaches whatever is attached, then starts a fresh recording.
    static void Detach(RecordingBackend settings = {}) {
        // Quitting before the record is replaced lets any quit call from the old attachment land
        // in the old record, not the fresh one.
        InputMethod_Quit();
        backend = settings;
    }

    // The default name is the one the expectations compare Name() against.
    static int Attach(const char* name = "Recording IME") {
        return InputMethod_InitFromOther(name, BackendIsAvailable, BackendInit, BackendQuit,
                                         BackendReset);
    }

    static void PostTwoEvents() {
        ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0),
                  INPUT_METHOD_OK);
        // The text is zero-terminated, but its length of 1 is also passed separately.
        const InputMethodChar text[] = {'a', 0};
        ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_CHANGED, text, 1),
                  INPUT_METHOD_OK);
    }
};

TEST_F(ImeBackendTest, InitFindsNoBuiltInBackend) {
    // Nothing is built in, so attaching a host back-end is the only way to get a working input
    // method.
    EXPECT_EQ(InputMethod_Init(), INPUT_METHOD_NOT_AVAILABLE);
    EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
    // Nothing was left attached, so a host back-end still attaches.
    EXPECT_EQ(Attach(), INPUT_METHOD_OK);
}

TEST_F(ImeBackendTest, AttachReportsTheBackendsAnswer) {
    struct Case {
        const char* what;
        int available;
        int initResult;
        int expectedCode;
        int expectedInitCalls;
        const char* expectedName;
    };
    // Init runs only after the back-end reports itself available; its result is passed through as
    // is, whether positive or negative.
    const Case cases[] = {
        {"unavailable back-end is not started", 0, 0, INPUT_METHOD_NOT_AVAILABLE, 0, "<none>"},
        {"init failure code is handed back", 1, 5, 5, 1, "<none>"},
        {"negative init code is handed back", 1, -3, -3, 1, "<none>"},
        {"available back-end attaches", 1, 0, INPUT_METHOD_OK, 1, "Recording IME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBackend settings;
        settings.available = c.available;
        settings.initResult = c.initResult;
        Detach(settings);

        EXPECT_EQ(Attach(), c.expectedCode);
        EXPECT_EQ(backend.isAvailableCalls, 1);
        EXPECT_EQ(backend.initCalls, c.expectedInitCalls);
        EXPECT_EQ(backend.quitCalls, 0);
        EXPECT_EQ(Name(), c.expectedName);
    }
}

TEST_F(ImeBackendTest, SecondAttachIsRefusedWithoutTouchingEitherBackend) {
    ASSERT_EQ(Attach(), INPUT_METHOD_OK);
    // The counters are cleared after the first attach, so any callback run by the refused attempts
    // would show.
    backend = RecordingBackend{};

    EXPECT_EQ(Attach("Another IME"), INPUT_METHOD_ALREADY_ATTACHED);
    EXPECT_EQ(InputMethod_Init(), INPUT_METHOD_ALREADY_ATTACHED);

    EXPECT_EQ(backend.isAvailableCalls, 0);
    EXPECT_EQ(backend.initCalls, 0);
    EXPECT_EQ(backend.quitCalls, 0);
    EXPECT_EQ(Name(), "Recording IME");
}

TEST_F(ImeBackendTest, BackendNameIsCopied) {
    char name[] = "Kotoeri";
    ASSERT_EQ(Attach(name), INPUT_METHOD_OK);
    // "Changed" has the same length as "Kotoeri", so the copy fits in the array. Name() must still
    // report the name as it was when attached.
    std::strcpy(name, "Changed");
    EXPECT_EQ(Name(), "Kotoeri");
}

TEST_F(ImeBackendTest, IncompleteBackendIsRefusedWithoutCallingIt) {
    struct Case {
        const char* what;
        const char* name;
        InputMethodIsAvailableFunc isAvailable;
        InputMethodInitFunc init;
        InputMethodQuitFunc quit;
    };
    // Name, availability, init and quit are each required, while a null reset is accepted, as
    // BackendWithoutResetStillResetsTheQueue shows.
    const Case cases[] = {
        {"no name", nullptr, BackendIsAvailable, BackendInit, BackendQuit},
        {"no availability check", "IME", nullptr, BackendInit, BackendQuit},
        {"no init", "IME", BackendIsAvailable, nullptr, BackendQuit},
        {"no quit", "IME", BackendIsAvailable, BackendInit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Detach();
        EXPECT_EQ(InputMethod_InitFromOther(c.name, c.isAvailable, c.init, c.quit, BackendReset),
                  INPUT_METHOD_NOT_AVAILABLE);
        EXPECT_EQ(backend.isAvailableCalls + backend.initCalls + backend.quitCalls, 0);
        EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
    }
}

TEST_F(ImeBackendTest, BackendWithoutResetStillResetsTheQueue) {
    ASSERT_EQ(InputMethod_InitFromOther("No reset", BackendIsAvailable, BackendInit, BackendQuit,
                                        nullptr),
              INPUT_METHOD_OK);
    PostTwoEvents();
    InputMethod_Reset();
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    // Without a reset callback nothing is called, yet the queue is still emptied.
    EXPECT_EQ(backend.resetCalls, 0);
}

TEST_F(ImeBackendTest, AttachStartsWithAnEmptyQueue) {
    // Posting succeeds even with nothing attached; attaching then throws those events away.
    PostTwoEvents();
    ASSERT_EQ(Attach(), INPUT_METHOD_OK);
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_QUEUE_EMPTY);
}

TEST_F(ImeBackendTest, ResetEmptiesTheQueueBeforeResettingTheBackend) {
    RecordingBackend settings;
    settings.postOnReset = true;
    Detach(settings);
    ASSERT_EQ(Attach(), INPUT_METHOD_OK);
    PostTwoEvents();

    // The queue is emptied first and the back-end is reset after, so the event it posts from its
    // reset survives.
    InputMethod_Reset();

    EXPECT_EQ(backend.resetCalls, 1);
    // Only what the back-end posted from its own reset is left.
    EXPECT_EQ(InputMethod_GetEventNumber(), 1);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_STARTED);
    EXPECT_EQ(Name(), "Recording IME");
}

TEST_F(ImeBackendTest, QuitStopsTheBackendEmptiesTheQueueAndAllowsAnotherAttach) {
    RecordingBackend settings;
    settings.postOnQuit = true;
    Detach(settings);
    ASSERT_EQ(Attach(), INPUT_METHOD_OK);
    PostTwoEvents();

    InputMethod_Quit();

    EXPECT_EQ(backend.quitCalls, 1);
    EXPECT_EQ(backend.resetCalls, 0);
    EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
    // Even the event the back-end posted while stopping is gone.
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);

    // A second quit with nothing attached does not call the back-end's quit again.
    InputMethod_Quit();
    EXPECT_EQ(backend.quitCalls, 1);

    EXPECT_EQ(Attach("Second"), INPUT_METHOD_OK);
    EXPECT_EQ(Name(), "Second");
}

}  // namespace
