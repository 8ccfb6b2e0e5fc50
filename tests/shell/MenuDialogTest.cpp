/*
 * Checks how MenuDialog lays out its buttons and label for a vertical and a horizontal
 * orientation. The fixture writes a dialog file, with layout keys that each test supplies, through
 * ConfigDialogTest's Sheet, StripFile and Config helpers. It hands the new dialog to the fixture's
 * _dialogs list with a Deleter over _cast and then calls Init. Each test reads positions back
 * through GetItemByID and compares them with sums made from the file's margin of 20, button
 * spacing of 8 and button sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "../dialogs/ConfigDialogFixture.h"
#include "Control.h"
#include "DialogItem.h"
#include "MenuDialog.h"

namespace {

// The four-frame button strips use kPressed only in their second frame, so the two button images
// differ only there.
const Color kTile(90, 90, 90), kButton(200, 40, 40), kPressed(40, 200, 40);

// A menu dialog with a frame, a 60 x 20 and a 40 x 20 button, a label and a background picture
// that must stay where the file puts it.
class MenuDialogTest : public ConfigDialogTest {
protected:
    // layoutKeys is spliced into the [dialog] section after buttonspacebetween=8, so orientation
    // and xoffset come from the caller. All three items sit at pos=5,5, so any other position the
    // tests see comes from the layout.
    MenuDialog* NewMenuDialog(const std::string& layoutKeys) {
        const std::string tiles = Sheet("menu-tiles.bmp", 10, 10, 3, 3, {kTile});
        const std::string file =
            "[dialog]\ncontrols=ctl\nfont=" + std::string(kFontFile) +
            "\nfontsize=14\nshadowdepth=0\nminsize=300,200\nmargin=20\nbuttonspacebetween=8\n" +
            layoutKeys + "\n[ctl]\n1=bg\n2=wide\n3=narrow\n4=caption\n" +
            "[bg]\ntype=background\nheaderheight=0\ntileimage=" + tiles + "\n" +
            "[wide]\ntype=button\nid=1\nexitcode=1\npos=5,5\nimg=" +
            StripFile("menu-wide.bmp", 60, 20, {kButton, kPressed, kButton, kButton}) + "\n" +
            "[narrow]\ntype=button\nid=2\nexitcode=2\npos=5,5\nimg=" +
            StripFile("menu-narrow.bmp", 40, 20, {kButton, kPressed, kButton, kButton}) + "\n" +
            "[caption]\ntype=label\nid=3\nstr=Hi\ncol=255,255,255\npos=5,5\nfont=" + kFontFile +
            "\nfontsize=14\n";
        ConfigFile* config = Config("menudialog.cfg", file);
        auto* dialog = new MenuDialog(config, _cast, 70, &_recorder);
        // Putting the dialog in _dialogs before Init gives the fixture's deleter ownership of it,
        // whatever Init does next.
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->Init(config, "dialog");
        return dialog;
    }
};

}  // namespace

TEST_F(MenuDialogTest, AVerticalLayoutStacksTheControlsCentredFromTheButtonsTop) {
    MenuDialog* dialog = NewMenuDialog("orientation=1\nxoffset=4");
    const int width = dialog->GetW();
    DialogItem* wide = dialog->GetItemByID(1);
    DialogItem* narrow = dialog->GetItemByID(2);
    DialogItem* caption = dialog->GetItemByID(3);
    ASSERT_TRUE(wide && narrow && caption);
    // The button is centred on the middle plus xoffset. With a 300-wide dialog, the 60-wide button
    // gets x = 150 + 4 - 30 = 124 and the 40-wide one gets 134.
    EXPECT_EQ(wide->GetX(), width / 2 + 4 - 30);
    EXPECT_EQ(narrow->GetX(), width / 2 + 4 - 20);
    // The narrow button stacks under the wide one, which is 20 high, with 8 of spacing between
    // them.
    EXPECT_EQ(narrow->GetY(), wide->GetY() + 20 + 8);
    EXPECT_GT(caption->GetY(), narrow->GetY());
    // The caption's height is read from its matching Control, the object that GetControls returns
    // with the size.
    int captionH = 0;
    for (Control* control : dialog->GetControls()) {
        captionH = control->GetID() == 3 ? control->GetH() : captionH;
    }
    // The controls' bottom includes one more spacing of 8 below the last stacked item, the
    // caption.
    EXPECT_EQ(dialog->GetControlsBottom(), caption->GetY() + captionH + 8);
}

TEST_F(MenuDialogTest, AHorizontalLayoutRunsRightToLeftAlongTheBottom) {
    MenuDialog* dialog = NewMenuDialog("orientation=2");
    const int width = dialog->GetW();
    const int height = dialog->GetH();
    DialogItem* wide = dialog->GetItemByID(1);
    DialogItem* narrow = dialog->GetItemByID(2);
    ASSERT_TRUE(wide && narrow);
    // The right edge of the row is the width, plus half of the tile padding's x, minus the margin
    // of 20. The buttons are then set leftwards from that edge in file order, each taking its
    // width plus the spacing of 8.
    const int right = width + dialog->GetTilePad().x / 2 - 20;
    EXPECT_EQ(wide->GetX(), right - (60 + 8));
    EXPECT_EQ(narrow->GetX(), right - (60 + 8) - (40 + 8));
    // Both buttons share one row: the height, minus the margin of 20, minus the button height of
    // 20.
    EXPECT_EQ(wide->GetY(), height - 20 - 20);
    EXPECT_EQ(narrow->GetY(), height - 20 - 20);
}
