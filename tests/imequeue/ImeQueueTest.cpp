/*
 * Exercises the process-wide input-method event queue through its C entry points:
 * InputMethod_PostEvent adds events, the GetCurrent calls read the event at the head, and
 * InputMethod_MoveNextEvent drops that head. Units and Text convert between std::u16string and
 * zero-terminated InputMethodChar buffers, so tests can post text and compare what comes back. The
 * fixture calls InputMethod_Quit before and after each test, so every test starts on an empty
 * queue. The table test also calls InputMethod_Reset for each row, so no row sees events left by
 * an earlier one.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "imequeue.h"

namespace {

// Units and Text map one char16_t to one InputMethodChar, so the expected strings only read back
// unit for unit when both types have the same size.
static_assert(sizeof(char16_t) == sizeof(InputMethodChar));

// A zero-terminated UTF-16 buffer owned by the test, as a back-end would hand it over.
std::vector<InputMethodChar> Units(const std::u16string& text) {
    std::vector<InputMethodChar> units(text.begin(), text.end());
    // The trailing 0 is the terminator that the queue and Text look for; u"abc" becomes four
    // units.
    units.push_back(0);
    return units;
}

// Reads up to, but not including, the first 0. The pointer must be non-null and terminated, so
// callers check for null first wherever a string may be absent.
std::u16string Text(const InputMethodChar* units) {
    std::u16string text;
    for (; *units != 0; ++units) {
        text.push_back(static_cast<char16_t>(*units));
    }
    return text;
}

// A null text is passed on as null rather than as an empty buffer, so rows can check that
// string-carrying types refuse it. The vector built below dies when Post returns, so anything the
// queue keeps must be its own copy.
int Post(int type, const char16_t* text, int cursor) {
    if (text == nullptr) {
        return InputMethod_PostEvent(type, nullptr, cursor);
    }
    std::vector<InputMethodChar> units = Units(text);
    return InputMethod_PostEvent(type, units.data(), cursor);
}

// The queue is process-wide: every test starts and ends with it empty and nothing attached.
class ImeQueueTest : public ::testing::Test {
protected:
    void SetUp() override { InputMethod_Quit(); }
    void TearDown() override { InputMethod_Quit(); }
};

TEST_F(ImeQueueTest, EmptyQueueReportsNoEventAndIgnoresMoveNext) {
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_QUEUE_EMPTY);
    EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
    EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);

    // Moving past the end of an empty queue must do nothing. The single post below would report a
    // count other than 1 if these calls had pushed the counter below zero.
    InputMethod_MoveNextEvent();
    InputMethod_MoveNextEvent();
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);

    // The count must not have gone below zero: one post makes exactly one event.
    ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0), INPUT_METHOD_OK);
    EXPECT_EQ(InputMethod_GetEventNumber(), 1);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_STARTED);
}

// One table row: the arguments for a post, the status it must return, and what the head event must
// show afterwards when the post is accepted.
struct PostCase {
    const char* what;
    int type;
    const char16_t* text;
    int cursor;
    int expectedCode;
    const char16_t* expectedText;  // null: the event carries no string
    int expectedCursor;
};

// Types are written as raw integers so that the out-of-range values -1, 4 and 5 can sit in the
// same table. Rows with expectedText null and expectedCursor 0 check that the text and cursor
// passed in were not stored.
const PostCase postCases[] = {
    {"start ignores text and cursor", 0, u"abc", 7, INPUT_METHOD_OK, nullptr, 0},
    {"end ignores text and cursor", 3, u"abc", 7, INPUT_METHOD_OK, nullptr, 0},
    {"start without text", 0, nullptr, 0, INPUT_METHOD_OK, nullptr, 0},
    {"change keeps text and cursor", 1, u"\u306B\u307B\u3093", 2, INPUT_METHOD_OK,
     u"\u306B\u307B\u3093", 2},
    {"commit keeps text and cursor", 2, u"\u65E5\u672C", 5, INPUT_METHOD_OK, u"\u65E5\u672C", 5},
    {"surrogate pair kept unit for unit", 2, u"\U0001F600x", 1, INPUT_METHOD_OK, u"\U0001F600x", 1},
    {"empty editing string is still a string", 1, u"", 0, INPUT_METHOD_OK, u"", 0},
    {"change without text", 1, nullptr, 3, INPUT_METHOD_MISSING_TEXT, nullptr, 0},
    {"commit without text", 2, nullptr, 0, INPUT_METHOD_MISSING_TEXT, nullptr, 0},
    {"queue-empty marker is not an event", 4, u"a", 0, INPUT_METHOD_BAD_EVENT_TYPE, nullptr, 0},
    {"type above the range", 5, u"a", 0, INPUT_METHOD_BAD_EVENT_TYPE, nullptr, 0},
    {"negative type", -1, nullptr, 0, INPUT_METHOD_BAD_EVENT_TYPE, nullptr, 0},
};

TEST_F(ImeQueueTest, PostStoresWhatItsTypeCarriesAndRefusesBadEvents) {
    for (const PostCase& c : postCases) {
        SCOPED_TRACE(c.what);
        InputMethod_Reset();
        // An event already queued shows that a failed post leaves the queue as it was.
        ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_ENDED, nullptr, 0), INPUT_METHOD_OK);

        EXPECT_EQ(Post(c.type, c.text, c.cursor), c.expectedCode);

        const bool queued = c.expectedCode == INPUT_METHOD_OK;
        // An accepted row gives 2, the pre-posted INPUT_METHOD_COMPOSITION_ENDED event plus the
        // new one; a refused row leaves 1.
        EXPECT_EQ(InputMethod_GetEventNumber(), queued ? 2 : 1);
        EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_ENDED);
        // Dropping the pre-posted head exposes the row's event, or the empty marker when the post
        // was refused.
        InputMethod_MoveNextEvent();
        if (!queued) {
            EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_QUEUE_EMPTY);
            continue;
        }
        EXPECT_EQ(InputMethod_GetCurrentMessage(), c.type);
        EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), c.expectedCursor);
        const InputMethodChar* text = InputMethod_GetCurrentEditingString();
        // Rows whose type carries no string expect null even when text was passed, as in the first
        // row with u"abc" and cursor 7.
        if (c.expectedText == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(Text(text), c.expectedText);
        }
    }
}

// The caller's buffer is changed and then destroyed after the post. The head string must be
// unaffected by both, which shows the queue stores its own copy of the units.
TEST_F(ImeQueueTest, QueuedTextIsAPrivateCopy) {
    const InputMethodChar* queued;
    {
        std::vector<InputMethodChar> buffer = Units(u"kana");
        ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_CHANGED, buffer.data(), 4),
                  INPUT_METHOD_OK);
        queued = InputMethod_GetCurrentEditingString();
        buffer[0] = u'X';
        EXPECT_NE(queued, buffer.data());
    }
    // The caller's buffer is gone; the queued copy must still read back unchanged.
    EXPECT_EQ(Text(InputMethod_GetCurrentEditingString()), u"kana");
}

// Five posts, then five reads. At step i the count is total - i, so 5 before the first
// MoveNextEvent and 1 before the last, and the head matches sequence[i].
TEST_F(ImeQueueTest, EventsComeOutInPostedOrder) {
    struct Posted {
        int type;
        const char16_t* text;
        int cursor;
    };
    const Posted sequence[] = {
        {INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0},
        {INPUT_METHOD_COMPOSITION_CHANGED, u"k", 1},
        {INPUT_METHOD_COMPOSITION_CHANGED, u"\u304B", 1},
        {INPUT_METHOD_TEXT_COMMITTED, u"\u304B", 1},
        {INPUT_METHOD_COMPOSITION_ENDED, nullptr, 0},
    };
    const int total = static_cast<int>(std::size(sequence));
    for (const Posted& p : sequence) {
        ASSERT_EQ(Post(p.type, p.text, p.cursor), INPUT_METHOD_OK);
    }
    ASSERT_EQ(InputMethod_GetEventNumber(), total);

    for (int i = 0; i < total; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(InputMethod_GetEventNumber(), total - i);
        EXPECT_EQ(InputMethod_GetCurrentMessage(), sequence[i].type);
        EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), sequence[i].cursor);
        const InputMethodChar* text = InputMethod_GetCurrentEditingString();
        if (sequence[i].text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(Text(text), sequence[i].text);
        }
        InputMethod_MoveNextEvent();
    }
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_QUEUE_EMPTY);
}

// The head string's pointer is taken before fifty more posts and must come back unchanged and
// readable. Growing the queue must therefore not move or free strings it has already stored.
TEST_F(ImeQueueTest, OldestStringStaysValidWhileMoreEventsArrive) {
    ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_CHANGED, u"first", 5), INPUT_METHOD_OK);
    const InputMethodChar* oldest = InputMethod_GetCurrentEditingString();
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_CHANGED, u"later", i), INPUT_METHOD_OK);
    }
    EXPECT_EQ(InputMethod_GetCurrentEditingString(), oldest);
    EXPECT_EQ(Text(oldest), u"first");
}

// With no back-end attached, Reset clears the queued events, and the name query returns null.
TEST_F(ImeQueueTest, ResetWithoutBackendEmptiesTheQueue) {
    ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_STARTED, nullptr, 0), INPUT_METHOD_OK);
    ASSERT_EQ(Post(INPUT_METHOD_COMPOSITION_CHANGED, u"ab", 2), INPUT_METHOD_OK);
    ASSERT_EQ(Post(INPUT_METHOD_TEXT_COMMITTED, u"ab", 2), INPUT_METHOD_OK);

    InputMethod_Reset();

    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_QUEUE_EMPTY);
    EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
    EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);

    // The emptied queue takes new events from the start again.
    ASSERT_EQ(Post(INPUT_METHOD_TEXT_COMMITTED, u"c", 1), INPUT_METHOD_OK);
    EXPECT_EQ(InputMethod_GetEventNumber(), 1);
    EXPECT_EQ(Text(InputMethod_GetCurrentEditingString()), u"c");
}

}  // namespace
