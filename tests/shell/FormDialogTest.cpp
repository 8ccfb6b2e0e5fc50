/*
 * Checks the tell-a-friend and login dialogs, each built from a config file that the test writes.
 * SetUp writes a bitmap sheet for the buttons and one for the background tiles, and puts the
 * shared sections into _common: the dialog frame, body text, OK and cancel buttons, two text
 * inputs and three info lines. TellAFriend and Login each add their own [text] section, write the
 * file, make the config object and the dialog, register the dialog with the fixture, and call Init
 * on the "dialog" section. Some tests call the validators directly. Others Open the dialog, click
 * into fields, type and press keys through the frame loop, then read the recorder's reports. The
 * config objects outlive their dialogs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../dialogs/ConfigDialogFixture.h"
#include "ConfigFileLoginDialog.h"
#include "ConfigFileTellAFriendDialog.h"
#include "DialogItem.h"
#include "LoginDialog.h"
#include "TellAFriendDialog.h"

namespace {

// The tell-a-friend and login dialogs from files the test writes, with OK and cancel pictures,
// shown on the real frame loop.
class FormDialogTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        const std::string font = std::string("font=") + kFontFile + "\nfontsize=12\n";
        // The string Sheet returns becomes the value of img= and tileimage= in _common.
        const std::string button = Sheet("button.bmp", 40, 16, 1, 1, {Color(200, 40, 40)});
        const std::string tiles = Sheet("form-tiles.bmp", 10, 10, 3, 3, {Color(40, 40, 40)});
        _common = "[dialog]\ncontrols=ctl\nminsize=300,220\n" + font +
                  "[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\ntileimage=" + tiles + "\n" +
                  "[bodytext]\npos=10,10\ndim=280,20\n" + font +
                  "justify=1\nshadowdepth=2\n[okbutton]\nimg=" + button +
                  "\npos=20,180\n[cancelbutton]\nimg=" + button + "\npos=120,180\n" +
                  "[textinput]\npos=10,60\ndim=200,20\nlimit=300\n" + font +
                  "col=255,255,255\n[textinput2]\npos=10,110\ndim=200,20\nlimit=300\n" + font +
                  "col=255,255,255\n[info]\npos=10,40\nwidth=200\n" + font +
                  "shadowcol=0,0,0,0\n[info2]\npos=10,90\nwidth=200\n" + font +
                  "[info3]\npos=10,140\nwidth=200\n" + font;
    }
    // The dialogs go first, then one more frame runs, and only after that are the config files
    // released that the dialogs were built from.
    void TearDown() override {
        _dialogs.clear();
        Frame();
        _tellFile.reset();
        _loginFile.reset();
        ConfigDialogTest::TearDown();
    }

    TellAFriendDialog* TellAFriend() {
        const std::string path = _work + "dtellfriend.cfg";
        EXPECT_TRUE(TestFolders::WriteFile(
            path, _common + "[text]\ntitle=Tell a friend\nnotvalid=Not an address\n"
                            "to=Friend's address\nfrom=Your address\n"));
        _tellFile = std::make_unique<ConfigFileTellAFriendDialog>(path, nullptr);
        // 7 is the dialog id, and &_recorder receives the dialog's reports, which the tests later
        // count by kind.
        auto* dialog = new TellAFriendDialog(_tellFile.get(), _cast, 7, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        // Init runs after construction and reads the items from the "dialog" section of the same
        // file.
        dialog->Init(_tellFile.get(), "dialog");
        return dialog;
    }
    LoginDialog* Login() {
        const std::string path = _work + "dlogin.cfg";
        EXPECT_TRUE(TestFolders::WriteFile(
            path, _common + "[text]\ntitle=Log in\nnotvalid=Check name and password\n"
                            "username=Name\npassword=Password\n"));
        _loginFile = std::make_unique<ConfigFileLoginDialog>(path, nullptr);
        // 9 is the dialog id that the return test later finds in the recorder's last report.
        auto* dialog = new LoginDialog(_loginFile.get(), _cast, 9, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->Init(_loginFile.get(), "dialog");
        return dialog;
    }
    // Shown and past the fade-in, so keys reach it.
    void Open(CastMemberDialog* dialog) {
        ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false));
        Run(600);
        ASSERT_TRUE(dialog->IsShown());
    }
    // The field gets the focus by a click, then the text is typed into it.
    void TypeInto(CastMemberDialog* dialog, DialogItem* field, const std::string& text) {
        // Clicks five pixels inside the field's top-left corner in screen coordinates. For the
        // first text input at pos=10,60, a dialog at x,y is clicked at x+15, y+65.
        Click(dialog->GetX() + field->GetX() + 5, dialog->GetY() + field->GetY() + 5);
        Type(text);
        // One frame lets the typed keys reach the field before the caller reads it back.
        Frame();
    }

    std::string _common;
    std::unique_ptr<ConfigFileTellAFriendDialog> _tellFile;
    std::unique_ptr<ConfigFileLoginDialog> _loginFile;
};

TEST_F(FormDialogTest, TellAFriendAcceptsOnlyAnAddressThatCanBeSentTo) {
    struct Case {
        std::string to;
        bool accepted;
    };
    // From these cases, an address is accepted once trimmed if it has something before an "@" and
    // a dot somewhere. "first.last@host" passes while "ann@example" does not. Blanks, commas,
    // semicolons, angle brackets, line breaks and very long addresses are refused.
    const Case cases[] = {
        {"ann@example.com", true},
        {"a@b.c", true},
        {"first.last@host", true},  // the dot may come before the "@"
        {"  ann@example.com \t", true},
        {"@example.com", false},
        {"ann.example.com", false},
        {"ann@example", false},
        {"", false},
        {"   ", false},
        // Blanks, control bytes and separators would smuggle in more recipients or headers.
        {"ann@exa mple.com", false},
        {"ann@example.com,bob@example.com", false},
        {"ann@example.com;bob@example.com", false},
        {"Ann <ann@example.com>", false},
        {"ann@example.com\r\nBcc: all@example.com", false},
        {std::string(300, 'a') + "@example.com", false},
    };
    TellAFriendDialog* dialog = TellAFriend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // A refusal replaces the label text with the notvalid line, so the label is set back each
        // round to keep one case from showing through in the next.
        dialog->GetToLabel()->SetText("Friend's address");
        dialog->GetToInput()->SetText(c.to);
        EXPECT_EQ(dialog->CheckEMail(), c.accepted);
        // Closing with item 1 runs the same check, so it agrees with CheckEMail case by case.
        EXPECT_EQ(dialog->ValidateCloseDialog(1), c.accepted);
        EXPECT_EQ(dialog->GetToLabel()->GetText(),
                  c.accepted ? "Friend's address" : "Not an address");
    }
    // The sender's address is not checked, only trimmed.
    dialog->GetFromInput()->SetText("  not checked ");
    dialog->GetToInput()->SetText("ann@example.com");
    EXPECT_TRUE(dialog->CheckEMail());
    // GetFrom returns the sender's text trimmed of its outer blanks.
    EXPECT_EQ(dialog->GetFrom(), "not checked");
}

TEST_F(FormDialogTest, TellAFriendIsBuiltFromItsFile) {
    TellAFriendDialog* dialog = TellAFriend();
    EXPECT_EQ(dialog->GetName(), "TellAFriendDialog");
    EXPECT_EQ(dialog->GetFromInput(), dialog->GetItemByID(TellAFriendDialog::kFromInput));
    EXPECT_EQ(dialog->GetToInput(), dialog->GetItemByID(TellAFriendDialog::kToInput));
    // A mask character of 0 means the text shows as typed. The login dialog's password field uses
    // '*' instead.
    EXPECT_EQ(dialog->GetFromInput()->GetMaskChar(), 0);
    EXPECT_EQ(dialog->GetToLabel()->GetText(), "Friend's address");
    // Items 1 and 2 are the ids reported below for the Return close and the Escape close.
    ASSERT_NE(dialog->GetItemByID(1), nullptr);
    ASSERT_NE(dialog->GetItemByID(2), nullptr);
}

// Typed through the frame loop: Return with a bad address keeps the dialog open and tells no
// one; with a good address it closes and reports OK.
TEST_F(FormDialogTest, TellAFriendClosesOnReturnOnlyWithAValidAddress) {
    TellAFriendDialog* dialog = TellAFriend();
    Open(dialog);
    TypeInto(dialog, dialog->GetFromInput(), "me@home.org");
    // "friend" has no "@", so the Return below is refused and the dialog stays open.
    TypeInto(dialog, dialog->GetToInput(), "friend");
    Key(SDLK_RETURN, 13);
    Run(600);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetToLabel()->GetText(), "Not an address");
    // A refused close reports nothing to the recorder.
    EXPECT_EQ(_recorder.Count("clicked"), 0);

    TypeInto(dialog, dialog->GetToInput(), "@there.net");
    EXPECT_EQ(dialog->GetTo(), "friend@there.net");
    Key(SDLK_RETURN, 13);
    Run(600);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(_recorder.Count("clicked"), 1);
    // Return closes through item 1.
    EXPECT_EQ(_recorder.reports.back().itemId, 1);
    EXPECT_EQ(dialog->GetFrom(), "me@home.org");
}

TEST_F(FormDialogTest, EscapeClosesTheTellAFriendDialogWithoutChecking) {
    TellAFriendDialog* dialog = TellAFriend();
    Open(dialog);
    Key(SDLK_ESCAPE, 27);
    Run(600);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(_recorder.Count("clicked"), 1);
    // Escape closes through item 2 and runs no address check, so the label still shows its own
    // text.
    EXPECT_EQ(_recorder.reports.back().itemId, 2);
    EXPECT_EQ(dialog->GetToLabel()->GetText(), "Friend's address");
}

TEST_F(FormDialogTest, LoginWantsAShortPlainNameAndAPasswordOfThreeCharacters) {
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    };
    // From these cases, a name is accepted once trimmed if it has three to ten characters, all
    // letters A-Z or digits. "An" and the eleven-character "Annabelle12" fail, and "Player2026"
    // passes. A password needs three characters counted as UTF-8 characters, not bytes, with the
    // blanks around it not counting.
    const Case cases[] = {
        {"Ann", "abc", true},
        {" Ann ", "abc", true},
        {"Player2026", "secret", true},
        {"An", "abc", false},
        {"Annabelle12", "abc", false},
        {"Ann_B", "abc", false},
        {"Ann B", "abc", false},
        {"Jos\xC3\xA9", "abc", false},  // letters outside A-Z are refused
        {"Ann", "ab", false},
        {"Ann", " ab ", false},
        {"Ann", "\xC3\xA9\xC3\xA9\xC3\xA9", true},  // three characters, six bytes
        {"", "", false},
    };
    LoginDialog* dialog = Login();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        // " " is the error line's resting text, as the next test checks. It is set back each round
        // so a refusal from one case cannot pass for the next.
        dialog->GetErrorLine()->SetText(" ");
        dialog->GetUserInput()->SetText(c.name);
        dialog->GetPasswordInput()->SetText(c.password);
        EXPECT_EQ(dialog->CheckLoginInfo(), c.accepted);
        EXPECT_EQ(dialog->GetErrorLine()->GetText(), c.accepted ? " " : "Check name and password");
    }
    // ShowLoginError puts whatever text it is given on the same error line.
    dialog->ShowLoginError("Server says no");
    EXPECT_EQ(dialog->GetErrorLine()->GetText(), "Server says no");
}

TEST_F(FormDialogTest, LoginMasksThePasswordAndClosesOnReturnWhenValid) {
    LoginDialog* dialog = Login();
    EXPECT_EQ(dialog->GetName(), "LoginDialog");
    EXPECT_EQ(dialog->GetUserInput()->GetID(), LoginDialog::kUserInput);
    EXPECT_EQ(dialog->GetPasswordInput()->GetID(), LoginDialog::kPasswordInput);
    EXPECT_EQ(dialog->GetUserInput()->GetMaskChar(), 0);
    EXPECT_EQ(dialog->GetPasswordInput()->GetMaskChar(), '*');
    EXPECT_EQ(dialog->GetErrorLine()->GetText(), " ");
    Open(dialog);
    TypeInto(dialog, dialog->GetUserInput(), "Ann");
    // "xy" is two characters, one short, so the Return below keeps the dialog open.
    TypeInto(dialog, dialog->GetPasswordInput(), "xy");
    Key(SDLK_RETURN, 13);
    Run(600);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetErrorLine()->GetText(), "Check name and password");

    // The password field keeps "xy" after the refusal, so typing "z" makes "xyz".
    TypeInto(dialog, dialog->GetPasswordInput(), "z");
    EXPECT_EQ(dialog->GetPassword(), "xyz");
    Key(SDLK_RETURN, 13);
    Run(600);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(_recorder.Count("clicked"), 1);
    EXPECT_EQ(_recorder.reports.back().dialogId, 9);
    EXPECT_EQ(dialog->GetUsername(), "Ann");
}

}  // namespace
