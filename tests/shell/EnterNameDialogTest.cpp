/*
 * Checks the name-entry dialog against a config file that SetUp writes. The dialog is built with
 * two names already in use, and the fixture's dialog list owns it. The first test types each case
 * into the input, asks whether the dialog may close, reads the info line, and after a refusal
 * jumps the dialog to the state where the hint comes back. The hint "Up to 12 letters" is put
 * together from enter1, the input's limit=12 and enter2. The second test checks that the name is
 * trimmed and that reset restores the initial name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../dialogs/ConfigDialogFixture.h"
#include "ConfigFileEnterNameDialog.h"
#include "DialogItem.h"
#include "EnterNameDialog.h"

namespace {

class EnterNameDialogTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        const std::string font = std::string("font=") + kFontFile + "\nfontsize=12\n";
        const std::string path = _work + "dentername.cfg";
        ASSERT_TRUE(
            TestFolders::WriteFile(path, "[textinput]\npos=10,40\ndim=200,20\nlimit=12\n" + font +
                                             "[info]\npos=10,80\nwidth=250\n" + font +
                                             "col=1,2,3\n[text]\nenter1=Up to\nenter2=letters\n"
                                             "cannotbeempty=Empty\nalreadyinuse=Taken\n"));
        _file = std::make_unique<ConfigFileEnterNameDialog>(path, nullptr);
        // The taken names "New player" and "Ann" are what make "ann", " ANN " and "new PLAYER"
        // count as taken below, so the comparison ignores case and surrounding blanks. The empty
        // initial name is what ResetName brings back.
        _dialog = new EnterNameDialog(_file.get(), _cast, 2, "", {"New player", "Ann"}, nullptr);
        // From here on the fixture's list owns the dialog and deletes it through the cast, so
        // neither the test nor TearDown deletes it directly.
        _dialogs.emplace_back(_dialog, Deleter{_cast});
    }
    // The dialog goes before its file, and the file's fonts before the font library closes.
    void TearDown() override {
        _dialogs.clear();
        _file.reset();
        ConfigDialogTest::TearDown();
    }

    std::unique_ptr<ConfigFileEnterNameDialog> _file;
    EnterNameDialog* _dialog = nullptr;
};

TEST_F(EnterNameDialogTest, RefusesEmptyTakenAndPathFormingNamesWithTheErrorLine) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* info;
    };
    // Blank-only input counts as empty. "/", "..", "=" and a leading "#" get the separate "cannot
    // be used" line instead of the hint.
    const Case cases[] = {
        {"", false, "Empty"},
        {"   ", false, "Empty"},
        {"ann", false, "Taken"},
        {" ANN ", false, "Taken"},
        {"new PLAYER", false, "Taken"},
        {"../evil", false, "That name cannot be used"},
        {"a/b", false, "That name cannot be used"},
        {"x=y", false, "That name cannot be used"},
        {"#x", false, "That name cannot be used"},
        {"Zoe", true, "Up to 12 letters"},
        {" Bob ", true, "Up to 12 letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        _dialog->GetInput()->SetText(c.typed);
        // Validation and the info line go together: a refusal returns false and puts the matching
        // text from the file's [text] section on the info line, and an accepted name leaves the
        // hint showing.
        EXPECT_EQ(_dialog->ValidateCloseDialog(1), c.accepted);
        EXPECT_EQ(_dialog->GetInfoText()->GetText(), c.info);
        if (!c.accepted) {
            // The error shows for two seconds, then the hint returns.
            _dialog->DoState(EnterNameDialog::kStateInfoRecovers);
            EXPECT_EQ(_dialog->GetInfoText()->GetText(), "Up to 12 letters");
        }
    }
}

// GetTextInputString trims blanks and tabs on both sides, while the input's own GetText keeps what
// was typed.
TEST_F(EnterNameDialogTest, TrimsTheNameAndResetsToTheInitialName) {
    _dialog->GetInput()->SetText("  Zoe \t");
    EXPECT_EQ(_dialog->GetTextInputString(), "Zoe");
    _dialog->ResetName();
    EXPECT_EQ(_dialog->GetInput()->GetText(), "");
    // After a reset the input keeps its id, so later lookups by kInputId still find it.
    EXPECT_EQ(_dialog->GetInput()->GetID(), EnterNameDialog::kInputId);
}

}  // namespace
