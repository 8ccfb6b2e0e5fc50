/*
 * Builds the main menu from written files and checks what AppScript makes of them: start buttons,
 * decorations, extra buttons, the welcome line, news lines and the promotion and update dialogs.
 * Start writes the game folder, graphics, an image list, an animation script, the menu file, empty
 * dialog files and the play-as file, then creates a Framework and a MenuScript. MenuScript lifts
 * AppScript's protected menu state into view. Its BuildMenu loads the menu resources, makes a new
 * players config and then creates the menu objects. Updater answers are fed straight to
 * ActOnUpdaterResponse as star-separated strings.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Cast.h"
#include "CastMember.h"
#include "CastMemberButton.h"
#include "CastMemberDialog.h"
#include "CastMemberDialogResizable.h"
#include "CastMemberText.h"
#include "ConfigFile.h"
#include "ConfigFileMenu.h"
#include "ConfigFilePlayers.h"
#include "DialogItem.h"
#include "Framework.h"
#include "ShellFixture.h"
#include "TestFolders.h"

using ShellFiles::Contains;

namespace {

// A 40 x 10 sheet of four cells; the top-left pixel is the colour key.
bool WriteSheet(const std::string& path) {
    // The three colour masks and the zero alpha mask give a 32-bit surface with no alpha channel.
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 10, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 120, 40));
    SDL_Rect key{0, 0, 1, 1};
    SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
    // SDL_SaveBMP returns 0 on success; the surface is freed whether the save worked or not.
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// Each key ends in a newline, so the result can be placed in the middle of any section.
std::string Font(int size) {
    return "font=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nfontsize=" + std::to_string(size) +
           "\n";
}

// Every button shares the same four-cell sheet and priority 5; only the section name and position
// differ.
std::string Button(const std::string& section, const std::string& pos) {
    return "[" + section + "]\nimg=gfx/button.bmp\npos=" + pos + "\npri=5\nalpha=255\n";
}

// The update dialogs: a frame and a yes (1) and no (2) button.
std::string UpdateDialogs() {
    std::string file =
        "[updctl]\n1=bg\n2=yes\n3=no\n"
        "[bg]\ntype=background\nheaderheight=0\ntileimage=gfx/tiles.bmp\n"
        "[yes]\ntype=button\nid=1\nexitcode=1\nimg=gfx/button.bmp\n"
        "[no]\ntype=button\nid=2\nexitcode=2\nimg=gfx/button.bmp\n";
    // Both update dialogs use the same updctl controls, so the yes button is id 1 and the no
    // button is id 2 in each.
    for (const char* section : {"updatedialog", "updaterequireddialog"}) {
        file += std::string("[") + section + "]\ncontrols=updctl\nminsize=200,100\n" + Font(14);
    }
    return file;
}

// The menu file of the tests: three start buttons, the standard buttons, an update button,
// two decorations (one looping, one scripted), two extra buttons listed out of order, and the
// given welcome, news and update sections.
std::string MenuFile(const std::string& extraSections) {
    // numstartbuttons=3 matches the three startbutton sections written next. Slot 3 of
    // _menuSprites therefore stays empty.
    std::string file = "[background]\nimg=gfx/back.bmp\nfadetime=0\nnumstartbuttons=3\n";
    for (int i = 1; i <= 3; ++i) {
        file += Button("startbutton" + std::to_string(i), std::to_string(100 * i) + ",100");
    }
    file += Button("quitbutton", "300,300") + Button("rulesbutton", "100,300") +
            Button("optionsbutton", "200,300") + Button("playerbutton", "400,300");
    // A second rulesbutton section gives pri=7. This is the priority that the first test expects
    // of the extra buttons.
    file += "[rulesbutton]\npri=7\n";
    file +=
        "[animations]\nnum=2\n"
        "anim1img=gfx/button.bmp\nanim1frames=4\nanim1pos=50,50\nanim1pri=3\nanim1loops=0\n"
        "anim1speed=100\nanim1transparency=1\nanim1shadow=3,3\n"
        "anim2img=gfx/button.bmp\nanim2frames=4\nanim2config=cfg/spin.cfg\nanim2pos=70,80\n";
    // The keys are listed as 2 then 1. The test expects ids 40 then 41, so the extras are taken in
    // key order, not file order.
    file +=
        "[extras]\n2=second\n1=first\n"
        "[first]\ntype=button\nid=40\npos=600,500\nimg=gfx/button.bmp\n"
        "[second]\ntype=button\nid=41\npos=650,500\nimg=gfx/button.bmp\n";
    return file + UpdateDialogs() + extraSections;
}

// The welcome line needs this font. Without it, the first test expects no welcome sprite at all.
const std::string kWelcome =
    "[welcome]\n" + Font(14) + "pos=10,400\nwidth=300\njustify=1\npri=6\nshadow=2,2\n";
// With a width of 300 and linelength=120, a long news string wraps into several lines starting at
// 10,450.
const std::string kNews =
    "[news]\n" + Font(12) + "pos=10,450\nwidth=300\njustify=1\npri=6\nshadow=1,1\nlinelength=120\n";
// The font keys here are what let the update dialog open; the last test drops them and expects no
// dialog.
const std::string kUpdate =
    "[update]\nimg=gfx/button.bmp\npos=500,10\npri=5\n" + Font(12) + "textcolor=255,255,255\n";

// The script with what the tests look at.
class MenuScript : public AppScript {
public:
    using AppScript::_menuAnimations;
    using AppScript::_menuControls;
    using AppScript::_menuExtraButtons;
    using AppScript::_menuSprites;
    using AppScript::_newsLines;
    using AppScript::_updaterDialog;
    using AppScript::_updateRequired;
    using AppScript::_updateURL;
    using AppScript::AppScript;

    // _playersConfig is made after any players file the test flushed, so CreateMenuObjects sees
    // that file's current player.
    void BuildMenu() {
        LoadMenuResources(false);
        _playersConfig = std::make_unique<ConfigFilePlayers>();
        CreateMenuObjects();
    }
    ConfigFilePlayers* Players() { return _playersConfig.get(); }
};

class MenuScreenTest : public ::testing::Test {
protected:
    void Start(const std::string& menuSections, const std::string& playAs = "") {
        ASSERT_TRUE(ShellFiles::WriteGameFolder());
        // The result of mkdir is not checked, because the sheet writes that follow are asserted
        // and would fail if gfx were missing.
        mkdir("gfx", 0755);
        ASSERT_TRUE(WriteSheet("gfx/button.bmp") && WriteSheet("gfx/back.bmp"));
        ASSERT_TRUE(WriteSheet("gfx/tiles.bmp"));
        ASSERT_TRUE(
            TestFolders::WriteFile("cfg/images.cfg", "[images]\nbutton=gfx/button.bmp,4,1\n"));
        ASSERT_TRUE(TestFolders::WriteFile("cfg/spin.cfg",
                                           "[Init]\nImage=button\nMove=1,1\n[State0]\nShow=1\n"));
        ASSERT_TRUE(TestFolders::WriteFile("cfg/menu.cfg", MenuFile(menuSections)));
        for (const char* dialog :
             {"cfg/dentername.cfg", "cfg/ddelname.cfg", "cfg/drules.cfg", "cfg/doptions.cfg",
              "cfg/dhighdetail.cfg", "cfg/dtellfriend.cfg"}) {
            // These dialog files hold only an empty [dialog] section, enough for the menu to load
            // them.
            ASSERT_TRUE(TestFolders::WriteFile(dialog, "[dialog]\n"));
        }
        // The play-as file supplies the welcome text "Hello", and playAs may add a placement key.
        ASSERT_TRUE(TestFolders::WriteFile("cfg/dplayas.cfg", "[text]\nwelcome=Hello\n" + playAs));
        _game = std::make_unique<Framework>();
        // Every file the menu reads is written before the framework and the script are made.
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _script =
            std::make_unique<MenuScript>(_game.get(), _game->GetAnimationManager()->GetGameTime());
    }

    // The script is built over _game.get(), so it is destroyed before the framework.
    void TearDown() override {
        _script.reset();
        _game.reset();
    }

    std::vector<CastMember*> Named(const std::string& prefix) {
        std::vector<CastMember*> found;
        for (CastMember* member : _script->GetMenuCast()->GetCastMembers()) {
            // rfind with position 0 only matches at the start, so this is a prefix test on the
            // cast member's name.
            if (member->GetName().rfind(prefix, 0) == 0) {
                found.push_back(member);
            }
        }
        return found;
    }

    std::unique_ptr<Framework> _game;
    std::unique_ptr<MenuScript> _script;
};

}  // namespace

TEST_F(MenuScreenTest, TheMenuFileBuildsStartButtonsDecorationsAndExtrasInTheMenuCast) {
    Start(kUpdate);
    _script->BuildMenu();
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<CastMemberButton*>(_script->_menuSprites[i]);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetID(), i + 1);
        EXPECT_EQ(button->GetName(), "startButton " + std::to_string(i));
    }
    // Slot 3 is empty because only three start buttons are configured.
    EXPECT_EQ(_script->_menuSprites[3], nullptr);
    ASSERT_NE(_script->_menuSprites[AppScript::kUpdateSlot], nullptr);
    // The update button exists from the start but stays hidden until an update is offered.
    EXPECT_FALSE(_script->_menuSprites[AppScript::kUpdateSlot]->IsVisible());

    ASSERT_EQ(_script->_menuAnimations.size(), 2u);
    EXPECT_EQ(_script->_menuAnimations[0]->GetName(), "anAnimation 0");
    EXPECT_EQ(_script->_menuAnimations[0]->GetX(), 50);
    EXPECT_EQ(_script->_menuAnimations[1]->GetName(), "anAnimation 1");
    EXPECT_EQ(_script->_menuAnimations[1]->GetX(), 70);
    EXPECT_EQ(_script->_menuAnimations[1]->GetY(), 80);
    for (CastMember* animation : _script->_menuAnimations) {
        EXPECT_TRUE(_script->GetMenuCast()->Contains(animation));
    }

    // Extras in key order, as buttons at the rules button's priority reporting their ids.
    ASSERT_EQ(_script->_menuControls.size(), 2u);
    ASSERT_EQ(_script->_menuExtraButtons.size(), 2u);
    const int ids[] = {40, 41};
    for (int i = 0; i < 2; ++i) {
        auto* button = dynamic_cast<CastMemberButton*>(_script->_menuExtraButtons[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetID(), ids[i]);
        EXPECT_EQ(button->GetName(), "menu extra button");
        EXPECT_EQ(button->GetPriority(), 7);
        EXPECT_TRUE(_script->GetMenuCast()->Contains(button));
    }
    // No welcome font: no welcome line.
    EXPECT_EQ(_script->_menuSprites[AppScript::kWelcomeSlot], nullptr);
}

// placement is text added to the play-as file, player says whether a current player named Ann is
// saved first, and text is the expected welcome line.
struct WelcomeCase {
    const char* placement;
    bool player;
    const char* text;
};

class MenuWelcomeTest : public MenuScreenTest, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(MenuWelcomeTest, TheWelcomeLinePlacesTheCurrentPlayerAsThePlayAsFileSays) {
    const WelcomeCase& c = GetParam();
    Start(kUpdate + kWelcome, c.placement);
    // The players file is flushed before BuildMenu so the new players config reads Ann as the
    // current player.
    if (c.player) {
        ConfigFilePlayers players;
        ASSERT_TRUE(players.AddPlayer("Ann"));
        players.SetCurrentPlayer("Ann");
        ASSERT_TRUE(players.Flush());
    }
    _script->BuildMenu();
    auto* welcome = dynamic_cast<CastMemberText*>(_script->_menuSprites[AppScript::kWelcomeSlot]);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->GetText(), c.text);
    EXPECT_EQ(welcome->GetName(), "PlayerNameCastMember");
    EXPECT_EQ(welcome->GetX(), 10);
    EXPECT_EQ(welcome->GetY(), 400);

    // A game starts with the player's bare name, wherever the welcome line puts it.
    _script->SetPlayAsNames();
    // With no current player, SetPlayAsNames leaves the player name empty.
    EXPECT_EQ(_game->GetPlayerName(), c.player ? "Ann" : "");
    // Closing the play-as dialog with Bob makes Bob the player, and his file name is Bob.plr under
    // the support folder.
    _script->PlayAsDialogClosed(true, "Bob");
    _script->SetPlayAsNames();
    EXPECT_EQ(_game->GetPlayerName(), "Bob");
    EXPECT_EQ(_game->GetPlayerFileName(), TestFolders::Support() + "Bob.plr");
}

std::string WelcomeCaseName(const ::testing::TestParamInfo<WelcomeCase>& info) {
    // The names follow the order of the four Values below, and info.index picks one, so the two
    // lists must keep the same length and order.
    const char* names[] = {"DefaultPlacement", "PrefixFirst", "NameFirst", "NoPlayer"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Placements, MenuWelcomeTest,
                         ::testing::Values(WelcomeCase{"", true, "Hello Ann"},
                                           WelcomeCase{"placement=1\n", true, "Hello Ann"},
                                           WelcomeCase{"placement=0\n", true, "Ann Hello"},
                                           WelcomeCase{"placement=0\n", false, "Hello"}),
                         WelcomeCaseName);

TEST_F(MenuScreenTest, NewsAnswersSetTheNewsWhichShowsAsWrappedLinesOnce) {
    struct Case {
        const char* answer;
        const char* news;
    };
    const Case cases[] = {
        {"news*Big sale*", "Big sale"}, {"news*Big sale", "Big sale"}, {"news*", ""}};
    Start(kUpdate + kNews);
    _script->BuildMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        _script->ActOnUpdaterResponse(c.answer);
        EXPECT_EQ(_script->GetMenuConfig()->_newsText, c.news);
    }
    // News answers only set the text and never open an updater dialog.
    EXPECT_EQ(_script->_updaterDialog, nullptr);

    _script->GetMenuConfig()->SetNews(
        "A long piece of news that the menu wraps into several lines of text");
    _script->ShowNews();
    // The second ShowNews must not add lines: the count of cast members named newsCastMember must
    // equal the number of lines.
    _script->ShowNews();
    const std::vector<CastMember*>& lines = _script->_newsLines;
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(Named("newsCastMember ").size(), lines.size());
    int y = 450;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->GetName(), "newsCastMember " + std::to_string(i));
        // Lines stack downwards from y = 450, each starting where the one above ends.
        EXPECT_EQ(lines[i]->GetY(), y);
        EXPECT_EQ(lines[i]->GetX(), 10);
        y += lines[i]->GetH();
    }
}

TEST_F(MenuScreenTest, APromotionIsShownOnceAndRememberedInTheMenuFile) {
    Start(kUpdate);
    _script->BuildMenu();
    // A promotion answer is promo, then its text, then its URL; the URL becomes _updateURL.
    const std::string promo = "promo*Try our new game*http://example.org/new*";
    _script->ActOnUpdaterResponse(promo);
    ASSERT_NE(_script->_updaterDialog, nullptr);
    EXPECT_EQ(_script->_updaterDialog->GetID(), AppScript::kPromotionDialog);
    EXPECT_EQ(_script->_updaterDialog->GetName(), "updateDialog");
    EXPECT_EQ(_script->_updateURL, "http://example.org/new");
    // The whole answer is stored in the menu file under [promolink] url, and the next run compares
    // against it.
    EXPECT_EQ(std::string(ConfigFile("cfg/menu.cfg").Value("promolink", "url", "")), promo);

    // The next run reads the stored promotion and shows nothing.
    TearDown();
    _game = std::make_unique<Framework>();
    ASSERT_TRUE(_game->OnInit(0, nullptr));
    _script =
        std::make_unique<MenuScript>(_game.get(), _game->GetAnimationManager()->GetGameTime());
    _script->BuildMenu();
    _script->ActOnUpdaterResponse(promo);
    EXPECT_EQ(_script->_updaterDialog, nullptr);
}

TEST_F(MenuScreenTest, AnUpdateOfferBlinksTheUpdateButtonWhichOpensTheOfferDialog) {
    Start(kUpdate);
    _script->BuildMenu();
    CastMember* updateButton = _script->_menuSprites[AppScript::kUpdateSlot];
    ASSERT_NE(updateButton, nullptr);
    // An offer answer is ood, then its URL, then its text. It only shows the update button, and
    // the dialog waits for a click on that button.
    _script->ActOnUpdaterResponse("ood*http://example.org/get*Version 2 is out*");
    EXPECT_TRUE(updateButton->IsVisible());
    EXPECT_EQ(_script->_updaterDialog, nullptr);

    _script->ButtonClicked(AppScript::kUpdateButton, 1);
    ASSERT_NE(_script->_updaterDialog, nullptr);
    EXPECT_EQ(_script->_updaterDialog->GetID(), AppScript::kUpdateOfferedDialog);
    EXPECT_FALSE(_script->_updateRequired);
    EXPECT_EQ(_script->_updateURL, "http://example.org/get");
}

TEST_F(MenuScreenTest, ARequiredUpdateWithAShortTextUsesTheDefaultAndQuitsWhenDeclined) {
    Start(kUpdate);
    _script->BuildMenu();
    // oof marks a required update and opens the offer dialog at once. The test name gives "v2" as
    // the short text that brings in the default text.
    _script->ActOnUpdaterResponse("oof*http://example.org/get*v2*");
    ASSERT_NE(_script->_updaterDialog, nullptr);
    EXPECT_EQ(_script->_updaterDialog->GetID(), AppScript::kUpdateOfferedDialog);
    EXPECT_TRUE(_script->_updateRequired);
    auto* dialog = dynamic_cast<CastMemberDialogResizable*>(_script->_updaterDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Contains(
        dialog->GetText() +
            [&] {
                // The dialog's own text and every item's text are joined, so "required" is found
                // wherever the dialog places it.
                std::string all;
                for (DialogItem* item : dialog->GetItems()) {
                    all += item->GetText() + " ";
                }
                return all;
            }(),
        "required"));
    // Button 2 is the no button of the update dialogs. Declining a required update moves the next
    // state to quit.
    _script->DialogButtonClicked(AppScript::kUpdateOfferedDialog, 2, 1);
    EXPECT_EQ(_script->GetNextState(), AppScript::kStateQuit);
}

TEST_F(MenuScreenTest, WithoutAnUpdateFontNoUpdateDialogOpensAndTheFileIsBlamed) {
    // This [update] section has no font keys, unlike kUpdate.
    Start("[update]\nimg=gfx/button.bmp\npos=500,10\npri=5\n");
    _script->BuildMenu();
    _script->ActOnUpdaterResponse("oof*http://example.org/get*A newer version is needed*");
    EXPECT_EQ(_script->_updaterDialog, nullptr);
    const std::string log = ShellFiles::Log();
    // The log is expected to name both the AppScript source path and the missing
    // _updateDialogFont.
    EXPECT_TRUE(Contains(log, "framework/src/AppScript")) << log;
    EXPECT_TRUE(Contains(log, "_updateDialogFont")) << log;
}
