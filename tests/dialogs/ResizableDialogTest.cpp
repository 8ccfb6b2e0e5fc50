/*
 * Tests resizable dialogs built from a configuration file: a frame painted from nine tiles, a size
 * that grows to whole tiles around minimum sizes, text and controls, wrapped and marked-up text,
 * every kind of control laid out and answering clicks and keys, and broken files that are logged
 * and refused. The fixture writes a 3x3 sheet of 10-pixel tiles, one colour per tile, so each
 * painted pixel tells which tile it came from. Dialogs are made through NewResizable, which
 * registers them for deletion by the cast and sets the recorder as listener. ConfiguredDialogTest
 * builds one dialog with nine controls and drives it through the frame loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "CastMemberDialogResizable.h"
#include "ConfigDialogFixture.h"
#include "Control.h"
#include "ControlBackground.h"
#include "DialogItem.h"
#include "Font.h"

namespace {

// The nine frame tiles, left to right and top to bottom.
const Color kTopLeft(200, 0, 0), kTop(0, 200, 0), kTopRight(0, 0, 200);
const Color kLeft(200, 200, 0), kCentre(40, 40, 40), kRight(0, 200, 200);
const Color kBottomLeft(200, 0, 200), kBottom(100, 100, 100), kBottomRight(250, 250, 250);
const Color kOk(220, 30, 30), kCancel(30, 30, 220), kPressed(0, 0, 120), kOver(0, 120, 0);
const Color kOff(10, 90, 10), kOn(10, 250, 10), kBox(60, 0, 90);
const Color kTrackLeft(150, 80, 0), kTrackRight(80, 80, 150), kKnob(250, 120, 0);

class ResizableDialogTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        // Nine tiles of 10x10 in 3 columns and 3 rows, in the order of the colours above.
        _tiles = Sheet("resizable-tiles.bmp", 10, 10, 3, 3,
                       {kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom,
                        kBottomRight});
    }

    CastMemberDialogResizable* NewResizable(ConfigFile* config, const std::string& section,
                                            int id = 40) {
        auto* dialog = new CastMemberDialogResizable(config, _cast, id, nullptr, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        // Init reads the dialog's section from the file and builds its controls and size from it.
        dialog->Init(config, section);
        return dialog;
    }

    // A dialog of only a frame, a minimum size and an optional text.
    std::string FrameOnly(const std::string& dialogKeys, const std::string& backgroundKeys = "") {
        // The background control is the only control; the dialog's own keys go in its section and
        // extra background keys in the background's section.
        return "[dialog]\ncontrols=ctl\nfont=" + std::string(kFontFile) +
               "\nfontsize=14\nfontcolor=255,255,255\nshadowdepth=0\n" + dialogKeys +
               "\n[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\ntileimage=" + _tiles + "\n" +
               backgroundKeys;
    }

    std::string _tiles;
};

TEST_F(ResizableDialogTest, SizesGrowToWholeTiles) {
    struct Case {
        const char* minsize;
        int size;
    };
    // minsize + margin 20: 101 -> 111, 110 -> 111, 111 (already whole) -> 121.
    const Case cases[] = {{"81,81", 111}, {"90,90", 111}, {"91,91", 121}, {"100,40", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minsize);
        ConfigFile* config = Config(std::string("size") + c.minsize + ".cfg",
                                    FrameOnly(std::string("minsize=") + c.minsize));
        CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
        if (c.size == 0) {
            // The defaults: an empty dialog is 100 x 40 plus margins, in whole tiles.
            EXPECT_EQ(dialog->GetW(), 121);
            EXPECT_EQ(dialog->GetH(), 61);
        } else {
            EXPECT_EQ(dialog->GetW(), c.size);
            EXPECT_EQ(dialog->GetH(), c.size);
        }
        // Every size is a multiple of the 10-pixel tile plus one.
        EXPECT_EQ((dialog->GetW() - 1) % 10, 0);
        EXPECT_EQ((dialog->GetH() - 1) % 10, 0);
    }
}

TEST_F(ResizableDialogTest, FrameIsPaintedFromTheNineTilesWhereThePositionSays) {
    ConfigFile* config = Config("frame.cfg", FrameOnly("minsize=100,60\npos=120,70"));
    CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    Frame();
    ASSERT_EQ(dialog->GetX(), 120);
    ASSERT_EQ(dialog->GetY(), 70);
    const int w = dialog->GetW();
    const int h = dialog->GetH();
    ASSERT_EQ(w, 121);
    // Minimum 100x60 plus margin 20 gives 120x80, which grows to the next whole tile plus one:
    // 121x81.
    ASSERT_EQ(h, 81);
    struct Spot {
        int x, y;
        const Color& color;
    };
    const Spot spots[] = {
        {3, 3, kTopLeft},          {w / 2, 3, kTop},        {w - 3, 3, kTopRight},
        {3, h / 2, kLeft},         {w / 2, h / 2, kCentre}, {w - 3, h / 2, kRight},
        {3, h - 3, kBottomLeft},   {w / 2, h - 3, kBottom}, {w - 3, h - 3, kBottomRight},
        {w - 11, h - 11, kCentre}, {10, 10, kCentre},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(At(dialog, spot.x, spot.y), Rgb(spot.color)) << spot.x << "," << spot.y;
    }
    // Nothing outside the dialog.
    EXPECT_EQ(At(dialog, -1, 5), "0,0,0");
    EXPECT_EQ(At(dialog, w, 5), "0,0,0");
    EXPECT_EQ(At(dialog, 5, h), "0,0,0");
}

TEST_F(ResizableDialogTest, HeaderRowsAreTransparentAndTheFrameStartsBelowThem) {
    ConfigFile* config = Config(
        "header.cfg", FrameOnly("minsize=100,60\npos=100,100", "headerheight=6\nfootersize=0\n"));
    CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
    EXPECT_EQ(dialog->GetHeaderHeight(), 6);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    Frame();
    EXPECT_EQ(At(dialog, 20, 2), "0,0,0") << "the header area shows what is behind";
    // The top-left tile starts 6 rows down, below the header.
    EXPECT_EQ(At(dialog, 3, 6 + 3), Rgb(kTopLeft));
    EXPECT_EQ(At(dialog, 3, dialog->GetH() - 3), Rgb(kBottomLeft));
}

TEST_F(ResizableDialogTest, TextIsWrappedIntoLinesAtAtSignsAndLongLines) {
    struct Case {
        const char* text;
        const char* keys;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Hello@World", "", {"Hello", "World"}},
        {"aa bb cc dd", "", {"aa bb", "cc dd"}},
        {"a@b@c@d@e", "maxlines=3", {"a", "b", "c"}},
        {"0", "", {}},
    };
    // Lines break at the first space once they are wider than the shortest full line.
    const std::string shortest =
        "shortestfullline=" + std::to_string(Font(kFontFile, 14).TextDim("aa bb").w - 1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigFile* config = Config(
            "text" + std::to_string(n++) + ".cfg",
            FrameOnly(std::string("text=") + c.text + "\n" + c.keys + "\njustify=0\n" + shortest));
        CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
        const auto& items = dialog->GetTextItems();
        ASSERT_EQ(items.size(), c.lines.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetText(), c.lines[i]);
            // With justify 0 every line starts at the margin of 20 plus half the tile padding.
            EXPECT_EQ(items[i]->GetX(), 20 + dialog->GetTilePad().x / 2);
            if (i > 0) {
                EXPECT_GT(items[i]->GetY(), items[i - 1]->GetY());
            }
        }
    }
}

TEST_F(ResizableDialogTest, TheDialogGrowsAroundItsText) {
    const std::string text = "A message long enough to be wider than the minimum";
    ConfigFile* config = Config("grow.cfg", FrameOnly("text=" + text + "\nshortestfullline=1000"));
    CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
    Font font(kFontFile, 14);
    const int textW = font.TextDim(text).w;
    EXPECT_GE(dialog->GetW(), textW + 40);
    // The width covers the text plus 20 of margin on each side, grown by at most one tile to reach
    // a whole tile.
    EXPECT_LE(dialog->GetW(), textW + 40 + 10);
    ASSERT_EQ(dialog->GetTextItems().size(), 1u);
    // Justify 2 spans the text across the dialog.
    EXPECT_EQ(dialog->GetTextItems()[0]->GetX(), 0);
}

TEST_F(ResizableDialogTest, MarkedUpTextShowsOnlyTheTaggedWordsInTheirStyle) {
    ConfigFile* config = Config("html.cfg", FrameOnly("minsize=300,120"));
    CastMemberDialogResizable* dialog = NewResizable(config, "dialog");
    Font font(kFontFile, 14);
    Font heading(kFontFile, 20);
    // Only the tagged words become text items, "more words" after the bold word is expected to be
    // dropped, and the address becomes a clickable item.
    dialog->SetHTMLText("<B>Bold</B> more words<BR>plain line<BR><H>Title</H>",
                        "http://example.org", Color(255, 255, 255), FrPoint(0, 0), &font, &heading);
    std::vector<DialogItem*> texts;
    DialogItem* link = nullptr;
    for (DialogItem* item : dialog->GetItems()) {
        if (item->GetKind() == DialogItem::kText) {
            texts.push_back(item);
        } else if (item->GetKind() == DialogItem::kClickableText) {
            link = item;
        }
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->GetText(), "Bold");
    font.SetStyle(1);
    const int boldW = font.TextDim("Bold").w;
    font.SetStyle(0);
    EXPECT_EQ(texts[0]->GetTextSize().w, boldW);
    // Style 1 changes the width, so the matching width shows that "Bold" was measured and drawn in
    // bold.
    EXPECT_NE(boldW, font.TextDim("Bold").w);
    EXPECT_EQ(texts[1]->GetText(), "plain line");
    EXPECT_EQ(texts[1]->GetTextSize().w, font.TextDim("plain line").w);
    EXPECT_EQ(texts[2]->GetText(), "Title");
    EXPECT_EQ(texts[2]->GetFont(), &heading);
    EXPECT_EQ(texts[0]->GetX(), 30);
    EXPECT_EQ(texts[0]->GetY(), 20);
    // The second line starts one line skip of the body font, less 2, below the first.
    EXPECT_EQ(texts[1]->GetY(), 20 + font.LineSkip() - 2);
    ASSERT_NE(link, nullptr);
    // The clickable address is item 5.
    EXPECT_EQ(link->GetID(), 5);
    EXPECT_EQ(link->GetText(), "http://example.org");
}

// One dialog holding every kind of control, opened on the frame loop.
class ConfiguredDialogTest : public ResizableDialogTest {
protected:
    void SetUp() override {
        ResizableDialogTest::SetUp();
        const std::string font = std::string("font=") + kFontFile + "\nfontsize=14\n";
        // Nine controls: the frame, OK (exit code 1, Return) and cancel (exit code 2, Escape), a
        // check box, a set of two radios, a 5-character input, a horizontal slider, a label, and a
        // button with no exit code pinned to the right margin.
        const std::string file =
            "[dialog]\ncontrols=ctl\ntext=Choose\njustify=0\n" + font +
            "fontcolor=255,255,255\nshadowdepth=0\npos=100,50\n"
            "[ctl]\n1=bg\n2=ok\n3=cancel\n4=check\n5=radios\n6=name\n7=volume\n8=caption\n"
            "9=pinned\n"
            "[bg]\ntype=background\nheaderheight=0\ntileimage=" +
            _tiles +
            "\n"
            "[ok]\ntype=button\nid=1\nexitcode=1\nenter=1\npos=30,170\nimg=" +
            StripFile("resizable-ok.bmp", 60, 20, {kOk, kPressed, kOver, kBox}) +
            "\n"
            "[cancel]\ntype=button\nid=2\nexitcode=2\nesc=1\npos=110,170\nimg=" +
            StripFile("resizable-cancel.bmp", 60, 20, {kCancel, kPressed, kOver, kBox}) +
            "\n"
            "[check]\ntype=checkbox\nid=10\nstr=Sound\ncol=255,255,255\npos=30,80\n" +
            font + "img=" + StripFile("resizable-check.bmp", 16, 16, {kOff, kOn, kOff, kOn}) +
            "\n"
            "[radios]\ntype=radioset\nid=20\nsubid=1\ntext1=Easy\ntext2=Hard\ncol=255,255,255\n"
            "pos=30,110\n" +
            font + "img=" + StripFile("resizable-radio.bmp", 16, 16, {kOff, kOn, kOff, kOn}) +
            "\n"
            "[name]\ntype=input\nid=30\nlimit=5\npos=150,80\ndim=100,22\ncol=60,0,90\n" +
            font + "[volume]\ntype=slider\nid=31\npos=150,120\norientation=1\nleftimage=" +
            Sheet("resizable-left.bmp", 100, 12, 1, 1, {kTrackLeft}) +
            "\nrightimage=" + Sheet("resizable-right.bmp", 100, 12, 1, 1, {kTrackRight}) +
            "\nknobimage=" + Sheet("resizable-knob.bmp", 8, 12, 1, 1, {kKnob}) +
            "\n"
            "[caption]\ntype=label\nid=32\nstr=Caption\ncol=255,255,255\npos=150,30\n" +
            font + "[pinned]\ntype=button\nid=33\nexitcode=0\npin=2\npos=0,140\nimg=" +
            StripFile("resizable-pin.bmp", 20, 20, {kOk, kPressed, kOver, kBox}) + "\n";
        _dialog = NewResizable(Config("every.cfg", file), "dialog");
    }

    DialogItem* Item(int id) { return _dialog->GetItemByID(id); }
    void ClickItem(int id, int dx, int dy) {
        // Item positions are relative to the dialog, so the dialog's screen position is added.
        Click(_dialog->GetX() + Item(id)->GetX() + dx, _dialog->GetY() + Item(id)->GetY() + dy);
    }
    std::vector<DialogRecorder::Report> Reports(const std::string& what) {
        std::vector<DialogRecorder::Report> found;
        for (const auto& r : _recorder.reports) {
            if (r.what == what) {
                found.push_back(r);
            }
        }
        return found;
    }

    CastMemberDialogResizable* _dialog = nullptr;
};

TEST_F(ConfiguredDialogTest, ItemsAreLaidOutAndPaintedWhereTheFileSays) {
    ASSERT_TRUE(_dialog->Show(0, 0, -1, -1, false, 200));
    Frame();
    EXPECT_EQ(_dialog->GetX(), 100);
    EXPECT_EQ(_dialog->GetY(), 50);
    EXPECT_EQ(_dialog->GetControls().size(), 9u);
    const int w = _dialog->GetW();
    EXPECT_EQ((w - 1) % 10, 0);
    EXPECT_EQ((_dialog->GetH() - 1) % 10, 0);
    // The input ends at 150 + 100 and the slider at 150 + 100, so the dialog is at least 250 wide
    // plus a margin.
    EXPECT_GE(w, 250 + 20) << "the dialog covers the input and the slider plus the margin";
    EXPECT_GE(_dialog->GetH(), 190 + 20);

    struct Spot {
        const char* what;
        int x, y;
        std::string color;
    };
    const Spot spots[] = {
        {"OK button, first look", 30 + 30, 170 + 10, Rgb(kOk)},
        {"cancel button", 110 + 30, 170 + 10, Rgb(kCancel)},
        {"check box, off", 30 + 8, 80 + 8, Rgb(kOff)},
        {"first radio, selected", 30 + 8, 110 + 8, Rgb(kOn)},
        {"input box", 150 + 90, 80 + 11, Rgb(kBox)},
        {"slider left of the knob", 150 + 5, 120 + 6, Rgb(kTrackLeft)},
        {"slider right of the knob", 150 + 95, 120 + 6, Rgb(kTrackRight)},
        {"knob in the middle", 150 + 50, 120 + 6, Rgb(kKnob)},
        {"pinned to the right margin", w - 20 - 10, 140 + 10, Rgb(kOk)},
        {"frame corner", 3, 3, Rgb(kTopLeft)},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(At(_dialog, spot.x, spot.y), spot.color) << spot.what;
    }
    // Pinned to the right: the dialog width less the margin of 20 and the button's own 20.
    EXPECT_EQ(Item(33)->GetX(), w - 20 - 20);
    // The second radio sits one font line below the first.
    DialogItem* hard = nullptr;
    for (DialogItem* item : _dialog->GetItems()) {
        if (item->GetKind() == DialogItem::kRadio && item->GetValue() == 2) {
            hard = item;
        }
    }
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->GetText(), "Hard");
    // Each radio after the first is one font height lower.
    EXPECT_EQ(hard->GetY(), 110 + Font(kFontFile, 14).GetH());
    EXPECT_EQ(Item(32)->GetText(), "Caption");
    EXPECT_EQ(Item(30)->GetText(), "") << "an input without str starts empty";
    // Texts are lit in white where the file puts them.
    int lit = 0;
    // Counts bright pixels in a 50x20 area from where the label is placed.
    for (int y = 30; y < 50; ++y) {
        for (int x = 150; x < 200; ++x) {
            const Color c = _manager->GetPixel(_dialog->GetX() + x, _dialog->GetY() + y);
            lit += c.GetR() > 128 && c.GetG() > 128 && c.GetB() > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20) << "the caption label";
}

TEST_F(ConfiguredDialogTest, EveryKindOfItemAnswersAClickAndOkCommits) {
    ASSERT_TRUE(_dialog->Show(0, 0, -1, -1, false, 200));
    Run(400);  // past the guard against presses right after the attach
    ClickItem(10, 8, 8);
    EXPECT_EQ(Item(10)->GetState(), 1);
    EXPECT_EQ(At(_dialog, 30 + 8, 80 + 8), Rgb(kOn));
    DialogItem* easy = Item(20);
    // The second radio is the item after the first in the dialog's item list.
    DialogItem* hard =
        _dialog->GetItems()[std::distance(_dialog->GetItems().begin(),
                                          std::find(_dialog->GetItems().begin(),
                                                    _dialog->GetItems().end(), easy)) +
                            1];
    Click(_dialog->GetX() + hard->GetX() + 8, _dialog->GetY() + hard->GetY() + 8);
    EXPECT_EQ(hard->GetState(), 1);
    EXPECT_EQ(easy->GetState(), 0);
    // Radio buttons of controls report at once; the check box waits for the commit.
    bool radioSet = false;
    for (const auto& r : Reports("itemSet")) {
        EXPECT_NE(r.itemId, 10);
        radioSet = radioSet || (r.itemId == 20 && r.value == 2 && r.state);
    }
    EXPECT_TRUE(radioSet);
    ClickItem(30, 10, 10);
    Type("abcdefg");
    Frame();
    // Seven letters are typed, but only the file's limit of five is kept.
    EXPECT_EQ(Item(30)->GetText(), "abcde") << "the limit of the file holds";
    // The slider starts at 50, the middle; a click near its left end lowers the value.
    EXPECT_EQ(Item(31)->GetSliderValue(), 50);
    ClickItem(31, 2, 6);
    EXPECT_LT(Item(31)->GetSliderValue(), 50);
    ClickItem(33, 10, 10);
    EXPECT_TRUE(_dialog->IsShown()) << "a button without exit code only reports";
    ASSERT_EQ(Reports("clicked").size(), 1u);
    EXPECT_EQ(Reports("clicked")[0].itemId, 33);
    _recorder.reports.clear();

    // OK closes the dialog, takes it out of the cast, and commits the check box's change in its
    // report.
    ClickItem(1, 30, 10);
    Frame();
    EXPECT_FALSE(_dialog->IsShown());
    EXPECT_FALSE(_cast->Contains(_dialog));
    bool checkSet = false;
    for (const auto& r : Reports("itemSet")) {
        checkSet = checkSet || (r.itemId == 10 && r.state);
        EXPECT_NE(r.itemId, 20) << "reported already";
    }
    EXPECT_TRUE(checkSet);
    ASSERT_EQ(Reports("clicked").size(), 1u);
    EXPECT_EQ(Reports("clicked")[0].itemId, 1);
    EXPECT_EQ(Reports("detached").size(), 1u);
}

TEST_F(ConfiguredDialogTest, EscapeRevertsThroughTheCancelButtonAndReturnConfirms) {
    struct Case {
        SDLKey key;
        int state;  // the check box after closing
        int itemId;
    };
    const Case cases[] = {{SDLK_RETURN, 1, 1}, {SDLK_ESCAPE, 0, 2}};
    // Return commits the checked box; Escape reverts it to 0 and reports as the cancel button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Closing forgets the listener; the owner hands it over again for each showing.
        _dialog->SetListener(&_recorder);
        ASSERT_TRUE(_dialog->Show(0, 0, -1, -1, false, 200));
        Run(400);
        ClickItem(10, 8, 8);
        ASSERT_EQ(Item(10)->GetState(), 1);
        _recorder.reports.clear();
        EXPECT_EQ(_dialog->GetEnterKeyItem(), Item(1));
        EXPECT_EQ(_dialog->GetEscKeyItem(), Item(2));
        Key(c.key);
        Frame();
        EXPECT_FALSE(_dialog->IsShown());
        EXPECT_EQ(Item(10)->GetState(), c.state);
        ASSERT_EQ(Reports("clicked").size(), 1u);
        EXPECT_EQ(Reports("clicked")[0].itemId, c.itemId);
        if (c.state == 1) {
            // The saved state is cleared too, so that the next case starts unchecked and Escape
            // has 0 to revert to.
            Item(10)->SetState(0);
            Item(10)->SetSavedState(0);
        }
    }
}

TEST_F(ResizableDialogTest, BrokenFilesAreReportedAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> logged;
    };
    const std::string font = std::string("font=") + kFontFile + "\n";
    const Case cases[] = {
        {"no background control",
         "[dialog]\ncontrols=ctl\n" + font + "[ctl]\n1=label\n[label]\ntype=label\nstr=Hi\n",
         {"framework/src/CastMemberDialog", "hasBackground",
          "framework/src/CastMemberDialogResizable", "bg"}},
        {"an unknown control type",
         "[dialog]\ncontrols=ctl\n[ctl]\n1=odd\n[odd]\ntype=wibble\n",
         {"framework/src/CastMemberDialog", "control", "hasBackground"}},
        {"a control without a type",
         "[dialog]\ncontrols=ctl\n[ctl]\n1=odd\n[odd]\npos=1,1\n",
         {"framework/src/Control", "type != \"0\""}},
        {"no controls section",
         "[dialog]\ncontrols=0\n",
         {"framework/src/CastMemberDialogResizable", "_controlsSection != CL(\"0\")"}},
        {"an empty controls list",
         "[dialog]\ncontrols=none\n",
         {"framework/src/CastMemberDialog", "keys.size()"}},
        {"a button without its picture",
         "[dialog]\ncontrols=ctl\n[ctl]\n1=b\n[b]\ntype=button\nimg=missing.bmp\n",
         {"framework/src/Control", "_image"}},
        {"a text box without a font",
         "[dialog]\ncontrols=ctl\n[ctl]\n1=t\n[t]\ntype=textbox\nstr=Words\n",
         {"framework/src/Control", "_font"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only log text written while this case's dialog is built is searched.
        const size_t start = TestFolders::LogText().size();
        CastMemberDialogResizable* dialog =
            NewResizable(Config("broken" + std::to_string(n++) + ".cfg", c.contents), "dialog");
        const std::string log = TestFolders::LogText().substr(start);
        for (const std::string& part : c.logged) {
            EXPECT_TRUE(TestFolders::Contains(log, part)) << part << "\n" << log;
        }
        // A dialog without its frame is refused rather than shown as an empty modal box.
        EXPECT_FALSE(dialog->Show(0, 0, -1, -1, false, 200));
        // Runs the loop so that the refused dialog is never left as the cast's dialog.
        Run(100);
        EXPECT_EQ(_cast->GetDialog(), nullptr);
    }
}

}  // namespace
