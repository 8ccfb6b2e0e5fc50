/*
 * Tests single dialog items on their own: how text inputs fit and insert text, how text boxes wrap
 * and align, which items are refused when they lack a font or an image, toggle groups and frames,
 * pinning, vertical sliders, and DialogAttributes supplying a CastMemberDialog's look. Most tests
 * build a dialog with the fixture's NewDialog and check item getters directly. Tests that check
 * the screen show the dialog and run frames first.
 */
#include <gtest/gtest.h>

#include "DialogAttributes.h"
#include "DialogFixture.h"
#include "TestFolders.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kRed(220, 30, 30);
const Color kBox(20, 20, 60);

// The maximum of 100 characters in the call below never binds, so only the box width decides how
// much of the 20 Ws is kept.
TEST_F(DialogTest, ATextInputKeepsOnlyWhatFitsItsBox) {
    RecordingDialog* dialog = NewDialog();
    DialogItem* input =
        dialog->AddTextInput("", 0, 0, 100, 24, 1, _font.get(), kWhite, kBox, 100, false, 0);
    const std::string longText = "WWWWWWWWWWWWWWWWWWWW";
    input->SetText(longText);
    const std::string kept = input->GetText();
    EXPECT_LT(kept.size(), longText.size());
    // The kept text fits into 100 - 16 - 10 = 74 pixels of the box width, and one more W would
    // not.
    EXPECT_LE(_font->TextDim(kept).w, 100 - 16 - 10);
    EXPECT_GT(_font->TextDim(kept + "W").w, 100 - 16 - 10);
}

TEST_F(DialogTest, TextBoxesWrapAtWordsAndParagraphs) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        int lines;
    };
    // These widths make boxes exactly one word or two words wide.
    const int wordWidth = _font->TextDim("word").w;
    const int twoWords = _font->TextDim("word word").w;
    // For example, "word word word" in a box two words wide fits two words on the first line and
    // puts the third alone on a second line.
    const Case cases[] = {
        {"a doubled @ leaves an empty line", "first@@second", 200, 3},
        {"a single @ starts a paragraph", "first@second", 200, 2},
        {"words that overflow together break", "word word word", twoWords, 2},
        {"everything fits", "word word", 400, 1},
        {"a word wider than the box stands alone", "a unbelievablylongword b", wordWidth, 3},
    };
    RecordingDialog* dialog = NewDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case adds another box to the same dialog; a height of 0 makes the box as tall as
        // its lines, as checked below.
        DialogItem* box =
            dialog->AddTextBox(c.text, 0, 0, kWhite, _font.get(), 0, Dimension(c.width, 0), 0, 1);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLineCount(), c.lines);
        // Box height 0: as tall as the lines.
        EXPECT_EQ(box->GetTextSize().h, c.lines * _font->TextDim("Wg").h);
    }
    // An empty text box is refused outright, whereas AddText turns empty text into a single space.
    EXPECT_EQ(dialog->AddTextBox("", 0, 0, kWhite, _font.get(), 0, Dimension(100, 0), 0, 1),
              nullptr);
}

TEST_F(DialogTest, ABottomAlignedTextBoxSitsAtTheBottomOfItsBox) {
    RecordingDialog* dialog = NewDialog();
    // The test expects alignment argument 5 to place the text at the bottom of a 100x120 box that
    // starts at dialog x 10.
    dialog->AddTextBox("WWW", 10, 0, kWhite, _font.get(), 0, Dimension(100, 120), 5, 1);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    Frame();
    // Counts pixels with red above 128 in screen columns 110 to 159, the left part of the box,
    // over rows top to bottom - 1.
    auto litRows = [this](int top, int bottom) {
        int lit = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 110; x < 160; ++x) {
                lit += _manager->GetPixel(x, y).GetR() > 128 ? 1 : 0;
            }
        }
        return lit;
    };
    // The box covers screen rows 100 to 219; its upper two thirds stay dark and the text lights
    // the bottom rows.
    EXPECT_EQ(litRows(100, 180), 0);
    EXPECT_GT(litRows(180, 221), 20);
}

// Each refused item returns nullptr and leaves the dialog's item list empty.
TEST_F(DialogTest, AddingRefusesItemsItCannotShow) {
    RecordingDialog* dialog = NewDialog();
    EXPECT_EQ(dialog->AddText("no font", 0, 0, 1, kWhite, nullptr), nullptr);
    EXPECT_EQ(dialog->AddImage(static_cast<Image*>(nullptr), 0, 0, 1, 0, false, 1), nullptr);
    EXPECT_EQ(dialog->AddImage("missing.bmp", 0, 0, 1, 0, false, 1), nullptr);
    EXPECT_EQ(dialog->AddIcon(0), nullptr);
    EXPECT_EQ(dialog->AddButton(static_cast<Image*>(nullptr), 0, 0, 1, 1), nullptr);
    EXPECT_EQ(
        dialog->AddCheckBox("no image", 0, 0, 1, false, 8, kWhite, _font.get(), false, nullptr, 0),
        nullptr);
    EXPECT_TRUE(dialog->GetItems().empty());
    // Empty text is still accepted, and is stored as a single space.
    DialogItem* blank = dialog->AddText("", 0, 0, 1, kWhite, _font.get());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetText(), " ");
}

TEST_F(DialogTest, ARadioClickClearsEveryToggleOfItsGroup) {
    RecordingDialog* dialog = NewDialog();
    Image* box = Strip(16, 16, {kRed, kWhite, kRed, kWhite});
    // The check box "Shared" has id 9, the same id as the radio below; "Other" has id 8.
    DialogItem* check =
        dialog->AddCheckBox("Shared", 0, 0, 9, true, 8, kWhite, _font.get(), false, box, 0);
    DialogItem* other =
        dialog->AddCheckBox("Other", 0, 30, 8, true, 8, kWhite, _font.get(), false, box, 0);
    DialogItem* radio =
        dialog->AddRadioButton("Radio", 0, 60, 9, 4, false, kWhite, _font.get(), false, box);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    Run(400);
    // Clicking the radio turns it on and clears every toggle with id 9, including the check box,
    // while the id 8 box stays on.
    Click(radio->GetScreenX() + 4, radio->GetScreenY() + 4);
    EXPECT_EQ(radio->GetState(), 1);
    EXPECT_EQ(check->GetState(), 0);
    EXPECT_EQ(other->GetState(), 1);
}

TEST_F(DialogTest, CheckBoxesAndRadiosShowTheirOwnFrameForEachStateAndActivity) {
    struct Case {
        bool radio;
        bool on;
        bool inactive;
        Color frame;
    };
    const Color off(200, 0, 0);
    const Color on(0, 200, 0);
    const Color offInactive(0, 0, 200);
    const Color onInactive(90, 90, 90);
    const Case cases[] = {
        {false, false, false, off},        {false, true, false, on},
        {false, false, true, offInactive}, {false, true, true, onInactive},
        {true, false, true, offInactive},  {true, true, true, onInactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.radio ? "radio" : "check box") << " on " << c.on
                                        << " inactive " << c.inactive);
        RecordingDialog* dialog = NewDialog();
        // The strip's four colours are the frames for off, on, off-inactive and on-inactive; the
        // pixel at (8, 8) lies inside the 16x16 frame.
        Image* box = Strip(16, 16, {off, on, offInactive, onInactive});
        DialogItem* item = c.radio ? dialog->AddRadioButton("Toggle", 0, 0, 9, 1, c.on, kWhite,
                                                            _font.get(), false, box)
                                   : dialog->AddCheckBox("Toggle", 0, 0, 9, c.on, 8, kWhite,
                                                         _font.get(), false, box, 0);
        ASSERT_NE(item, nullptr);
        item->SetInactive(c.inactive);
        ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
        Run(400);
        EXPECT_EQ(Rgb(item->GetScreenX() + 8, item->GetScreenY() + 8), Rgb(c.frame));
        dialog->DetachDialog();
        // Running after the detach clears the dialog out before the next case shows its own.
        Run(400);
    }
}

TEST_F(DialogTest, InsertedTextIsRefusedAsAWhole) {
    struct Case {
        const char* what;
        std::string text;
        bool alphaNumericOnly;
        bool accepted;
        std::string result;
    };
    // Insertion is all or nothing: a refused text returns false and leaves "ab" as it was. With a
    // maximum of 6, "ab" + "cdefg" would be 7 characters.
    const Case cases[] = {
        {"empty", "", true, true, "ab"},
        {"letters", "cd", true, true, "abcd"},
        {"a symbol in an alphanumeric input", "c-d", true, false, "ab"},
        {"a symbol in a free input", "c-d", false, true, "abc-d"},
        {"beyond the maximum", "cdefg", false, false, "ab"},
        {"outside 1-127", "c\xE9", false, false, "ab"},
    };
    RecordingDialog* dialog = NewDialog();
    DialogItem* input =
        dialog->AddTextInput("", 0, 0, 300, 24, 1, _font.get(), kWhite, kBox, 6, true, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->SetText("ab");
        input->SetAlphaNumericOnly(c.alphaNumericOnly);
        EXPECT_EQ(input->InsertText(c.text), c.accepted);
        EXPECT_EQ(input->GetText(), c.result);
    }
    // With the uppercase limit set, inserted letters are upper-cased while the existing text stays
    // as it is.
    input->SetText("ab");
    input->SetUppercaseOnly(true);
    EXPECT_TRUE(input->InsertText("cd"));
    EXPECT_EQ(input->GetText(), "abCD");
}

TEST_F(DialogTest, PinningCentresThenAppliesTheEdgeRules) {
    RecordingDialog* dialog = NewDialog();
    // The 200x100 image gives the dialog its size; the 20x10 item is the one that gets pinned.
    dialog->AddImage(Strip(200, 100, {kRed}), 0, 0, 1, 0, false, 1);
    DialogItem* item = dialog->AddImage(Strip(20, 10, {kWhite}), 0, 0, 1, 0, false, 2);
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false));
    const int w = dialog->GetW();
    const int h = dialog->GetH();
    struct Case {
        int pin;
        bool noMargins;
        int x;
        int y;
    };
    // The cases read 0x01 as left, 0x02 right, 0x04 top, 0x08 bottom, 0x10 horizontal centre and
    // 0x20 vertical centre. With PinAdjust(5, 7, 3), 5 is the margin on every side, 7 is added at
    // the top and 3 at the bottom; for example, bottom gives y = h - 10 - 5 - 3. No margins puts
    // the item flush against the edges.
    const Case cases[] = {
        {0x10 | 0x20, false, (w - 20) / 2, (h - 10) / 2},
        {0x10 | 0x02, false, w - 20 - 5, 0},
        {0x02 | 0x08, true, w - 20, h - 10},
        {0x01 | 0x04, false, 5, 5 + 7},
        {0x08, false, 0, h - 10 - 5 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        // Each case starts from (0, 0), so no result depends on the case before it.
        item->Move(0, 0);
        item->SetPin(c.pin);
        item->SetNoMargins(c.noMargins);
        item->PinAdjust(5, 7, 3);
        EXPECT_EQ(item->GetX(), c.x);
        EXPECT_EQ(item->GetY(), c.y);
    }
}

TEST_F(DialogTest, AVerticalSliderCountsFromTheBottom) {
    RecordingDialog* dialog = NewDialog();
    // Vertical slider, id 3, at dialog (0, 0) with a 110-pixel track; the dialog is shown at (100,
    // 100).
    DialogItem* slider =
        dialog->AddSlider(Strip(12, 110, {Color(0, 0, 150)}), Strip(12, 110, {Color(0, 150, 0)}),
                          Strip(12, 10, {kWhite}), 50, false, 0, 0, 0, 3);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    // Screen y 105 is 5 pixels below the top of the track, which gives the top value, 100; 105
    // pixels down gives 0.
    slider->SetSlider(105, 100 + 5);
    EXPECT_EQ(slider->GetSliderValue(), 100);
    slider->SetSlider(105, 100 + 105);
    EXPECT_EQ(slider->GetSliderValue(), 0);
    // The last itemSet report carries the new slider value.
    ASSERT_FALSE(_recorder.reports.empty());
    EXPECT_EQ(_recorder.reports.back().what, "itemSet");
    EXPECT_EQ(_recorder.reports.back().value, 0);
}

TEST_F(DialogTest, AttributesGiveDialogsTheirLookAndFreeWhatTheyLoaded) {
    const std::string folder = TestFolders::Work() + "/";
    // Writes seven plain 16x16 pictures into the work folder for the attribute loaders to read.
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 40, 80, 120));
    const char* names[] = {"back.bmp",  "ok.bmp",   "cancel.bmp", "radio.bmp",
                           "check.bmp", "icon.bmp", "back2.bmp"};
    for (const char* name : names) {
        ASSERT_EQ(SDL_SaveBMP(picture, (folder + name).c_str()), 0);
    }
    SDL_FreeSurface(picture);

    DialogAttributes attributes(_font.get(), _font.get(), _screen->format);
    // An empty icon path loads no icon, so _iconImage stays null.
    attributes.InitImages(folder + "back.bmp", folder + "ok.bmp", folder + "cancel.bmp",
                          folder + "radio.bmp", folder + "check.bmp", "");
    EXPECT_EQ(attributes._iconImage, nullptr);
    attributes.InitBackImage(folder + "back2.bmp");
    attributes.InitColors(Color(1, 2, 3), Color(4, 5, 6), Color(7, 8, 9), Color(10, 11, 12),
                          Color(13, 14, 15));
    attributes.InitOtherAttributes(25, 2);

    auto* dialog = new CastMemberDialog(_cast, 3, &attributes, nullptr);
    // The dialog is owned by the fixture's _dialogs, and its Deleter goes through the cast.
    _dialogs.emplace_back(dialog, Deleter{_cast});
    // The fore colour comes from the first colour given to InitColors, whose blue part is 3.
    EXPECT_EQ(dialog->GetForeColor().GetB(), 3);
    EXPECT_EQ(dialog->GetBorderWidth(), 10);
    EXPECT_EQ(dialog->GetFontSize(), _font->GetH());
    EXPECT_EQ(dialog->GetAttributes(), &attributes);
    // The attributes' check-box image stands in for the one given.
    EXPECT_NE(dialog->AddCheckBox("Sound", 0, 0, 1, true, 8, false, nullptr), nullptr);
    dialog->Clear();
    // Loaded twice and replaced once: every picture is freed exactly once (checked under the
    // address sanitiser).
    attributes.InitImages(folder + "back.bmp", folder + "ok.bmp", "", "", "", "");
}

}  // namespace
