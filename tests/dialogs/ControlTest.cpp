/*
 * Checks that configuration sections create the right control kinds, that a control's Load reports
 * whether it is usable, and that controls inside a loaded dialog take their keys, lay out, draw,
 * fade and animate as configured. Dialog writes a config file listing a tiled background plus
 * sections c1..cn, builds a CastMemberDialogResizable on the fixture's cast with the recorder as
 * listener, and hands it to _dialogs so the cast deletes it at tear-down. Tests then show the
 * dialog, advance the test clock with Frame or Run and compare screen pixels or item state. Load
 * instead builds one control outside any dialog.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CastMemberDialogResizable.h"
#include "ConfigDialogFixture.h"
#include "Control.h"
#include "ControlAnimation.h"
#include "ControlBackground.h"
#include "ControlRadioSet.h"
#include "DialogItem.h"
#include "Font.h"

namespace {

// Strips list their frames in the order kOk, kPressed, kOver, kGrey, so a button's first look is
// kOk and its pressed look kPressed.
const Color kTile(40, 40, 40), kOk(220, 30, 30), kPressed(0, 0, 120), kOver(0, 120, 0);
const Color kGrey(90, 90, 90);

class ControlTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        // Appended both to the dialog section and to text controls that need a font of their own.
        _fontKeys = std::string("font=") + kFontFile + "\nfontsize=14\n";
        // A 3x3 sheet of 10x10 cells, all kTile. The header height of 0 keeps control positions
        // relative to the dialog's top-left corner.
        _background = "[bg]\ntype=background\nheaderheight=0\ntileimage=" +
                      Sheet("control-tiles.bmp", 10, 10, 3, 3, {kTile}) + "\n";
    }

    // A dialog of a background and the given controls (sections c1, c2, ... in the text).
    CastMemberDialogResizable* Dialog(const std::string& name, int controls,
                                      const std::string& sections) {
        // Entry 0 is always the background. For controls=2 the list reads "0=bg", "1=c1", "2=c2",
        // so GetControls()[i] is section ci.
        std::string list = "[ctl]\n0=bg\n";
        for (int i = 1; i <= controls; ++i) {
            list += std::to_string(i) + "=c" + std::to_string(i) + "\n";
        }
        ConfigFile* config = Config(name, "[dialog]\ncontrols=ctl\npos=50,40\n" + _fontKeys + list +
                                              _background + sections);
        auto* dialog = new CastMemberDialogResizable(config, _cast, 3, nullptr, &_recorder);
        // Owned before Init runs, so the dialog is deleted through the cast even if a later
        // assertion stops the test.
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->Init(config, "dialog");
        return dialog;
    }

    // A control loaded on its own from one section.
    std::unique_ptr<Control> Load(const std::string& name, const std::string& section,
                                  bool* usable) {
        ConfigFile* config = Config(name, section);
        // The section's type picks the class; an unknown type yields null, and Load is then
        // skipped, leaving *usable unchanged.
        std::unique_ptr<Control> control(Control::CreateControlFromConfig(config, "c"));
        if (control) {
            *usable = control->Load(config, "c");
        }
        return control;
    }

    std::string _fontKeys;
    std::string _background;
};

TEST_F(ControlTest, TypeNamesMakeTheirKindsAndLoadTellsWhetherTheControlIsUsable) {
    // Each look is 20x10, so the file is 80x10.
    const std::string strip = StripFile("control-strip.bmp", 20, 10, {kOk, kPressed, kOver, kGrey});
    struct Case {
        const char* what;
        std::string section;
        int type;
        bool usable;
    };
    const Case cases[] = {
        {"label without str", "type=label\n", Control::kLabel, false},
        {"label", "type=label\nstr=Hi\n", Control::kLabel, true},
        {"button", "type=button\nimg=" + strip + "\n", Control::kButton, true},
        {"check box", "type=checkbox\nstr=On\nimg=" + strip + "\n", Control::kCheckBox, true},
        {"radio", "type=radio\nstr=One\nimg=" + strip + "\n", Control::kRadio, true},
        {"radio set", "type=radioset\ntext1=A\ntext2=B\n", Control::kRadioSet, true},
        {"input", "type=input\nstr=name\n", Control::kInput, true},
        {"text box", "type=textbox\nstr=Words\n", Control::kTextBox, true},
        {"animation", "type=animation\nimg=" + strip + "\n", Control::kAnimation, true},
        {"animation without picture", "type=animation\n", Control::kAnimation, false},
        {"background of tiles only", "type=background\ntileimage=" + strip + "\n",
         Control::kBackground, true},
        {"slider", "type=slider\nleftimage=" + strip + "\nknobimage=" + strip + "\n",
         Control::kSlider, true},
        {"slider without its track", "type=slider\nknobimage=" + strip + "\n", Control::kSlider,
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so a Load that is never reached fails the
        // check.
        bool usable = !c.usable;
        std::unique_ptr<Control> control =
            Load("kind" + std::to_string(n++) + ".cfg", "[c]\n" + c.section, &usable);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetType(), c.type);
        EXPECT_EQ(usable, c.usable);
    }
    bool usable = false;
    // "picture" names no control kind, so no control is created.
    EXPECT_EQ(Load("unknown.cfg", "[c]\ntype=picture\n", &usable), nullptr);
}

TEST_F(ControlTest, ALabelWithoutTextShowsTheMarkerWord) {
    CastMemberDialogResizable* dialog =
        Dialog("label.cfg", 1, "[c1]\ntype=label\nid=4\npos=30,30\n" + _fontKeys);
    ASSERT_NE(dialog->GetItemByID(4), nullptr);
    EXPECT_EQ(dialog->GetItemByID(4)->GetText(), "empty");
    // The label is sized to the marker word in the 14-point font.
    EXPECT_EQ(dialog->GetControls()[1]->GetW(), Font(kFontFile, 14).TextDim("empty").w);
}

// Laying out a control far off the screen added its position to its size beyond int.
TEST_F(ControlTest, APositionBeyondTheScreenIsBroughtToItsEdge) {
    CastMemberDialogResizable* dialog = Dialog(
        "far.cfg", 1, "[c1]\ntype=label\nid=4\nstr=Far\npos=2147483647,-2147483648\n" + _fontKeys);
    DialogItem* label = dialog->GetItemByID(4);
    ASSERT_NE(label, nullptr);
    // Clamped to ±32767, the symmetric range of a signed 16-bit screen coordinate, with the
    // warning checked below.
    EXPECT_EQ(label->GetX(), 32767);
    EXPECT_EQ(label->GetY(), -32767);
    // Too wide for a canvas, the dialog may be refused; laying it out must not overflow.
    dialog->Show(0, 0, -1, -1, false, 200);
    Frame();
    EXPECT_TRUE(
        TestFolders::Contains(NewLog(),
                              "c1/pos=2147483647,-2147483648 is beyond the coordinates of a "
                              "screen - using 32767,-32767"));
}

TEST_F(ControlTest, CommonKeysReachTheItem) {
    const std::string strip = StripFile("control-strip.bmp", 20, 10, {kOk, kPressed, kOver, kGrey});
    CastMemberDialogResizable* dialog = Dialog(
        "common.cfg", 2,
        "[c1]\ntype=button\nid=5\nexitcode=0\nenabled=0\nvisible=0\npos=30,30\nimg=" + strip +
            "\n[c2]\ntype=button\nid=6\nnomargins=1\npin=1\npos=70,30\nimg=" + strip + "\n");
    DialogItem* hidden = dialog->GetItemByID(5);
    DialogItem* pinned = dialog->GetItemByID(6);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(pinned, nullptr);
    // exitcode=0, enabled=0 and visible=0 leave the button inactive and hidden.
    EXPECT_TRUE(hidden->GetInactive());
    EXPECT_FALSE(hidden->GetVisible());
    EXPECT_EQ(hidden->GetFrameWidth(), 20) << "the strip holds four looks";
    // pin=1 with nomargins=1 places it at x 0 despite pos=70,30.
    EXPECT_EQ(pinned->GetX(), 0) << "pinned left without margins";
    EXPECT_FALSE(pinned->GetInactive());
    // The control takes the size of one look, not of the whole strip.
    EXPECT_EQ(dialog->GetControls()[2]->GetW(), 20);
    EXPECT_EQ(dialog->GetControls()[2]->GetH(), 10);
}

TEST_F(ControlTest, AButtonShowsTheLooksOfItsStripSideBySide) {
    CastMemberDialogResizable* dialog =
        Dialog("looks.cfg", 1,
               "[c1]\ntype=button\nid=5\npos=30,30\nimg=" +
                   StripFile("control-looks.bmp", 40, 20, {kOk, kPressed, kOver, kGrey}) + "\n");
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    Run(400);
    // (50,40) in the dialog is the centre of the 40x20 button placed at 30,30.
    EXPECT_EQ(At(dialog, 30 + 20, 30 + 10), Rgb(kOk));
    _manager->MouseDown(dialog->GetX() + 50, dialog->GetY() + 40, 1);
    Frame();
    EXPECT_EQ(At(dialog, 30 + 20, 30 + 10), Rgb(kPressed));
    // Released far from the button: it returns to its normal look and the dialog is not closed.
    _manager->MouseUp(5, 5, 1);
    Frame();
    EXPECT_EQ(At(dialog, 30 + 20, 30 + 10), Rgb(kOk));
    EXPECT_TRUE(dialog->IsShown()) << "released outside the button";
}

TEST_F(ControlTest, ARadioSetStacksOneRadioPerTextAndSelectsTheFirst) {
    const std::string strip = StripFile("control-radio.bmp", 16, 16, {kOk, kPressed, kOver, kGrey});
    CastMemberDialogResizable* dialog =
        Dialog("radios.cfg", 1,
               "[c1]\ntype=radioset\nid=9\nsubid=4\ntext1=Red\ntext2=Green\ntext3=Blue\n"
               "pos=30,30\nimg=" +
                   strip + "\n" + _fontKeys);
    auto* set = dynamic_cast<ControlRadioSet*>(dialog->GetControls()[1]);
    ASSERT_NE(set, nullptr);
    const auto& radios = set->GetRadios();
    ASSERT_EQ(radios.size(), 3u);
    Font font(kFontFile, 14);
    const char* texts[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(radios[i]->GetText(), texts[i]);
        EXPECT_EQ(radios[i]->GetID(), 9);
        // Every radio shares the set's id; values count up from subid: 4, 5, 6.
        EXPECT_EQ(radios[i]->GetValue(), 4 + i);
        EXPECT_EQ(radios[i]->GetState(), i == 0 ? 1 : 0);
        // Before any Move, radios are stacked one font height apart.
        EXPECT_EQ(radios[i]->GetY(), 30 + i * font.GetH());
    }
    // The set's item is the last radio it created.
    EXPECT_EQ(set->GetItem(), radios[2]);
    // Widest text plus 8 pixels of gap plus the 16-pixel radio look.
    EXPECT_EQ(set->GetW(), font.TextDim("Green").w + 8 + 16);
    // Three rows, each the taller of text and look, with two 10-pixel gaps between them.
    EXPECT_EQ(set->GetH(), 3 * std::max(font.TextDim("Red").h, 16) + 2 * 10);
    set->Move(100, 20);
    int y = 20;
    for (DialogItem* radio : radios) {
        EXPECT_EQ(radio->GetX(), 100);
        EXPECT_EQ(radio->GetY(), y);
        // After Move the stack is rebuilt from each radio's frame height plus a 10-pixel gap.
        y += radio->GetFrameHeight() + 10;
    }
}

TEST_F(ControlTest, BackgroundFadeTimesReachTheDialog) {
    struct Case {
        const char* keys;
        int fadeIn;
        int fadeOut;
    };
    // fadetime sets both times and fadeouttime overrides the out time; a time that is not given
    // stays -1.
    const Case cases[] = {
        {"fadetime=300", 300, 300},
        {"fadetime=300\nfadeouttime=0", 300, 0},
        {"fadeintime=100", 100, -1},
        {"", -1, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        _background = "[bg]\ntype=background\nheaderheight=0\n" + std::string(c.keys) +
                      "\ntileimage=" + Sheet("control-tiles.bmp", 10, 10, 3, 3, {kTile}) + "\n";
        CastMemberDialogResizable* dialog = Dialog("fade" + std::to_string(n++) + ".cfg", 0, "");
        auto* background = dynamic_cast<ControlBackground*>(dialog->GetBackgroundControl());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->GetFadeInTime(), c.fadeIn);
        EXPECT_EQ(background->GetFadeOutTime(), c.fadeOut);

        ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        // Halfway through a fade-in, e.g. 150 ms of a 300 ms fade, alpha must be between 0 and
        // 255. Without one, alpha is already 255 after one 20 ms frame.
        Run(c.fadeIn > 0 ? c.fadeIn / 2 : 20);
        if (c.fadeIn > 0) {
            EXPECT_GT(dialog->GetAlpha(), 0);
            EXPECT_LT(dialog->GetAlpha(), 255);
        } else {
            EXPECT_EQ(dialog->GetAlpha(), 255);
        }
        // 40 ms of slack covers the frame that ends the fade.
        Run(c.fadeIn + 40);
        EXPECT_EQ(dialog->GetAlpha(), 255);
        dialog->DetachDialog();
        // A fade-out time of 0 or -1 closes the dialog as soon as it is detached.
        EXPECT_EQ(dialog->IsShown(), c.fadeOut > 0) << "no fade-out closes at once";
        Run(c.fadeOut + 40);
        EXPECT_FALSE(dialog->IsShown());
    }
}

TEST_F(ControlTest, AnAnimationStepsThroughItsFramesForItsLoopsAndStops) {
    const std::string strip = StripFile("control-anim.bmp", 10, 10, {kOk, kPressed, kOver, kGrey});
    CastMemberDialogResizable* dialog = Dialog(
        "anim.cfg", 1,
        "[c1]\ntype=animation\nframes=4\nloops=2\nspeed=100\npos=30,30\nimg=" + strip + "\n");
    auto* animation = dynamic_cast<ControlAnimation*>(dialog->GetControls()[1]);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetW(), 10);
    EXPECT_EQ(animation->GetH(), 10);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    std::vector<int> frames;
    // Two 50 ms frames make 100 ms per step, the configured speed, so each step advances one
    // frame.
    for (int step = 0; step < 10; ++step) {
        Frame(50);
        Frame(50);
        frames.push_back(animation->GetItem()->GetFrame());
    }
    // Two loops of four frames wrap to 0 twice; after the eighth step the animation stops and
    // stays on frame 0.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 0, 0}));
    EXPECT_FALSE(animation->IsRunning());
    const Color looks[] = {kOk, kPressed, kOver, kGrey};
    animation->Reset(0);
    EXPECT_TRUE(animation->IsRunning());
    // (35,35) falls inside the 10x10 animation at 30,30 and shows the first look after the reset.
    EXPECT_EQ(At(dialog, 35, 35), Rgb(looks[0]));
}

TEST_F(ControlTest, ASliderStartsHalfWay) {
    const std::string track = Sheet("control-track.bmp", 100, 10, 1, 1, {kGrey});
    CastMemberDialogResizable* dialog =
        Dialog("slider.cfg", 1,
               "[c1]\ntype=slider\nid=8\nknoboffset=3\nknobleftrightoffset=4\npos=30,30\n"
               "leftimage=" +
                   track + "\nrightimage=" + track +
                   "\nknobimage=" + Sheet("control-knob.bmp", 6, 6, 1, 1, {kOk}) + "\n");
    DialogItem* slider = dialog->GetItemByID(8);
    ASSERT_NE(slider, nullptr);
    // With no value given, the slider starts at 50.
    EXPECT_EQ(slider->GetSliderValue(), 50);
    // The control is sized by its 100x10 track image.
    EXPECT_EQ(dialog->GetControls()[1]->GetW(), 100);
    EXPECT_EQ(dialog->GetControls()[1]->GetH(), 10);
}

TEST_F(ControlTest, AnInputDrawsItsTextAndItsBoxInTheColourOfCol) {
    const Color box(60, 0, 90);
    CastMemberDialogResizable* dialog = Dialog(
        "input.cfg", 1,
        "[c1]\ntype=input\nstr=Wm\nshadowdepth=0\ncol=60,0,90\ndim=80,24\npos=30,30\n" + _fontKeys);
    DialogItem* input = dialog->GetItemByID(6);
    ASSERT_NE(input, nullptr) << "inputs default to id 6";
    EXPECT_EQ(input->GetText(), "Wm");
    // 12 is the length limit the input gets when none is configured.
    EXPECT_EQ(input->GetMaxChars(), 12);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    Frame();
    // Antialiased text blended onto its own colour: SDL implementations round the blend
    // differently, by a step or two.
    auto nearBox = [&](const Color& c) {
        return std::abs(c.GetR() - box.GetR()) <= 2 && std::abs(c.GetG() - box.GetG()) <= 2 &&
               std::abs(c.GetB() - box.GetB()) <= 2;
    };
    int other = 0;
    // Scans x 31..69 and y 31..52 inside the 80x24 box, past its 1-pixel edge, where the text "Wm"
    // is drawn.
    for (int y = 31; y < 30 + 23; ++y) {
        for (int x = 31; x < 30 + 40; ++x) {
            other += nearBox(_manager->GetPixel(dialog->GetX() + x, dialog->GetY() + y)) ? 0 : 1;
        }
    }
    // Text drawn in the box colour must leave every pixel there within 2 per channel of that
    // colour.
    EXPECT_EQ(other, 0) << "the text is drawn in the box colour";
}

}  // namespace
