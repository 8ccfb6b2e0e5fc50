/*
 * Checks the paging of RulesDialog. Open writes a drules.cfg with a given number of pages, loads
 * it into a ConfigFileRulesDialog held in `_rules` and builds the dialog from it. The dialog is
 * kept in `_dialogs` with a Deleter for the cast, shown, and given 400 ms of frames. The tests
 * then click the next and previous buttons at screen coordinates and read back the page number,
 * the shown title and which buttons are inactive. TearDown releases the dialogs before the config
 * they were built from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../dialogs/ConfigDialogFixture.h"
#include "ConfigFileRulesDialog.h"
#include "DialogItem.h"
#include "RulesDialog.h"

namespace {

class RulesDialogTest : public ConfigDialogTest {
protected:
    // A rules file with the given number of pages, page n titled "Title n".
    RulesDialog* Open(int pages) {
        const std::string font = std::string("font=") + kFontFile + "\nfontsize=14\n";
        std::string file = "[dialog]\ncontrols=ctl\npos=100,50\nminsize=300,260\n" + font +
                           "[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\ntileimage=" +
                           Sheet("rules-tiles.bmp", 10, 10, 3, 3, {Color(40, 40, 40)}) +
                           "\n[background]\npages=" + std::to_string(pages) + "\nrulesimgs=" +
                           StripFile("rules-pictures.bmp", 20, 20,
                                     {Color(200, 0, 0), Color(0, 200, 0), Color(0, 0, 200)}) +
                           "\nrulesimgspos=20,20\n"
                           "[donebutton]\ntype=button\npos=20,220\nimg=" +
                           StripFile("rules-done.bmp", 40, 20, {Color(220, 30, 30)}) +
                           "\n[nextbutton]\ntype=button\npos=100,220\nimg=" +
                           StripFile("rules-next.bmp", 40, 20, {Color(30, 220, 30)}) +
                           "\n[prevbutton]\ntype=button\npos=180,220\nimg=" +
                           StripFile("rules-prev.bmp", 40, 20, {Color(30, 30, 220)}) +
                           "\n[title]\n" + font + "pos=60,20\nwidth=200\n[text]\n" + font +
                           "pos=20,60\ndim=260,120\n";
        // Pages are numbered from 1; each has a title and a rule text that both carry its number.
        for (int page = 1; page <= pages; ++page) {
            file += "[page" + std::to_string(page) + "]\ntitle=Title " + std::to_string(page) +
                    "\nrule=Rule " + std::to_string(page) + "\n";
        }
        EXPECT_TRUE(TestFolders::WriteFile(_work + "drules.cfg", file));
        // Kept in the fixture because the dialog is initialised from this config and is used after
        // Open returns.
        _rules = std::make_unique<ConfigFileRulesDialog>(_work + "drules.cfg", nullptr);
        auto* dialog = new RulesDialog(_rules.get(), _cast, 5, nullptr, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->Init(_rules.get(), "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        // Lets frames pass before any click is made.
        Run(400);
        return dialog;
    }
    void ClickItem(RulesDialog* dialog, int id) {
        DialogItem* item = dialog->GetItemByID(id);
        ASSERT_NE(item, nullptr) << id;
        // Screen position is the dialog position plus the item's offset; 10 px in stays inside the
        // 40x20 button pictures.
        Click(dialog->GetX() + item->GetX() + 10, dialog->GetY() + item->GetY() + 10);
    }
    bool Inactive(RulesDialog* dialog, int id) { return dialog->GetItemByID(id)->GetInactive(); }
    std::string Title(RulesDialog* dialog) {
        for (DialogItem* item : dialog->GetItems()) {
            // rfind with position 0 is a prefix test, so only the title matches and the "Rule n"
            // texts are skipped.
            if (item->GetKind() == DialogItem::kText && item->GetText().rfind("Title", 0) == 0) {
                return item->GetText();
            }
        }
        return "";
    }

    void TearDown() override {
        // The dialogs go first and a frame runs before the config they were initialised from is
        // released.
        _dialogs.clear();
        Frame();
        _rules.reset();
        ConfigDialogTest::TearDown();
    }

    std::unique_ptr<ConfigFileRulesDialog> _rules;
};

TEST_F(RulesDialogTest, NextAndPreviousPageThroughAndStopAtTheEnds) {
    RulesDialog* dialog = Open(3);
    EXPECT_EQ(dialog->GetPage(), 1);
    EXPECT_EQ(Title(dialog), "Title 1");
    EXPECT_TRUE(Inactive(dialog, RulesDialog::kPrevItem));
    EXPECT_FALSE(Inactive(dialog, RulesDialog::kNextItem));
    struct Step {
        int item;
        int page;
        bool prevInactive;
        bool nextInactive;
    };
    // Traced from page 1: next gives 2 with both buttons active, next gives 3 with next inactive,
    // previous gives 2, and previous gives 1 with previous inactive.
    const Step steps[] = {
        {RulesDialog::kNextItem, 2, false, false},
        {RulesDialog::kNextItem, 3, false, true},
        {RulesDialog::kPrevItem, 2, false, false},
        {RulesDialog::kPrevItem, 1, true, false},
    };
    for (const Step& step : steps) {
        ClickItem(dialog, step.item);
        SCOPED_TRACE(step.page);
        EXPECT_EQ(dialog->GetPage(), step.page);
        EXPECT_EQ(Title(dialog), "Title " + std::to_string(step.page));
        EXPECT_EQ(Inactive(dialog, RulesDialog::kPrevItem), step.prevInactive);
        EXPECT_EQ(Inactive(dialog, RulesDialog::kNextItem), step.nextInactive);
    }
    EXPECT_TRUE(dialog->IsShown()) << "paging does not close the dialog";
}

TEST_F(RulesDialogTest, OnePageHasNoNextOrPreviousButton) {
    RulesDialog* dialog = Open(1);
    // With one page the paging buttons are not created at all, not just made inactive.
    EXPECT_EQ(dialog->GetItemByID(RulesDialog::kNextItem), nullptr);
    EXPECT_EQ(dialog->GetItemByID(RulesDialog::kPrevItem), nullptr);
    EXPECT_NE(dialog->GetItemByID(RulesDialog::kDoneItem), nullptr);
    EXPECT_EQ(Title(dialog), "Title 1");
}

}  // namespace
