/*
 * Drives text-entry fields through a running application loop. Each test builds fields with
 * NewField, queues SDL text, key and click events with the LoopEvents helpers, and calls Run. Run
 * can also take a list of steps; events queued by one step are handled before the next step checks
 * them. KeyRecorder is the key listener of every field and keeps each enter and key-down call in
 * order, so tests check what a field reported as well as its text and caret. The parameterized
 * suite runs one editing sequence per case, and the other tests cover length limits, upper-casing,
 * allowed symbols, box width, scrolling, caret placement, clicks and focus.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cast.h"
#include "CastMemberTextInput.h"
#include "Font.h"
#include "KeyListener.h"
#include "LoopApplication.h"

namespace {

using LoopEvents::PushClick;
using LoopEvents::PushKey;
using LoopEvents::PushText;

// Every call a field makes to its key listener.
class KeyRecorder : public KeyListener {
public:
    // One recorded call. enter is true only for OnEnterKey, whose record leaves key, unicode and
    // alphaNumeric at zero and false.
    struct Call {
        bool enter;
        int key;
        unsigned short unicode;
        bool alphaNumeric;
        std::string text;
    };
    void OnEnterKey(CastMember*, std::string text) override {
        calls.push_back({true, 0, 0, false, text});
    }
    // The text passed here is what the field reports with the key, which the scrolling test
    // compares with the text actually shown in the box.
    void OnKeyDown(CastMember*, SDLKey key, SDLMod, unsigned short unicode, bool alphaNumeric,
                   std::string text) override {
        calls.push_back({false, key, unicode, alphaNumeric, text});
    }
    // Counts key-down records only and skips enter records, so a test can count the keys a field
    // passed on even when Return also produced an enter call.
    int KeyDowns() const {
        int n = 0;
        for (const Call& call : calls) {
            n += call.enter ? 0 : 1;
        }
        return n;
    }
    std::vector<Call> calls;
};

// Text fields in the current cast of a real application running the real event loop, typed
// into with real SDL key events.
class TextInputTest : public ::testing::Test {
protected:
    // Every field draws with this font, so a failed open stops the test before any field is built.
    void SetUp() override { ASSERT_TRUE(_font->IsOpen()); }

    // The field is added to the application's current cast with a box boxWidth pixels wide,
    // holding at most maxLength characters, and placed at (x, y). The cast owns the returned
    // pointer, and the member comment below depends on that.
    CastMemberTextInput* NewField(int boxWidth, int maxLength, int x = 100, int y = 100) {
        auto* field = new CastMemberTextInput();
        field->SetCast(_app->GetCast());
        field->Init(_font.get(), boxWidth, maxLength);
        field->Move(x, y, false);
        field->SetKeyListener(&_keys);
        return field;
    }

    // Pixel width of a string in the test font, used to predict where the box stops taking
    // characters or where it scrolls.
    int Width(const std::string& text) { return _font->TextDim(text).w; }
    // Calls the base class getter, which gives the text drawn in the box. The field's own GetText
    // gives the whole typed string even when the box scrolls.
    static std::string Shown(CastMemberTextInput* field) {
        return field->CastMemberText::GetText();
    }

    // Declared first, destroyed last: the cast deletes its fields with the application.
    std::unique_ptr<LoopApplication> _app = std::make_unique<LoopApplication>();
    std::unique_ptr<Font> _font = std::make_unique<Font>(ARVO_TEST_FONT_DIR "/DejaVuSans.ttf", 20);
    KeyRecorder _keys;
};

struct EditCase {
    const char* name;
    std::function<void()> keys;
    std::string text;
    int caret;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class TextInputEditing : public TextInputTest, public ::testing::WithParamInterface<EditCase> {};

// Box width 300 and limit 20 are large enough that no case below is cut by width or by length.
TEST_P(TextInputEditing, RealKeysEditTheField) {
    CastMemberTextInput* field = NewField(300, 20);
    GetParam().keys();
    _app->Run();
    EXPECT_EQ(field->GetText(), GetParam().text);
    EXPECT_EQ(field->GetCaretPosition(), GetParam().caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextInputEditing,
    ::testing::Values(EditCase{"TypingAppends", [] { PushText("Ab1 _"); }, "Ab1 _", 5},
                      EditCase{"LeftThenTypingInserts",
                               [] {
                                   PushText("ac");
                                   PushKey(SDLK_LEFT);
                                   PushText("b");
                               },
                               "abc", 2},
                      EditCase{"BackspaceRemovesBeforeTheCaret",
                               [] {
                                   PushText("abc");
                                   PushKey(SDLK_LEFT);
                                   // PushKey's second argument is the character the key event
                                   // carries, and Backspace arrives as 8.
                                   PushKey(SDLK_BACKSPACE, 8);
                               },
                               "ac", 1},
                      EditCase{"BackspaceAtTheStartChangesNothing",
                               [] {
                                   PushText("ab");
                                   // With two characters the third Left press finds the caret
                                   // already at 0 and leaves it there, so Backspace has nothing
                                   // before it to remove.
                                   PushKey(SDLK_LEFT);
                                   PushKey(SDLK_LEFT);
                                   PushKey(SDLK_LEFT);
                                   PushKey(SDLK_BACKSPACE, 8);
                               },
                               "ab", 0},
                      EditCase{"DeleteRemovesAfterTheCaret",
                               [] {
                                   PushText("abc");
                                   PushKey(SDLK_LEFT);
                                   PushKey(SDLK_LEFT);
                                   // Two Left presses from 3 leave the caret at 1, so Delete
                                   // removes the "b" after it and the caret stays at 1.
                                   PushKey(SDLK_DELETE, 127);
                               },
                               "ac", 1},
                      EditCase{"KeypadPeriodDeletes",
                               [] {
                                   PushText("abc");
                                   PushKey(SDLK_LEFT);
                                   // With num lock on, the keypad period acts like Delete. "abc"
                                   // with the caret at 2 becomes "ab" and the caret stays at 2.
                                   PushKey(SDLK_KP_PERIOD, '.', KMOD_NUM);
                               },
                               "ab", 2},
                      EditCase{"RightStopsAtTheEnd",
                               [] {
                                   PushText("ab");
                                   // Right at the end of the text leaves the caret at 2, so "c" is
                                   // appended.
                                   PushKey(SDLK_RIGHT);
                                   PushText("c");
                               },
                               "abc", 3},
                      EditCase{"KeypadDigitsWithNumLock",
                               [] {
                                   // Keypad 7 carries no character and keypad 4 carries '4', yet
                                   // the text is "74", so under num lock the digit comes from the
                                   // keypad key itself.
                                   PushKey(SDLK_KP7, 0, KMOD_NUM);
                                   PushKey(SDLK_KP4, '4', KMOD_NUM);
                               },
                               "74", 2},
                      EditCase{"KeypadArrowsWithoutNumLock",
                               [] {
                                   PushText("ab");
                                   // Without num lock, keypad 4 and 6 move the caret. From 2 it
                                   // goes to 1, then 0, then back to 1, so "x" is inserted between
                                   // the letters and the caret ends at 2.
                                   PushKey(SDLK_KP4);
                                   PushKey(SDLK_KP4);
                                   PushKey(SDLK_KP6);
                                   PushText("x");
                               },
                               "axb", 2},
                      EditCase{"OtherCharactersAreIgnored",
                               [] {
                                   // With no symbols allowed, '!' in typed text is dropped, and so
                                   // are the shifted 1 key and Tab.
                                   PushText("a!b");
                                   PushKey(SDLK_1, '!', KMOD_LSHIFT);
                                   PushKey(SDLK_TAB, 9);
                               },
                               "ab", 2}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(TextInputTest, ListenerHearsEveryKeyAndReturnWithTheShownText) {
    NewField(300, 20);
    PushText("ab");
    PushKey(SDLK_RETURN, 13);
    PushKey(SDLK_1, '!', KMOD_LSHIFT);
    _app->Run();
    // Two letters, then Return giving an enter call followed by its own key-down, then the shifted
    // 1: five calls in all.
    ASSERT_EQ(_keys.calls.size(), 5u);
    EXPECT_EQ(_keys.calls[0].text, "a");
    EXPECT_TRUE(_keys.calls[0].alphaNumeric);
    // Each record carries the text after its key took effect, so the second letter's call already
    // sees "ab".
    EXPECT_EQ(_keys.calls[1].text, "ab");
    EXPECT_TRUE(_keys.calls[2].enter);
    EXPECT_EQ(_keys.calls[2].text, "ab");
    EXPECT_EQ(_keys.calls[3].key, SDLK_RETURN);
    // An ignored character still counts as handled and is heard.
    EXPECT_EQ(_keys.calls[4].unicode, '!');
    EXPECT_FALSE(_keys.calls[4].alphaNumeric);
    EXPECT_EQ(_keys.calls[4].text, "ab");
}

TEST_F(TextInputTest, MaximumLengthRefusesTheNextCharacter) {
    CastMemberTextInput* field = NewField(400, 8);
    // Nine letters against a limit of eight, so the ninth is refused.
    PushText("abcdefghi");
    _app->Run();
    EXPECT_EQ(field->GetText(), "abcdefgh");
    // The refused key reaches neither the text nor the listener.
    EXPECT_EQ(_keys.KeyDowns(), 8);
    // A direct KeyDown on the full field returns false, and the listener still counts eight.
    EXPECT_FALSE(field->KeyDown(SDLK_j, KMOD_NONE, 'j', true));
    EXPECT_EQ(_keys.KeyDowns(), 8);
}

TEST_F(TextInputTest, UppercaseOnlyStoresCapitals) {
    CastMemberTextInput* field = NewField(300, 20);
    field->SetUppercaseOnly(true);
    PushText("a");
    _app->Run();
    EXPECT_EQ(field->GetText(), "A");
    ASSERT_EQ(_keys.calls.size(), 1u);
    // The listener receives the key's lower-case character together with the stored, upper-cased
    // text.
    EXPECT_EQ(_keys.calls[0].unicode, 'a');
    EXPECT_EQ(_keys.calls[0].text, "A");
}

TEST_F(TextInputTest, AllowedSymbolsAreTypedAsWholeCharacters) {
    CastMemberTextInput* field = NewField(400, 20);
    // Only '-' and '.' are added to the letters, so '!' is the one character dropped.
    field->SetAllowedSymbols("-.");
    PushText("a-b.c!");
    _app->Run();
    EXPECT_EQ(field->GetText(), "a-b.c");

    // Characters beyond ASCII come from callers other than the keyboard translation, which
    // turns them into 127. "\xC2\xAC" is the not sign U+00AC, "\xE2\x82\xAC" the euro sign
    // U+20AC, whose low 8 bits are those of the not sign.
    struct Case {
        const char* what;
        std::string allowed;
        unsigned short unicode;
        std::string typed;
    };
    const Case cases[] = {
        {"allowed UTF-8 symbol", "\xC2\xAC", 0x00AC, "\xC2\xAC"},
        {"euro is not the not sign", "\xC2\xAC", 0x20AC, ""},
        {"euro is not a Latin-1 not sign", "\xAC", 0x20AC, ""},
        {"allowed Latin-1 symbol keeps its byte", "\xAC", 0x00AC, "\xAC"},
        {"allowed euro", "\xC3\xA9\xE2\x82\xAC", 0x20AC, "\xE2\x82\xAC"},
        {"no character", "-", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->Clear();
        field->SetAllowedSymbols(c.allowed);
        // Each case arrives as an unknown key that is not alphanumeric. The field reports it as
        // handled even when nothing is typed, as in the cases that expect an empty text.
        EXPECT_TRUE(field->KeyDown(SDLK_UNKNOWN, KMOD_NONE, c.unicode, false));
        EXPECT_EQ(field->GetText(), c.typed);
    }

    field->Clear();
    field->SetAllowedSymbols("\xC2\xAC");
    // An insert fails as a whole when any of its characters is not allowed. The next insert leaves
    // exactly its own two characters, so the failed one added nothing, not even its "a".
    EXPECT_FALSE(field->InsertTextAtCaret("a\xE2\x82\xAC", true));
    EXPECT_TRUE(field->InsertTextAtCaret("a\xC2\xAC", true));
    EXPECT_EQ(field->GetText(), "a\xC2\xAC");
    // Lengths and positions count characters: the caret stands after two of them.
    EXPECT_EQ(field->GetCaretPosition(), 2);
}

TEST_F(TextInputTest, FullBoxDropsCharactersButTheKeysCount) {
    // The box does not scroll, so 100 pixels hold only as many W's as fit.
    CastMemberTextInput* field = NewField(100, 30);
    PushText("WWWWWWWWWW");
    _app->Run();
    const std::string text = field->GetText();
    EXPECT_FALSE(text.empty());
    // The kept text stays narrower than the box, and one more W would reach its edge. All ten keys
    // are still reported, and the view never moves from character 0.
    EXPECT_LT(Width(text), 100);
    EXPECT_GE(Width(text + "W"), 100);
    EXPECT_EQ(_keys.KeyDowns(), 10);
    EXPECT_EQ(field->GetFirstVisible(), 0);
}

TEST_F(TextInputTest, LongTextScrollsInsideItsBox) {
    CastMemberTextInput* field = NewField(100, 40);
    // With scrolling on, all 26 letters are kept and the view moves so that the caret at the end
    // stays inside the 100-pixel box.
    field->SetScrollable(true);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    PushText(alphabet);
    int firstVisible = 0;
    _app->Run({
        [&] {
            EXPECT_EQ(field->GetText(), alphabet);
            firstVisible = field->GetFirstVisible();
            EXPECT_GT(firstVisible, 0);
            // The box shows the end of the text, up to the caret, and the listener hears it.
            EXPECT_EQ(Shown(field), alphabet.substr(firstVisible));
            EXPECT_LE(Width(Shown(field)), 100);
            // firstVisible is the smallest start that fits, because starting one character earlier
            // would be wider than the box.
            EXPECT_GT(Width(alphabet.substr(firstVisible - 1)), 100);
            EXPECT_EQ(_keys.calls.back().text, Shown(field));
            // The caret's offset from the field's left edge lies inside the box.
            const int caretX = field->GetCaret()->GetX() - field->GetX();
            EXPECT_GT(caretX, 0);
            EXPECT_LE(caretX, 100);
            // Back to the first shown character, then one more.
            for (int i = firstVisible; i <= 26; ++i) {
                PushKey(SDLK_LEFT);
            }
        },
        [&] {
            EXPECT_EQ(field->GetCaretPosition(), firstVisible - 1);
            EXPECT_EQ(field->GetFirstVisible(), firstVisible - 1);
            EXPECT_EQ(Shown(field).front(), alphabet[firstVisible - 1]);
            // A text shorter than the first shown position shows from its start.
            field->SetText("ab");
            EXPECT_EQ(field->GetText(), "ab");
            EXPECT_EQ(Shown(field), "ab");
            EXPECT_EQ(field->GetFirstVisible(), 0);
            // SetText leaves the caret after the new text.
            EXPECT_EQ(field->GetCaretPosition(), 2);
        },
    });
}

TEST_F(TextInputTest, CaretStandsAfterTheCharactersBeforeIt) {
    CastMemberTextInput* field = NewField(300, 20, 120, 80);
    field->SetText("abc");
    field->PositionCaret(2);
    // Shadow distance 1 and the default offset of -3, left justified.
    EXPECT_EQ(field->GetCaret()->GetX(), 120 + Width("ab") - 3 - 1);
    // The caret's top is 2 pixels above the field: 80 gives 78, and after the move 50 gives 48.
    // Moving the field carries the caret along.
    EXPECT_EQ(field->GetCaret()->GetY(), 78);
    field->Move(200, 50, false);
    EXPECT_EQ(field->GetCaret()->GetX(), 200 + Width("ab") - 3 - 1);
    EXPECT_EQ(field->GetCaret()->GetY(), 48);
}

// Each click is checked in the step that runs after it is handled. That step then resets the caret
// to 1, so a click that failed to move the caret would show up as a wrong value, and queues the
// next click.
TEST_F(TextInputTest, ClickPutsTheCaretAtTheBoundaryLeftOfThePointer) {
    CastMemberTextInput* field = NewField(300, 20);
    field->SetText("abcdef");
    // The same -3 and -1 as the caret's x, for a field at x 100. left + Width("abc") is therefore
    // the boundary after "c", and one pixel right of it still gives caret 3.
    const int left = 100 - 3 - 1;
    struct Case {
        int x;
        int caret;
    };
    const std::vector<Case> cases = {
        {100, 0},                      // left of the end of "a"
        {left + Width("abc") + 1, 3},  // just right of "c"
        {390, 6},                      // right of the text
    };
    std::vector<LoopApplication::Step> steps;
    for (size_t i = 0; i < cases.size(); ++i) {
        // i is captured by value because the steps run after this loop has ended.
        steps.push_back([&, i] {
            SCOPED_TRACE(cases[i].x);
            EXPECT_EQ(field->GetCaretPosition(), cases[i].caret);
            field->PositionCaret(1);
            if (i + 1 < cases.size()) {
                // y 105 lies inside the field, whose top is at 100.
                PushClick(static_cast<Uint16>(cases[i + 1].x), 105);
            }
        });
    }
    // Only the first click is queued before Run; the steps queue the others.
    PushClick(static_cast<Uint16>(cases[0].x), 105);
    _app->Run(steps);
}

TEST_F(TextInputTest, FocusGoesToTheNewestFieldAndBackWhenItIsDeleted) {
    // The second field is the newer one, so it takes the focus and the typed "x".
    CastMemberTextInput* first = NewField(300, 20, 100, 100);
    CastMemberTextInput* second = NewField(300, 20, 100, 200);
    PushText("x");
    Cast* cast = _app->GetCast();
    const int members = cast->Size();
    _app->Run({
        [&] {
            EXPECT_EQ(second->GetText(), "x");
            EXPECT_EQ(first->GetText(), "");
            EXPECT_TRUE(second->HasFocus());
            EXPECT_FALSE(first->HasFocus());
            EXPECT_TRUE(second->GetCaret()->IsVisible());
            EXPECT_FALSE(first->GetCaret()->IsVisible());
            // The deletion is checked in the next step, after the loop has handled it.
            cast->SafeDelete(second);
        },
        [&] {
            // The field and its caret have left the cast.
            EXPECT_EQ(cast->Size(), members - 2);
            // Once the newer field is gone, focus and the visible caret return to the first field.
            EXPECT_TRUE(first->HasFocus());
            EXPECT_TRUE(first->GetCaret()->IsVisible());
            PushText("y");
        },
        [&] {
            EXPECT_EQ(first->GetText(), "y");
            // A click hands the focus over as well.
            CastMemberTextInput* third = NewField(300, 20, 100, 300);
            // A new field has the focus at once, before any loop pass.
            EXPECT_TRUE(third->HasFocus());
            // (110, 105) lies inside the first field, which is at y 100, so the click moves the
            // focus back to it.
            PushClick(110, 105);
        },
        [&] { EXPECT_TRUE(first->HasFocus()); },
    });
}

}  // namespace
