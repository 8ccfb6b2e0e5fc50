/*
 * Drives the shell end to end through the play-as, enter-name and delete-name dialogs.
 * WritePlayerShellFiles writes the pictures and cfg files the shell reads. Each test then makes a
 * game whose PlayUser runs one step of a small state machine per frame. A step moves `_step` on
 * only when the script state or dialog it waits for has been reached, acts by pushing SDL events
 * or calling dialog methods, and stores what it saw in public fields before asking the script to
 * quit. After Application::Execute returns, the test checks those fields, rereads players.cfg
 * through ConfigFilePlayers and searches debug.txt for errors; the game is deleted only after its
 * fields have been read.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "AppScript.h"
#include "ConfigFile.h"
#include "ConfigFilePlayers.h"
#include "DialogItem.h"
#include "EnterNameDialog.h"
#include "Framework.h"
#include "PlayAsDialog.h"
#include "SdlEvents.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"

using ShellFiles::Contains;

namespace {

using ShellFiles::WritePicture;

using SdlEvents::Button;
using SdlEvents::Key;
using SdlEvents::Push;

// Matches pos=100,100 of startbutton1 in menu.cfg, so a click at (105,105) lands inside its 40x10
// picture.
constexpr int kStartX = 100;
constexpr int kButtonY = 100;
// One frame moves the test clock by 20 ms, so 5000 frames give the flow 100 s of clock time; a
// test that reaches the limit had a step that never matched.
constexpr int kFrameMs = 20;
constexpr int kGiveUpFrames = 5000;

// The shell's files with real play-as, enter-name and delete-name dialogs.
bool WritePlayerShellFiles() {
    // Every write is chained through `ok`, so the first failure skips the rest and the function
    // returns false.
    if (!ShellFiles::WriteGameFolder() || !ShellFiles::WriteGameSettings("checkcpu=0\n")) {
        return false;
    }
    // The result is not checked, so a gfx folder that already exists does not stop the setup.
    mkdir("gfx", 0755);
    const std::string font = ShellFiles::FontPath("DejaVuSans.ttf");
    const std::string fontKeys = "font=" + font + "\nfontsize=12\n";
    // small.bmp is the 20x10 picture used for every button in the dialogs built below.
    bool ok = WritePicture("gfx/button.bmp", 40, 10) && WritePicture("gfx/back.bmp", 40, 10) &&
              WritePicture("gfx/tiles.bmp", 30, 30) && WritePicture("gfx/small.bmp", 20, 10);
    ok = ok &&
         TestFolders::WriteFile("cfg/splash.cfg",
                                "[background]\nimg=gfx/back.bmp\nfadetime=40\ndefaultfont=" + font +
                                    "\n[arrowcursor]\nimg=gfx/button.bmp\nframes=4\n"
                                    "[handcursor]\nimg=gfx/button.bmp\nframes=4\n"
                                    "[waitcursor]\nimg=gfx/button.bmp\nframes=4\n");
    ok = ok &&
         TestFolders::WriteFile("cfg/menu.cfg",
                                "[background]\nimg=gfx/back.bmp\nfadetime=40\nnumstartbuttons=1\n"
                                "[startbutton1]\nimg=gfx/button.bmp\npos=100,100\npri=5\n");
    // Shared frame of all three dialogs: one background control tiled with tiles.bmp, at least
    // 300x200.
    const std::string frame = "[dialog]\ncontrols=ctl\nminsize=300,200\n" + fontKeys +
                              "[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\n"
                              "tileimage=gfx/tiles.bmp\n";
    // The name dialogs are smaller than the play-as dialog they are shown over.
    std::string nameFrame = frame;
    // "300,200" is the seven characters replaced, giving the name dialogs 280x190, so they are 20
    // narrower and 10 lower than the play-as dialog.
    nameFrame.replace(nameFrame.find("300,200"), 7, "280,190");
    // Builds a button section that uses small.bmp at the given position.
    auto button = [](const std::string& section, const std::string& pos) {
        return "[" + section + "]\nimg=gfx/small.bmp\npos=" + pos + "\n";
    };
    // clickhere supplies the "New player" entry that heads the player list, as both tests expect.
    ok = ok && TestFolders::WriteFile(
                   "cfg/dplayas.cfg",
                   frame + "[text]\nclickhere=New player\n" + button("okbutton", "20,160") +
                       button("cancelbutton", "60,160") + button("deletebutton", "100,160") +
                       button("upbutton", "250,20") + button("downbutton", "250,120") +
                       "[playerlist]\npos=20,20\ndim=200,120\n" + fontKeys +
                       "textcol=255,255,255\nbackcol=0,0,0\nhilightcol=0,0,200\n");
    // cannotbeempty is the info text the first test expects after Return on an empty field; the
    // text input takes up to 10 characters.
    ok =
        ok && TestFolders::WriteFile(
                  "cfg/dentername.cfg",
                  nameFrame + "[bodytext]\nstr=Your name\npos=20,20\ndim=200,20\n" + fontKeys +
                      button("okbutton", "20,160") + button("cancelbutton", "60,160") +
                      "[textinput]\npos=20,60\ndim=200,20\nlimit=10\n" + fontKeys +
                      "col=255,255,255\nbackcol=0,0,0\n[info]\npos=20,100\nwidth=250\n" + fontKeys +
                      "col=255,255,255\n[text]\nenter1=Up to\nenter2=letters\n"
                      "cannotbeempty=Please type a name\nalreadyinuse=That name is taken\n");
    // enter=1 on the yes button is what lets Return answer the delete question with yes; esc=1
    // maps Escape to no.
    ok = ok && TestFolders::WriteFile("cfg/ddelname.cfg",
                                      nameFrame + "[bodytext]\nstr=Sure?\ndim=200,40\n" + fontKeys +
                                          "[deletetext]\nstr=x\npos=20,60\n" + fontKeys +
                                          "[yesbutton]\nimg=gfx/button.bmp\npos=20,160\nenter=1\n"
                                          "[nobutton]\nimg=gfx/button.bmp\npos=80,160\nesc=1\n");
    // These two dialogs get only an empty [dialog] section.
    for (const char* dialog : {"cfg/doptions.cfg", "cfg/dtellfriend.cfg"}) {
        ok = ok && TestFolders::WriteFile(dialog, "[dialog]\n");
    }
    // The rules and detail files name their buttons.
    const std::string picture = "type=button\nimg=gfx/button.bmp\n";
    // The rules dialog is written with zero pages.
    ok = ok && TestFolders::WriteFile("cfg/drules.cfg",
                                      "[dialog]\n[background]\npages=0\n[donebutton]\n" + picture +
                                          "[nextbutton]\n" + picture + "[prevbutton]\n" + picture);
    ok = ok && TestFolders::WriteFile("cfg/dhighdetail.cfg",
                                      "[dialog]\n[bodytext]\ntype=textbox\nstr=Detail\n"
                                      "[okbutton]\n" +
                                          picture);
    return ok;
}

// How far the centre of a dialog shown over another is from that one's centre, and whether it
// is smaller (so that its placement shows).
struct Placement {
    // Large defaults make a placement that was never measured fail ExpectCentredOver.
    int dx = 1000;
    int dy = 1000;
    bool smaller = false;
};

// Compares the two centres; integer halving can round them differently. Example: play-as at x=0
// with width 300 and a name dialog of width 280 at x=10 give 10+140 - (0+150) = 0.
Placement PlacementOver(CastMember* over, CastMember* under) {
    Placement placement;
    placement.dx = (over->GetX() + over->GetW() / 2) - (under->GetX() + under->GetW() / 2);
    placement.dy = (over->GetY() + over->GetH() / 2) - (under->GetY() + under->GetH() / 2);
    placement.smaller = over->GetW() < under->GetW() && over->GetH() < under->GetH();
    return placement;
}

void ExpectCentredOver(const Placement& placement) {
    EXPECT_TRUE(placement.smaller);
    // A tolerance of 1 absorbs the rounding of the halved sizes.
    EXPECT_LE(std::abs(placement.dx), 1);
    EXPECT_LE(std::abs(placement.dy), 1);
}

// A shell without a welcome line that still asks for a player before the first game.
class PlayerScript : public AppScript {
public:
    using AppScript::AppScript;

    // The base class runs each state first; state 1 then moves to 2 and state 2 moves to 6, each
    // after 100 ms.
    void DoState(int state) override {
        AppScript::DoState(state);
        if (state == 1) {
            ChangeState(2, 100);
        } else if (state == 2) {
            ChangeState(6, 100);
        }
    }
    // A player counts as selected only when the players config is loaded and names a current
    // player; the variant is ignored.
    bool PlayerIsSelected(int /*variant*/) override {
        return GetPlayersConfig() && !GetPlayersConfig()->_currentPlayer.empty();
    }
    // Counted so the test can require exactly one game start.
    void InitGame() override { ++initGames; }

    int initGames = 0;
};

// A game whose frames move the test clock on and then play the user's part; it gives up
// after kGiveUpFrames.
using PlayerFlowGame = SteppedShellGame<PlayerScript, kFrameMs, kGiveUpFrames>;

// The user: starts a game without a player, first confirms an empty name, then types "Zoe",
// confirms it and plays as Zoe.
class PlayerGame : public PlayerFlowGame {
public:
    std::string emptyNameInfo;
    Placement enterNamePlacement;
    std::string playerName;
    std::string playerFile;

private:
    // Yields nullptr while no enter-name dialog exists, because dynamic_cast of a null pointer is
    // null.
    EnterNameDialog* EnterName() {
        return dynamic_cast<EnterNameDialog*>(script->GetEnterNameDialog());
    }

    void PlayUser() override {
        const int state = script->GetState();
        switch (_step) {
            case 0:
                // Waits for state 11 and then clicks the start button with a down and up pair at
                // the same point.
                if (state == 11) {
                    Push(Button(SDL_MOUSEBUTTONDOWN, kStartX + 5, kButtonY + 5));
                    Push(Button(SDL_MOUSEBUTTONUP, kStartX + 5, kButtonY + 5));
                    ++_step;
                }
                break;
            case 1:  // the enter-name dialog opens by itself: there are no players yet
                // Waiting until the fade has ended keeps the measured position final and the key
                // from reaching a dialog that is still appearing.
                if (EnterName() && EnterName()->IsShown() && !EnterName()->Fading()) {
                    enterNamePlacement = PlacementOver(EnterName(), script->GetPlayAsDialog());
                    // Return with the field still empty, which must be refused with an info text.
                    Key(SDLK_RETURN, 13);
                    ++_step;
                }
                break;
            case 2:
                // Read one frame after the refused Return.
                emptyNameInfo = EnterName()->GetInfoText()->GetText();
                for (char c : std::string("Zoe")) {
                    // The key code is the lower-case letter while the unicode value keeps the
                    // typed case, so the name arrives as "Zoe".
                    Key(static_cast<SDLKey>(std::tolower(c)), static_cast<Uint16>(c));
                }
                Key(SDLK_RETURN, 13);
                ++_step;
                break;
            case 3:  // back on the play-as dialog with Zoe selected
                if (!EnterName()->IsShown() && script->GetPlayAsDialog() &&
                    script->GetPlayAsDialog()->IsShown()) {
                    // Return on the play-as dialog plays as the selected player.
                    Key(SDLK_RETURN, 13);
                    ++_step;
                }
                break;
            case 4:
                // Records the name and profile path only once state 100 is reached, then quits.
                if (state == 100) {
                    playerName = GetPlayerName();
                    playerFile = GetPlayerFileName();
                    script->ChangeState(AppScript::kStateQuit);
                    ++_step;
                }
                break;
            default:
                break;
        }
    }

    int _step = 0;
};

// The user opens the player list from the menu, selects Ann (the current player) and deletes
// her with the delete button and Return on the question.
class DeletingGame : public PlayerFlowGame {
public:
    std::vector<std::string> listBefore;
    std::vector<std::string> listAfter;
    bool autoOpened = false;
    Placement deleteNamePlacement;

private:
    void PlayUser() override {
        auto* playAs = dynamic_cast<PlayAsDialog*>(script->GetPlayAsDialog());
        switch (_step) {
            case 0:
                // Opens the player list directly from the menu state rather than through a click.
                if (script->GetState() == 11) {
                    script->ShowPlayAsDialog(-1);
                    ++_step;
                }
                break;
            case 1:
                if (playAs && playAs->IsShown() && !playAs->Fading()) {
                    listBefore = playAs->GetNameList();
                    // Index 1 is Ann, since index 0 holds the "New player" entry.
                    playAs->GetListboxItem()->SetListBoxIndex(1);
                    // Calls the delete button's handler directly instead of clicking its picture.
                    playAs->DialogButtonClicked(AppScript::kPlayAsDialog,
                                                PlayAsDialog::kDeleteButton, 1);
                    ++_step;
                }
                break;
            case 2:
                if (script->GetDeleteNameDialog() && script->GetDeleteNameDialog()->IsShown() &&
                    !script->GetDeleteNameDialog()->Fading()) {
                    deleteNamePlacement = PlacementOver(script->GetDeleteNameDialog(), playAs);
                    // Return answers yes because ddelname.cfg marks the yes button with enter=1.
                    Key(SDLK_RETURN, 13);
                    ++_step;
                }
                break;
            case 3:
                // The list is read only after the question has closed, so it shows the deletion.
                if (!script->GetDeleteNameDialog()->IsShown()) {
                    listAfter = playAs->GetNameList();
                    // A deletion never makes the enter-name dialog pop up by itself.
                    autoOpened = script->GetEnterNameDialog() != nullptr;
                    script->ChangeState(AppScript::kStateQuit);
                    ++_step;
                }
                break;
            default:
                break;
        }
    }

    int _step = 0;
};

}  // namespace

TEST(PlayAsFlow, DeletingTheCurrentPlayerRemovesHerProfileAndNothingOutsideTheSupportFolder) {
    ASSERT_TRUE(WritePlayerShellFiles());
    // Encryption is off so the players.cfg written here in plain text can be read.
    ConfigFile::TurnEncryption(false);
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(TestFolders::WriteFile(support + "players.cfg",
                                       "[info]\nn=3\ncurplayer=Ann\ncurplayerid=7\n"
                                       "[players]\nAnn=1\nBob=2\n[playerid]\nAnn=7\nBob=8\n"));
    // Ann.plr exists both in the support folder and in the game folder; only the support copy may
    // be removed.
    ASSERT_TRUE(TestFolders::WriteFile(support + "Ann.plr", "profile"));
    ASSERT_TRUE(TestFolders::WriteFile("Ann.plr", "a file in the game folder"));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new DeletingGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_LT(game->frames, kGiveUpFrames);
    EXPECT_EQ(game->listBefore, (std::vector<std::string>{"New player", "Ann", "Bob"}));
    EXPECT_EQ(game->listAfter, (std::vector<std::string>{"New player", "Bob"}));
    EXPECT_FALSE(game->autoOpened);
    ExpectCentredOver(game->deleteNamePlacement);
    delete game;
    {
        // The block destroys the reader before ExitChecks runs.
        ConfigFilePlayers players(support + "players.cfg");
        EXPECT_EQ(players.GetSortedPlayers(), std::vector<std::string>{"Bob"});
    }
    // Passes whether the profile was removed or its content changed.
    EXPECT_FALSE(TestFolders::ReadFile(support + "Ann.plr") == "profile");
    EXPECT_EQ(TestFolders::ReadFile("Ann.plr"), "a file in the game folder");
    // Runs before debug.txt is read, so the log is complete when it is searched.
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}

TEST(PlayAsFlow, StartingWithoutPlayerCreatesOneThroughTheDialogsAndPlaysAsIt) {
    ASSERT_TRUE(WritePlayerShellFiles());
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    // No players.cfg is written, so the shell must ask for a name by itself.
    auto* game = new PlayerGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_LT(game->frames, kGiveUpFrames);
    EXPECT_EQ(game->emptyNameInfo, "Please type a name");
    ExpectCentredOver(game->enterNamePlacement);
    EXPECT_EQ(game->script->initGames, 1);
    EXPECT_EQ(game->playerName, "Zoe");
    EXPECT_EQ(game->playerFile, support + "Zoe.plr");

    delete game;
    {
        ConfigFilePlayers players(support + "players.cfg");
        EXPECT_EQ(players.GetSortedPlayers(), std::vector<std::string>{"Zoe"});
        EXPECT_EQ(players._currentPlayer, "Zoe");
        // The new player must also be given an id.
        EXPECT_NE(std::string(players.Value("playerid", "Zoe", "none")), "none");
    }
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}
