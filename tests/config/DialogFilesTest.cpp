/*
 * Tests that each dialog configuration class reads its sections from a file into its members, and
 * falls back to defaults or a parent file for keys it lacks. The fixture starts SDL video and
 * TrueType, turns encryption off, and saves a 40 by 10 bitmap into the scratch folder so that
 * button sections have a real picture to load. Each test builds file text with kFont and Button,
 * stores it with Write, constructs one dialog class on the returned path, and checks its members
 * directly. SetUp has to run before any construction, because the fonts and pictures in these
 * files need SDL and TrueType to be open.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigFile.h"
#include "ConfigFileDeleteNameDialog.h"
#include "ConfigFileEnterNameDialog.h"
#include "ConfigFileHighDetailDialog.h"
#include "ConfigFileLoginDialog.h"
#include "ConfigFilePlayAsDialog.h"
#include "ConfigFileRulesDialog.h"
#include "ConfigFileTellAFriendDialog.h"
#include "ControlButton.h"
#include "ControlLabel.h"
#include "ControlTextBox.h"
#include "Font.h"
#include "Image.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;

// The font path is joined to the ARVO_TEST_FONT_DIR literal at compile time. Appending this text
// inside a section gives that section both a font and a size, so its font member should be
// non-null.
const std::string kFont = "font=" ARVO_TEST_FONT_DIR "/DejaVuSans.ttf\nfontsize=13\n";

// Dialog files written into the scratch folder, with a small picture for their buttons. Fonts
// and pictures need SDL's video and TrueType.
class DialogFilesTest : public ::testing::Test {
protected:
    // The order matters: SDL_Init comes before SDL_SetVideoMode, and TTF_Init comes before any
    // font is opened. A failed ASSERT here returns from SetUp, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        ASSERT_NE(SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE), nullptr);
        ASSERT_EQ(TTF_Init(), 0);
        // Encryption is turned off so the dialog classes read the plain text that Write stores.
        ConfigFile::TurnEncryption(false);
        _work = TestFolders::Work();
        // The 40 pixel width is what later checks rely on: a plain button image keeps width 40,
        // and a strip of four gives 40 / 4 = 10.
        SDL_Surface* surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 10, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 10, 10));
        _picture = _work + "button.bmp";
        ASSERT_EQ(SDL_SaveBMP(surface, _picture.c_str()), 0);
        SDL_FreeSurface(surface);
    }
    // Shuts down in the reverse order of SetUp.
    void TearDown() override {
        TTF_Quit();
        SDL_Quit();
    }
    // EXPECT rather than ASSERT, so a failed write is reported but the test goes on. The path is
    // returned either way.
    std::string Write(const std::string& name, const std::string& contents) {
        EXPECT_TRUE(TestFolders::WriteFile(_work + name, contents));
        return _work + name;
    }
    // Button("okbutton", "30,150") gives "[okbutton]\nimg=<work>button.bmp\npos=30,150\n", a
    // section whose image is the bitmap saved in SetUp.
    std::string Button(const std::string& section, const std::string& pos) {
        return "[" + section + "]\nimg=" + _picture + "\npos=" + pos + "\n";
    }

    std::string _work;
    std::string _picture;
};

// Fills every section the enter-name dialog reads, then checks at least one value from each. A
// null parent means there is no other file to fall back to.
TEST_F(DialogFilesTest, EnterNameFileFillsEveryBlock) {
    const std::string path = Write(
        "dentername.cfg",
        "[bodytext]\nstr=Who are you?\npos=10,20\ndim=200,40\njustify=1\n" + kFont +
            "col=1,2,3\nshadowdepth=2\nshadowcol=4,5,6\n" + Button("okbutton", "30,150") +
            Button("cancelbutton", "130,150") + "[textinput]\npos=20,80\ndim=160,24\nlimit=14\n" +
            kFont +
            "col=7,8,9\nbackcol=10,11,12\n[info]\npos=20,110\nwidth=180\ncol=13,14,15\n"
            "shadowcol=16,17,18\n[text]\nenter1=Enter\nenter2=your name\ncannotbeempty=Empty!\n"
            "alreadyinuse=Taken!\n");
    ConfigFileEnterNameDialog file(path, nullptr);
    EXPECT_EQ(file._bodyText, "Who are you?");
    EXPECT_EQ(file._body._pos.x, 10);
    EXPECT_EQ(file._body._pos.y, 20);
    EXPECT_EQ(file._body._dim.w, 200);
    EXPECT_EQ(file._body._justify, 1);
    ASSERT_NE(file._body._font, nullptr);
    EXPECT_EQ(file._body._col.GetB(), 3);
    EXPECT_EQ(file._body._shadowDepth, 2);
    EXPECT_EQ(file._body._shadowCol.GetR(), 4);
    ASSERT_NE(file._okButton._img, nullptr);
    // Width 40 equals the bitmap's width, so this button's picture is kept whole, unlike the
    // high-detail button checked further down.
    EXPECT_EQ(file._okButton._img->GetW(), 40) << "a plain single image";
    EXPECT_EQ(file._cancelButton._pos.x, 130);
    EXPECT_EQ(file._textInput._limit, 14);
    EXPECT_EQ(file._textInput._dim.h, 24);
    EXPECT_EQ(file._textInput._backCol.GetG(), 11);
    ASSERT_NE(file._textInput._font, nullptr);
    EXPECT_EQ(file._info._width, 180);
    // [info] has no font key, so its font stays null even though other sections in the same file
    // load kFont.
    EXPECT_EQ(file._info._font, nullptr);
    EXPECT_EQ(file._info._shadowCol.GetB(), 18);
    EXPECT_EQ(file._enter1, "Enter");
    EXPECT_EQ(file._enter2, "your name");
    EXPECT_EQ(file._cannotBeEmpty, "Empty!");
    EXPECT_EQ(file._alreadyInUse, "Taken!");
}

// Converting a number beyond int was undefined; it is held at int's bounds.
TEST_F(DialogFilesTest, NumbersBeyondIntAreHeldAtItsBounds) {
    // Each value lies outside int. 3333333333 is clamped to 2147483647, -1e300 is clamped to the
    // lowest int, and nan gives 0.
    const std::string path = Write("huge.cfg",
                                   "[info]\nwidth=3333333333\n[bodytext]\njustify=-1e300\n"
                                   "shadowdepth=nan\n");
    ConfigFileEnterNameDialog file(path, nullptr);
    EXPECT_EQ(file._info._width, 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so
    // -2147483648 would not be an int expression.
    EXPECT_EQ(file._body._justify, -2147483647 - 1);
    EXPECT_EQ(file._body._shadowDepth, 0);
}

// One file with only an unrelated section is read by three dialog classes, so every member takes
// its default. Required texts come back as "0", absent image keys leave null images, and absent
// numbers give 0.
TEST_F(DialogFilesTest, MissingKeysTakeTheirDefaults) {
    const std::string empty = Write("empty.cfg", "[unrelated]\nkey=1\n");
    ConfigFileDeleteNameDialog deleteName(empty, nullptr);
    EXPECT_EQ(deleteName._beforeName, "Delete ");
    EXPECT_EQ(deleteName._afterName, "?");
    ConfigFilePlayAsDialog playAs(empty, nullptr);
    EXPECT_EQ(playAs._openSound, "none");
    EXPECT_EQ(playAs._placement, 1);
    EXPECT_EQ(playAs._welcome, "0") << "a required text reads as 0";
    EXPECT_EQ(playAs._okButton._img, nullptr);
    EXPECT_EQ(playAs._playerList._backCol.GetA(), 255) << "opaque black";
    ConfigFileEnterNameDialog enterName(empty, nullptr);
    EXPECT_EQ(enterName._body._justify, 0);
    EXPECT_EQ(enterName._textInput._limit, 0);
    EXPECT_EQ(enterName._bodyText, "0");
}

// pages=3 but only [page1] and [page3] exist, so both lists still have three entries and page 2
// reads "0" in each. [donebutton] has an image. No next button section is given, so that button's
// image is null. The title's shadow depth is 1 although no key sets it.
TEST_F(DialogFilesTest, RulesPagesFormTwoListsAndAMissingPageReadsAsZero) {
    const std::string path = Write(
        "drules.cfg", "[background]\npages=3\nrulesimgs=" + _picture + "\nrulesimgspos=5,6\n" +
                          "[donebutton]\nimg=" + _picture + "\nexitcode=1\nid=1\npos=1,2\n" +
                          "[title]\n" + kFont + "width=300\n[text]\ndim=300,200\njustify=1\n" +
                          "[page1]\ntitle=First\nrule=Play.\n[page3]\ntitle=Third\nrule=Win.\n");
    ConfigFileRulesDialog rules(path, nullptr);
    EXPECT_EQ(rules._pages, 3);
    ASSERT_NE(rules._rulesImages, nullptr);
    EXPECT_EQ(rules._rulesImagesPos.y, 6);
    ASSERT_NE(rules._doneButton, nullptr);
    EXPECT_EQ(rules._doneButton->GetPos().x, 1);
    EXPECT_NE(rules._doneButton->GetImage(), nullptr);
    EXPECT_EQ(rules._nextButton->GetImage(), nullptr);
    EXPECT_EQ(rules._title._width, 300);
    EXPECT_NE(rules._title._font, nullptr);
    EXPECT_EQ(rules._title._textShadowDepth, 1);
    EXPECT_EQ(rules._text._justify, 1);
    EXPECT_EQ(rules._text._dim.w, 300);
    EXPECT_EQ(rules._pageTitles, (std::vector<std::string>{"First", "0", "Third"}));
    EXPECT_EQ(rules._pageRules, (std::vector<std::string>{"Play.", "0", "Win."}));
}

// The log length is taken before construction so only lines written by this read are searched. The
// page count is cut to kMaxPages, and the title list has that many entries.
TEST_F(DialogFilesTest, AnAbsurdPageCountIsLimited) {
    const std::string path = Write("manypages.cfg", "[background]\npages=2000000000\n");
    const size_t start = TestFolders::LogText().size();
    ConfigFileRulesDialog rules(path, nullptr);
    EXPECT_EQ(rules._pages, ConfigFileRulesDialog::kMaxPages);
    EXPECT_EQ(rules._pageTitles.size(), static_cast<size_t>(ConfigFileRulesDialog::kMaxPages));
    EXPECT_TRUE(Contains(TestFolders::LogText().substr(start), "pages"));
}

// Unlike the struct-valued sections above, these sections become control objects reached through
// pointers. enter=1 and esc=1 mark the yes and no buttons as the Enter and Escape keys.
TEST_F(DialogFilesTest, ControlSectionsAreLoadedAsControls) {
    const std::string path =
        Write("ddelname.cfg", "[bodytext]\nstr=Really?\n" + kFont + "dim=200,50\n" +
                                  "[deletetext]\nstr=Gone\npos=3,4\n[yesbutton]\nimg=" + _picture +
                                  "\nexitcode=1\nenter=1\n[nobutton]\nimg=" + _picture +
                                  "\nexitcode=2\nesc=1\n[deletetext2]\nbeforename=Remove\n"
                                  "aftername=!\n");
    ConfigFileDeleteNameDialog file(path, nullptr);
    ASSERT_NE(file._bodyText, nullptr);
    EXPECT_EQ(file._bodyText->GetText(), "Really?");
    ASSERT_NE(file._bodyText->GetFont(), nullptr);
    EXPECT_EQ(file._deleteText->GetText(), "Gone");
    EXPECT_EQ(file._deleteText->GetPos().y, 4);
    EXPECT_TRUE(file._yesButton->IsEnterKey());
    EXPECT_EQ(file._noButton->GetExitCode(), 2);
    EXPECT_TRUE(file._noButton->IsEscKey());
    EXPECT_EQ(file._beforeName, "Remove");
    EXPECT_EQ(file._afterName, "!");

    const std::string detail =
        Write("dhighdetail.cfg", "[bodytext]\nstr=Faster?\n[okbutton]\nimg=" + _picture + "\n");
    ConfigFileHighDetailDialog highDetail(detail, nullptr);
    EXPECT_EQ(highDetail._bodyText->GetText(), "Faster?");
    // The high-detail dialog cuts the same 40 pixel picture into four looks, so the button is 40 /
    // 4 = 10 pixels wide.
    EXPECT_EQ(highDetail._okButton->GetW(), 10) << "a strip of four looks";
}

// One file holding both sets of address fields is read by both classes. Each class picks the keys
// it uses: tell-a-friend reads to and from, and login reads username, password and notvalid.
TEST_F(DialogFilesTest, AddressDialogsReadBothFieldsAndOnlyTellAFriendIsSilent) {
    const std::string fields =
        "[textinput]\nlimit=30\n[textinput2]\nlimit=40\n"
        "[info2]\nwidth=90\n[info3]\nwidth=70\n"
        "[text]\ntitle=T\nnotvalid=N\nto=To\nfrom=From\nusername=U\n"
        "password=P\n";
    const std::string path = Write("addresses.cfg", fields);
    ConfigFileTellAFriendDialog friendFile(path, nullptr);
    EXPECT_EQ(friendFile._textInput._limit, 30);
    EXPECT_EQ(friendFile._textInput2._limit, 40);
    EXPECT_EQ(friendFile._info2._width, 90);
    EXPECT_EQ(friendFile._to, "To");
    EXPECT_EQ(friendFile._from, "From");
    ConfigFileLoginDialog login(path, nullptr);
    EXPECT_EQ(login._textInput2._limit, 40);
    EXPECT_EQ(login._info3._width, 70);
    EXPECT_EQ(login._userName, "U");
    EXPECT_EQ(login._password, "P");
    EXPECT_EQ(login._notValid, "N");

    // For a missing file, tell-a-friend logs nothing that names the file, while login logs the
    // file's name. The log start is taken again before each construction so the two checks do not
    // see each other's lines.
    size_t start = TestFolders::LogText().size();
    ConfigFileTellAFriendDialog missingFriend(_work + "nofriend.cfg", nullptr);
    EXPECT_FALSE(Contains(TestFolders::LogText().substr(start), "nofriend.cfg"));
    start = TestFolders::LogText().size();
    ConfigFileLoginDialog missingLogin(_work + "nologin.cfg", nullptr);
    EXPECT_TRUE(Contains(TestFolders::LogText().substr(start), "nologin.cfg"));
}

// welcome is absent from dplayas.cfg and is found in the parent theme file. clickhere comes from
// the dialog's own file.
TEST_F(DialogFilesTest, KeysMayComeFromTheParentFile) {
    const std::string theme = Write("theme.cfg", "[text]\nwelcome=Hello from the theme\n");
    ConfigFile parent(theme);
    const std::string path = Write("dplayas.cfg", "[text]\nclickhere=Click\n");
    ConfigFilePlayAsDialog playAs(path, &parent);
    EXPECT_EQ(playAs._welcome, "Hello from the theme");
    EXPECT_EQ(playAs._clickHere, "Click");
}

}  // namespace
