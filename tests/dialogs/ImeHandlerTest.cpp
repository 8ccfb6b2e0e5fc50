/*
 * Tests the input-method handler against a host back-end attached to the input-method event queue,
 * inside a real application loop with a dialog holding one text input. Tests post composition and
 * commit events to the queue and then either let the loop take them, one event per pass, or call
 * ImeCheck directly. They then check the composition sprite the handler shows, the text the input
 * ends up with, which keys the handler lets through, and how many events are still queued.
 * ShowInput makes the handler serve the new input, and Dismiss ends the input and hands the dialog
 * to the cast for deferred deletion, which is why each multi-case test runs the loop at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Cast.h"
#include "CastMemberDialog.h"
#include "CastMemberText.h"
#include "DialogItem.h"
#include "Font.h"
#include "ImeHandler.h"
#include "LoopApplication.h"
#include "StringUtils.h"
#include "TestFolders.h"
#include "imequeue.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kBoxColor(20, 20, 60);

// The host's back-end; the queue takes plain functions, so what they record is file-wide.
int backendResets = 0;
// When set, a reset posts a composition-ended event from inside the queue's own processing, which
// tests the order of events posted during a reset.
bool backendPostsOnReset = false;
int BackendAvailable() {
    return 1;
}
int BackendInit() {
    return 0;
}
void BackendQuit() {}
void BackendReset() {
    ++backendResets;
    if (backendPostsOnReset) {
        // Posted while the handler is still handling an earlier event, so it lands behind the
        // events that are already waiting.
        InputMethod_PostEvent(INPUT_METHOD_COMPOSITION_ENDED, nullptr, 0);
    }
}

// UTF-16 units with their terminator; the text may hold a NUL of its own.
std::vector<InputMethodChar> Units(const std::u16string& text) {
    std::vector<InputMethodChar> units(text.begin(), text.end());
    // The queue reads up to this terminator, so a NUL inside the text ends it early, as the commit
    // case with an embedded NUL expects.
    units.push_back(0);
    return units;
}

void Post(int type, const std::u16string& text = u"", int cursor = 0) {
    const std::vector<InputMethodChar> units = Units(text);
    // Posting must succeed; an ASSERT inside a void helper only ends this helper, so the caller
    // carries on.
    ASSERT_EQ(InputMethod_PostEvent(type, units.data(), cursor), INPUT_METHOD_OK);
}

// A host back-end attached through InputMethod_InitFromOther, an input-method handler
// installed in a real application running the real event loop, and a dialog with one text
// input shown in the current cast.
class ImeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_font->IsOpen());
        // Quitting first empties any queue a previous test left behind, so every test starts with
        // a fresh back-end and a reset count of zero.
        InputMethod_Quit();
        backendResets = 0;
        ASSERT_EQ(InputMethod_InitFromOther("Host IME", BackendAvailable, BackendInit, BackendQuit,
                                            BackendReset),
                  INPUT_METHOD_OK);
        InstallHandler();
    }
    void TearDown() override { InputMethod_Quit(); }

    void InstallHandler() {
        _ime = std::make_unique<ImeHandler>();
        Application::SetIme(_ime.get());
    }

    DialogItem* ShowInput(const std::string& text, int maxChars = 20,
                          bool alphaNumericOnly = true) {
        _dialog = new CastMemberDialog(_app->GetCast(), 7, nullptr, nullptr);
        // Item ID 40, a 300x30 box, and the given character limit and alphanumeric filter; shown
        // at 100,100 the handler is expected to start serving it.
        DialogItem* input = _dialog->AddTextInput(text, 10, 10, 300, 30, 40, _font.get(), kWhite,
                                                  kBoxColor, maxChars, alphaNumericOnly, 0);
        EXPECT_TRUE(_dialog->Show(0, 0, 100, 100, false));
        return input;
    }
    // Ends the input and lets the cast delete the last dialog at the end of the next frame.
    void Dismiss(DialogItem* input) {
        // ReleaseIme may already end the input, so EndInput is called only if the handler still
        // serves this item.
        input->ReleaseIme();
        if (_ime && _ime->GetInputItem() == input) {
            _ime->EndInput(input);
        }
        _app->GetCast()->SafeDelete(_dialog);
        _dialog = nullptr;
    }

    bool RedPixelIn(const Rectangle& area) {
        AnimationManager* screen = _app->Manager();
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                const Color c = screen->GetPixel(x, y);
                // Strong red with little green and blue: the colour that the composition text is
                // drawn in.
                if (c.GetR() > 200 && c.GetG() < 80 && c.GetB() < 80) {
                    return true;
                }
            }
        }
        return false;
    }

    // Declared first, destroyed last.
    std::unique_ptr<LoopApplication> _app = std::make_unique<LoopApplication>();
    // ARVO_TEST_FONT_DIR is a path prefix joined to the file name when compiling.
    std::unique_ptr<Font> _font = std::make_unique<Font>(ARVO_TEST_FONT_DIR "/DejaVuSans.ttf", 16);
    std::unique_ptr<ImeHandler> _ime;
    CastMemberDialog* _dialog = nullptr;
};

TEST_F(ImeHandlerTest, ComposedTextReachesTheServedInputOneEventPerPass) {
    DialogItem* input = ShowInput("Jo");
    ASSERT_EQ(_ime->GetInputItem(), input);
    // The back-end posts a whole composition at once; the loop takes one event per pass.
    Post(INPUT_METHOD_COMPOSITION_STARTED);
    Post(INPUT_METHOD_COMPOSITION_CHANGED, u"e", 2);
    Post(INPUT_METHOD_TEXT_COMMITTED, u"e");
    Post(INPUT_METHOD_COMPOSITION_ENDED);
    // Each lambda runs after one pass of the loop. The first pass has taken the start event,
    // leaving 3; the second the change; the third the commit, leaving the end event; the fourth
    // the end; and the fifth sees the last key typed.
    _app->Run({
        [&] {
            EXPECT_TRUE(_ime->IsComposing());
            // After the start event 3 of the 4 posted events are still waiting.
            EXPECT_EQ(InputMethod_GetEventNumber(), 3);
            // Typed while composing; the next step checks that it never reached the input.
            LoopEvents::PushKey(SDLK_x, 'x');
        },
        [&] {
            CastMemberText* composition = _ime->GetCastMemberText();
            ASSERT_NE(composition, nullptr);
            EXPECT_EQ(composition->GetText(), "e");
            // Shown in red right after the item's text.
            EXPECT_EQ(composition->GetX(), input->GetScreenX() + 7 + _font->TextDim("Jo").w);
            EXPECT_TRUE(RedPixelIn(*composition->GetRect()));
            Color caret(1, 2, 3);
            // Filled in with the caret colour while a composition is shown; its red channel is
            // expected to be 255.
            _ime->GetCaretColor(&caret);
            EXPECT_EQ(caret.GetR(), 255);
            // The key typed while composing stayed with the input method.
            EXPECT_EQ(input->GetText(), "Jo");
            EXPECT_EQ(InputMethod_GetEventNumber(), 2);
        },
        [&] {
            EXPECT_EQ(input->GetText(), "Joe");
            // After the commit the composition sprite remains, but empty.
            EXPECT_EQ(_ime->GetCastMemberText()->GetText(), "");
            // The end event queued behind the commit survives the commit's reset.
            EXPECT_EQ(InputMethod_GetEventNumber(), 1);
            EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_ENDED);
            // Still composing, because the end event has not been taken yet.
            EXPECT_TRUE(_ime->IsComposing());
        },
        [&] {
            EXPECT_FALSE(_ime->IsComposing());
            EXPECT_EQ(InputMethod_GetEventNumber(), 0);
            LoopEvents::PushKey(SDLK_y, 'y');
        },
        [&] { EXPECT_EQ(input->GetText(), "Joey"); },
    });
    // The start and the commit reset the back-end's composition.
    EXPECT_EQ(backendResets, 2);
}

TEST_F(ImeHandlerTest, WithoutAnInputMethodNothingIsServedAndKeysPass) {
    // Quitting before installing again means the new handler finds no back-end.
    InputMethod_Quit();
    InstallHandler();
    EXPECT_FALSE(_ime->IsAvailable());
    DialogItem* input = ShowInput("");
    EXPECT_EQ(_ime->GetInputItem(), nullptr);
    EXPECT_FALSE(_ime->StartInput(input, _font.get()));
    EXPECT_FALSE(_ime->EndInput(input));
    // Without a back-end this posted event must not start a composition.
    Post(INPUT_METHOD_COMPOSITION_STARTED);
    LoopEvents::PushText("ab");
    _app->Run({[&] { LoopEvents::PushKey(SDLK_c, 'c'); }, [] {}});
    // Typed text and keys go straight to the input: "ab" as text, then 'c' as a key.
    EXPECT_EQ(input->GetText(), "abc");
    EXPECT_EQ(_ime->GetCastMemberText(), nullptr);
}

TEST_F(ImeHandlerTest, ReturnPassesWhileComposingOnlyWhenNothingIsShown) {
    ShowInput("Jo");
    struct Step {
        int event;
        std::u16string text;
        bool returnPasses;
        bool lettersPass;
    };
    // Return passes whenever no composition text is shown, even while composing; letters pass only
    // once the composition has ended.
    const Step steps[] = {
        {INPUT_METHOD_COMPOSITION_STARTED, u"", true, false},
        {INPUT_METHOD_COMPOSITION_CHANGED, u"k", false, false},
        {INPUT_METHOD_COMPOSITION_CHANGED, u"", true, false},
        {INPUT_METHOD_COMPOSITION_ENDED, u"", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        Post(step.event, step.text);
        _ime->ImeCheck();
        EXPECT_EQ(_ime->OnKeyDown(SDLK_RETURN, KMOD_NONE, 13), step.returnPasses);
        EXPECT_EQ(_ime->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), step.lettersPass);
        EXPECT_EQ(_ime->OnKeyUp(SDLK_a, KMOD_NONE, 'a'), step.lettersPass);
    }
}

TEST_F(ImeHandlerTest, CommittedTextIsCutToFitAndRefusedWhenNotAllowed) {
    struct Case {
        const char* what;
        std::string initial;
        std::u16string committed;
        std::string expected;
        int maxChars;
        bool alphaNumericOnly;
        const char* logged;
    };
    // The input holds at most twelve characters here whatever maxChars says: "Alexander" (9) takes
    // 3 of "Johnson" to give "AlexanderJoh". A limit below twelve, such as 4, cuts sooner: "Jo"
    // plus "ab". A commit is refused whole if any character is not allowed.
    const Case cases[] = {
        {"cut to twelve characters", "Alexander", u"Johnson", "AlexanderJoh", 20, true, nullptr},
        {"a full item takes nothing", "abcdefghijkl", u"x", "abcdefghijkl", 20, true, nullptr},
        {"cut to the item's maximum", "Jo", u"abc", "Joab", 4, true, nullptr},
        {"ten thousand characters", "", std::u16string(10000, u'a'), "aaaaaaaaaaaa", 20, true,
         "cut to 499 bytes"},
        {"a hundred thousand characters", "", std::u16string(100000, u'a'), "aaaaaaaaaaaa", 20,
         true, "cut to 499 bytes"},
        {"a NUL ends the text", "Jo", std::u16string(u"ab\0cd", 5), "Joab", 20, true, nullptr},
        {"accented letter refused whole", "Jo", u"s\u00e9", "Jo", 20, true, "refused"},
        {"euro is not taken for the not sign", "Jo", u"\u20ac", "Jo", 20, false, "refused"},
        {"L with stroke is not A", "Jo", u"\u0141", "Jo", 20, true, "refused"},
        {"symbol refused by an alphanumeric input", "Jo", u"a-b", "Jo", 20, true, "refused"},
        {"symbol taken by another input", "Jo", u"a-b", "Joa-b", 20, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogItem* input = ShowInput(c.initial, c.maxChars, c.alphaNumericOnly);
        ASSERT_EQ(_ime->GetInputItem(), input);
        Post(INPUT_METHOD_TEXT_COMMITTED, c.committed);
        _ime->ImeCheck();
        EXPECT_EQ(input->GetText(), c.expected);
        // A commit leaves nothing queued behind it.
        EXPECT_EQ(InputMethod_GetEventNumber(), 0);
        if (c.logged) {
            EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(), c.logged));
        }
        Dismiss(input);
    }
    _app->Run();
}

TEST_F(ImeHandlerTest, CompositionShowsFromTheCursorWithinTheRoomLeft) {
    struct Case {
        const char* what;
        std::string initial;
        std::u16string editing;
        int cursor;
        std::string shown;
    };
    // The back-end's cursor is a byte offset into the UTF-16 string.
    const Case cases[] = {
        {"cursor at the start", "Jo", u"abcd", 0, "abcd"},
        {"cursor inside", "Jo", u"abcd", 4, "cd"},
        {"cursor between the bytes of a unit", "Jo", u"abcd", 3, "bcd"},
        {"cursor at the end", "Jo", u"abcd", 8, "abcd"},
        {"cursor past the end", "Jo", u"abcd", 100, "abcd"},
        {"cursor far past the end", "Jo", u"abcd", 2147483647, "abcd"},
        {"negative cursor", "Jo", u"abcd", -8, "abcd"},
        {"a hundred thousand characters", "Jo", std::u16string(100000, u'x'), 0, "xxxxxxxxxx"},
        {"the cursor deep in a hundred thousand characters", "Jo", std::u16string(100000, u'x'),
         199990, "xxxxx"},
        {"never inside a surrogate pair", "Jo", u"a\U0001F600b", 4,
         "\xF0\x9F\x98\x80"
         "b"},
        {"what does not fit twelve characters is cut", "abcdefghij", u"klm", 0, "kl"},
        {"non-ASCII shows as it is", "Jo", u"\u304b\u306a", 0, "\xE3\x81\x8B\xE3\x81\xAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogItem* input = ShowInput(c.initial);
        Post(INPUT_METHOD_COMPOSITION_CHANGED, c.editing, c.cursor);
        _ime->ImeCheck();
        ASSERT_NE(_ime->GetCastMemberText(), nullptr);
        EXPECT_EQ(_ime->GetCastMemberText()->GetText(), c.shown);
        // The composition length counts characters, not bytes, so a multi-byte character counts as
        // one.
        EXPECT_EQ(_ime->GetCompositionLength(), static_cast<int>(StringUtils::CharCount(c.shown)));
        // Ending the input hands on only what the item accepts.
        Dismiss(input);
    }
    _app->Run();
}

TEST_F(ImeHandlerTest, EndingTheInputAppendsTheCompositionAndReleasesItsSprite) {
    Cast* cast = _app->GetCast();
    struct Case {
        const char* what;
        std::vector<int> events;
        std::string expected;
    };
    const Case cases[] = {
        {"composition under way is appended",
         {INPUT_METHOD_COMPOSITION_STARTED, INPUT_METHOD_COMPOSITION_CHANGED},
         "Joab"},
        {"composition that ended is not",
         {INPUT_METHOD_COMPOSITION_STARTED, INPUT_METHOD_COMPOSITION_CHANGED,
          INPUT_METHOD_COMPOSITION_ENDED},
         "Jo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogItem* input = ShowInput("Jo");
        for (int event : c.events) {
            // Every event carries "ab"; only the change event makes it the composition.
            Post(event, u"ab");
            _ime->ImeCheck();
        }
        CastMemberText* composition = _ime->GetCastMemberText();
        ASSERT_TRUE(cast->Contains(composition));
        // Releasing an item that is being composed into appends the unfinished composition. It
        // also takes the sprite out of the cast and ends the handler's input.
        input->ReleaseIme();
        EXPECT_EQ(input->GetText(), c.expected);
        EXPECT_EQ(_ime->GetCastMemberText(), nullptr);
        EXPECT_FALSE(cast->Contains(composition));
        EXPECT_EQ(_ime->GetInputItem(), nullptr);
        // Another input can be served now.
        EXPECT_TRUE(_ime->StartInput(input, _font.get()));
        Dismiss(input);
    }
    _app->Run();
}

TEST_F(ImeHandlerTest, DestroyedHandlerLetsItsItemGo) {
    DialogItem* input = ShowInput("Jo");
    Post(INPUT_METHOD_COMPOSITION_CHANGED, u"ab");
    _ime->ImeCheck();
    // Destroying the handler hands the unfinished composition to its item and removes itself from
    // the application.
    _ime.reset();
    EXPECT_EQ(Application::GetIme(), nullptr);
    EXPECT_EQ(input->GetText(), "Joab");
    // The item no longer points at the handler: releasing it again and deleting the dialog
    // touch nothing that is gone.
    Dismiss(input);
    _app->Run();
}

TEST_F(ImeHandlerTest, DialogTextLosesWholeCharactersOnly) {
    // "\xC3\xA9" is e with acute accent, two bytes of UTF-8.
    DialogItem* input = ShowInput("Jos\xC3\xA9");
    // A box only 40 pixels wide, item ID 41, given four two-byte characters.
    DialogItem* narrow = _dialog->AddTextInput("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 10, 50, 40, 30,
                                               41, _font.get(), kWhite, kBoxColor, 20, true, 0);
    // The narrow box keeps what fits of the text, cut between characters.
    const std::string kept = narrow->GetText();
    EXPECT_LT(kept.size(), 8u);
    // Every character is two bytes, so an even length shows that the cut fell between characters.
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(kept, std::string("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9").substr(0, kept.size()));
    // Backspace must take off all of the last character's two bytes, leaving "Jos".
    LoopEvents::PushKey(SDLK_BACKSPACE, 8);
    _app->Run();
    EXPECT_EQ(input->GetText(), "Jos");
}

TEST_F(ImeHandlerTest, EventsTheBackEndPostsWhileResettingComeAfterTheWaitingOnes) {
    ShowInput("Jo");
    backendPostsOnReset = true;
    Post(INPUT_METHOD_COMPOSITION_STARTED);
    Post(INPUT_METHOD_COMPOSITION_CHANGED, u"a");
    // Taking the start event resets the back-end, which posts an end event behind the change that
    // is already waiting.
    _ime->ImeCheck();
    backendPostsOnReset = false;
    ASSERT_EQ(InputMethod_GetEventNumber(), 2);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_CHANGED);
    _ime->ImeCheck();
    EXPECT_EQ(_ime->GetCastMemberText()->GetText(), "a");
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_COMPOSITION_ENDED);
    _ime->ImeCheck();
    EXPECT_FALSE(_ime->IsComposing());
}

}  // namespace
