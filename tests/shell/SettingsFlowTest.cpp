/*
 * Runs the whole shell through a menu session driven by synthetic mouse clicks, then checks what
 * it saved. WriteSettingsShellFiles lays out the pictures and cfg files for a splash, a
 * three-button menu and real options, rules and detail dialogs. SettingsScript chains the splash
 * states so no input is needed before the menu. SettingsGame then advances one step of its user
 * script per frame, waiting on dialog state between steps. After Application::Execute returns, the
 * test compares the values gathered during the run, then reads back game.cfg and the debug log.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Cast.h"
#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Framework.h"
#include "OptionsDialog.h"
#include "RulesDialog.h"
#include "SdlEvents.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"

using ShellFiles::Contains;

namespace {

using ShellFiles::WritePicture;

using SdlEvents::Button;
using SdlEvents::Push;

// Each frame advances the test clock by 20 ms, so the give-up limit is 5000 × 20 = 100 000 ms of
// game time before the run is quit with 99.
constexpr int kFrameMs = 20;
constexpr int kGiveUpFrames = 5000;
// Frames a dialog is left alone after it has faded in: presses right after the attach are
// ignored.
constexpr int kSettleFrames = 20;
// The menu's buttons, 10 x 10 each.
constexpr int kButtonY = 100;
// Buttons sit 50 pixels apart, so a click at x+5, kButtonY+5 (the centre of a 10 x 10 button) can
// only hit one of them.
constexpr int kOptionsX = 200;
constexpr int kRulesX = 250;
constexpr int kQuitX = 300;

// The shell's files with a menu of options, rules and quit buttons and real options, rules and
// detail dialogs.
bool WriteSettingsShellFiles() {
    // WriteGameFolder changes into the work folder, so every relative gfx/ and cfg/ path below
    // lands there. The starting values (soundsvol=32, fullscreen=0, highdetail=0, musicvol=64) are
    // what the end of the test expects to see changed or kept.
    if (!ShellFiles::WriteGameFolder() ||
        !ShellFiles::WriteGameSettings(
            "checkcpu=0\nmusicvol=64\nsoundsvol=32\nfullscreen=0\nhighdetail=0\n")) {
        return false;
    }
    // The result is not checked; if the folder is missing, the first WritePicture fails to save
    // and the function returns false.
    mkdir("gfx", 0755);
    const std::string font = "font=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nfontsize=14\n";
    // menubutton.bmp is 40 wide with 4 frames, giving four 10-pixel cells that match the 10 x 10
    // buttons. rules.bmp is 60 wide with 3 frames, giving 20-pixel cells.
    bool ok = WritePicture("gfx/menubutton.bmp", 40, 10, 200, 120, 40, 4) &&
              WritePicture("gfx/back.bmp", 64, 48, 20, 20, 60) &&
              WritePicture("gfx/tiles.bmp", 30, 30, 40, 40, 40) &&
              WritePicture("gfx/track.bmp", 100, 12, 90, 90, 150) &&
              WritePicture("gfx/knob.bmp", 8, 12, 250, 120, 0) &&
              WritePicture("gfx/box.bmp", 64, 16, 10, 200, 10) &&
              WritePicture("gfx/button.bmp", 40, 20, 200, 30, 30) &&
              WritePicture("gfx/rules.bmp", 60, 20, 0, 120, 0, 3);
    // Each later write is chained with ok &&, so after the first failure nothing more is written.
    ok = ok && TestFolders::WriteFile("cfg/splash.cfg",
                                      "[background]\nimg=gfx/back.bmp\nfadetime=60\ndefaultfont=" +
                                          ShellFiles::FontPath("DejaVuSans.ttf") +
                                          "\n[arrowcursor]\nimg=gfx/menubutton.bmp\nframes=4\n"
                                          "[handcursor]\nimg=gfx/menubutton.bmp\nframes=4\n"
                                          "[waitcursor]\nimg=gfx/menubutton.bmp\nframes=4\n");
    // Builds one menu section placing the button picture at x on the shared button row.
    auto menuButton = [](const std::string& section, int x) {
        return "[" + section + "]\nimg=gfx/menubutton.bmp\npos=" + std::to_string(x) + "," +
               std::to_string(kButtonY) + "\npri=5\nalpha=255\n";
    };
    ok = ok && TestFolders::WriteFile("cfg/menu.cfg",
                                      "[background]\nimg=gfx/back.bmp\nfadetime=60\n"
                                      "numstartbuttons=0\n" +
                                          menuButton("optionsbutton", kOptionsX) +
                                          menuButton("rulesbutton", kRulesX) +
                                          menuButton("quitbutton", kQuitX));
    // Every dialog names the control list "ctl" with one control, "bg": a tiled background with no
    // header.
    const std::string frame =
        "[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\n"
        "tileimage=gfx/tiles.bmp\n";
    const std::string slider =
        "type=slider\norientation=1\nleftimage=gfx/track.bmp\n"
        "rightimage=gfx/track.bmp\nknobimage=gfx/knob.bmp\n";
    // The sounds slider's track is 100 pixels wide, so the click at dx 99 in PlayUser lands at its
    // far right end. This is why the test expects soundsPercent of at least 95.
    ok = ok && TestFolders::WriteFile(
                   "cfg/doptions.cfg",
                   "[dialog]\ncontrols=ctl\nminsize=300,260\n" + font + frame +
                       "[soundsslider]\npos=40,40\n" + slider + "[musicslider]\npos=40,80\n" +
                       slider + "[fullscreen]\ntype=checkbox\npos=40,120\nstr=Full\n" + font +
                       "img=gfx/box.bmp\n[highdetail]\ntype=checkbox\nuse=1\npos=40,160\n"
                       "str=Detail\n" +
                       font +
                       "img=gfx/box.bmp\n[okbutton]\ntype=button\npos=40,200\n"
                       "img=gfx/button.bmp\n[moreinfo]\ntype=button\npos=120,160\n"
                       "img=gfx/button.bmp\n");
    // The rules dialog has three pages; the loop below appends sections page1 to page3, each with
    // its own title and rule text.
    std::string rules = "[dialog]\ncontrols=ctl\nminsize=300,260\n" + font + frame +
                        "[background]\npages=3\nrulesimgs=gfx/rules.bmp\nrulesimgspos=20,20\n"
                        "[donebutton]\ntype=button\npos=20,220\nimg=gfx/button.bmp\n"
                        "[nextbutton]\ntype=button\npos=100,220\nimg=gfx/button.bmp\n"
                        "[prevbutton]\ntype=button\npos=180,220\nimg=gfx/button.bmp\n"
                        "[title]\n" +
                        font + "pos=60,20\nwidth=200\n[text]\n" + font + "pos=20,60\ndim=260,120\n";
    for (int page = 1; page <= 3; ++page) {
        rules += "[page" + std::to_string(page) + "]\ntitle=Title " + std::to_string(page) +
                 "\nrule=Rule " + std::to_string(page) + "\n";
    }
    ok = ok && TestFolders::WriteFile("cfg/drules.cfg", rules);
    ok = ok && TestFolders::WriteFile(
                   "cfg/dhighdetail.cfg",
                   "[dialog]\n[bodytext]\ntype=textbox\nstr=Detail\n[okbutton]\ntype=button\n"
                   "img=gfx/button.bmp\n");
    // Each of these dialog files gets only an empty [dialog] section.
    for (const char* dialog :
         {"cfg/dentername.cfg", "cfg/ddelname.cfg", "cfg/dtellfriend.cfg", "cfg/dplayas.cfg"}) {
        ok = ok && TestFolders::WriteFile(dialog, "[dialog]\n");
    }
    return ok;
}

// A shell that shows its splash briefly and records its states.
class SettingsScript : public AppScript {
public:
    using AppScript::AppScript;

    // Records every state before the base class handles it, so states.back() shows the last state
    // the script entered. State 1 moves on to 2, and 2 to 6, letting the splash pass without
    // input.
    void DoState(int state) override {
        states.push_back(state);
        AppScript::DoState(state);
        if (state == 1) {
            ChangeState(2, 100);
        } else if (state == 2) {
            ChangeState(6, 100);
        }
    }

    std::vector<int> states;
};

// The user, one step a frame once the screen is ready: on the menu opens the options, sets the
// sounds volume to the top, switches full screen and high detail on and confirms; opens the
// rules, pages forward twice and back once and closes them; then quits.
class SettingsGame : public SteppedShellGame<SettingsScript, kFrameMs, kGiveUpFrames> {
public:
    // These results are filled in during the run and read by the test after Execute returns;
    // soundsPercent stays -1 if step 2 is never reached.
    int soundsPercent = -1;
    bool optionsClosed = false;
    std::vector<int> pages;
    bool rulesClosed = false;
    bool highDetailDuringRun = false;
    int StepReached() const { return _step; }

private:
    // Presses and releases the left button dx, dy inside the item of the dialog.
    static void ClickItem(CastMemberDialog* dialog, int id, int dx, int dy) {
        // With a null dialog or an unknown id, the failure is recorded and no events are pushed.
        // The caller still moves to its next step.
        DialogItem* item = dialog ? dialog->GetItemByID(id) : nullptr;
        if (!item) {
            ADD_FAILURE() << "no item " << id;
            return;
        }
        // Item positions are relative to the dialog. For example, the sounds slider at 40,40 in a
        // dialog at X,Y, clicked at dx 99, dy 6, gets the screen point (X+139, Y+46).
        const int x = dialog->GetX() + item->GetX() + dx;
        const int y = dialog->GetY() + item->GetY() + dy;
        // PlayUser runs after the frame has been handled, so this press and release are seen on
        // the next frame.
        Push(Button(SDL_MOUSEBUTTONDOWN, x, y));
        Push(Button(SDL_MOUSEBUTTONUP, x, y));
    }
    static void ClickMenu(int x) {
        Push(Button(SDL_MOUSEBUTTONDOWN, x + 5, kButtonY + 5));
        Push(Button(SDL_MOUSEBUTTONUP, x + 5, kButtonY + 5));
    }
    // True once the dialog has shown, faded in and settled for a few frames.
    bool Settled(CastMemberDialog* dialog) {
        // Any frame where the dialog is missing, hidden or fading restarts the count. The dialog
        // must therefore stay shown and still for 21 frames in a row (420 ms).
        if (!dialog || !dialog->IsShown() || dialog->Fading()) {
            _settled = 0;
            return false;
        }
        return ++_settled > kSettleFrames;
    }
    // Resets the shared counter so that the next wait, in Settled or Gone, starts from zero.
    void Next() {
        ++_step;
        _settled = 0;
    }
    // True once the dialog has closed and faded out, a few frames ago.
    bool Gone(CastMemberDialog* dialog) {
        // A dialog counts as gone only when it is hidden, not fading and no longer attached to its
        // cast, for more than kSettleFrames frames in a row.
        Cast* cast = dialog->GetCast();
        if (dialog->IsShown() || dialog->Fading() || (cast && cast->IsDialogAttached(dialog))) {
            _settled = 0;
            return false;
        }
        return ++_settled > kSettleFrames;
    }
    // Null when there is no rules dialog or it is not a RulesDialog; Settled treats null as not
    // ready.
    RulesDialog* Rules() { return dynamic_cast<RulesDialog*>(script->GetRulesDialog()); }

    // Steps 2–4 and 7–9 run on consecutive frames without waiting, each reading the result of the
    // click pushed one frame earlier.
    void PlayUser() override {
        CastMemberDialog* options = script->GetOptionsDialog();
        switch (_step) {
            case 0:
                // The first click waits for the script's state rather than for a frame count.
                if (script->GetState() == 11) {
                    ClickMenu(kOptionsX);
                    Next();
                }
                break;
            case 1:
                if (Settled(options)) {
                    ClickItem(options, OptionsDialog::kSoundsSlider, 99, 6);
                    Next();
                }
                break;
            case 2:
                // Read one frame after the slider click, once the framework has handled it.
                soundsPercent =
                    options->GetItemByID(OptionsDialog::kSoundsSlider)->GetSliderValue();
                ClickItem(options, OptionsDialog::kFullScreenBox, 8, 8);
                Next();
                break;
            case 3:
                ClickItem(options, OptionsDialog::kHighDetailBox, 8, 8);
                Next();
                break;
            case 4:
                // Taken before OK is pressed, so it shows whether ticking the box takes effect
                // immediately.
                highDetailDuringRun = GetHighDetail();
                ClickItem(options, OptionsDialog::kOkItem, 10, 10);
                Next();
                break;
            case 5:
                if (Gone(options)) {
                    optionsClosed = true;
                    ClickMenu(kRulesX);
                    Next();
                }
                break;
            case 6:
                if (Settled(Rules())) {
                    // The first page is recorded before any click, so it is expected to be 1.
                    pages.push_back(Rules()->GetPage());
                    ClickItem(Rules(), RulesDialog::kNextItem, 10, 10);
                    Next();
                }
                break;
            case 7:
            // Each step records the page shown before its own click. Step 6 records 1 and clicks
            // next; step 7 records 2 and clicks next; step 8 records 3 and clicks previous; step 9
            // records 2. Together these give {1, 2, 3, 2}.
            case 8:
                pages.push_back(Rules()->GetPage());
                ClickItem(Rules(), _step == 7 ? RulesDialog::kNextItem : RulesDialog::kPrevItem, 10,
                          10);
                Next();
                break;
            case 9:
                pages.push_back(Rules()->GetPage());
                ClickItem(Rules(), RulesDialog::kDoneItem, 10, 10);
                Next();
                break;
            case 10:
                if (Gone(Rules())) {
                    rulesClosed = true;
                    // After the quit click, no later step acts; the default case idles while the
                    // shell runs its quit states.
                    ClickMenu(kQuitX);
                    Next();
                }
                break;
            default:
                break;
        }
    }

    // _step selects the switch case, and _settled is the frame counter shared by Settled and Gone.
    int _step = 0;
    int _settled = 0;
};

}  // namespace

TEST(SettingsFlow, OptionsAndRulesFromTheMenuThenQuitKeepTheSettingsInGameCfg) {
    ASSERT_TRUE(WriteSettingsShellFiles());
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SettingsGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    // A frame count below the limit means the shell quit by itself rather than being stopped with
    // 99.
    EXPECT_LT(game->frames, kGiveUpFrames) << "stopped at step " << game->StepReached();
    EXPECT_GE(game->soundsPercent, 95);
    EXPECT_TRUE(game->highDetailDuringRun) << "high detail applies at once";
    EXPECT_TRUE(game->optionsClosed);
    EXPECT_EQ(game->pages, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_TRUE(game->rulesClosed);
    EXPECT_EQ(game->script->states.back(), 22) << "left through the quit states";
    // Converts the percent to the 0–128 scale: 99 gives 99 × 128 / 100 = 126, while 100 gives 128,
    // which the check below caps at 127.
    const int soundsVolume = game->soundsPercent * 128 / 100;
    delete game;
    // The saved file and log are read only after the game is deleted and the exit checks have run.
    Framework::ExitChecks();

    const std::string saved = TestFolders::ReadFile(TestFolders::Support() + "game.cfg");
    EXPECT_TRUE(Contains(saved, "fullscreen=1")) << saved;
    EXPECT_TRUE(Contains(saved, "highdetail=1")) << saved;
    EXPECT_TRUE(Contains(saved, "soundsvol=" + std::to_string(std::min(127, soundsVolume))))
        << saved;
    EXPECT_TRUE(Contains(saved, "musicvol=64")) << saved;
    const std::string log = TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}
