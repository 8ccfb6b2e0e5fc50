/*
 * Drives the options dialog through a started Framework on a TestClock, by sending mouse and key
 * events to the AnimationManager and running frames. Start writes the game settings and a
 * cfg/doptions.cfg, then builds the dialog in one of two ways. It can build OptionsDialog directly
 * over the game config, or, with withScript, write the high-detail and tell-a-friend dialog files
 * and open the dialog through AppScript's ShowOptions. The tests check that the controls start
 * from the settings, that changes apply at once, that OK saves to game.cfg and Escape takes some
 * changes back, and that both sub-dialogs work.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Audio.h"
#include "Cast.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "DialogItem.h"
#include "Framework.h"
#include "OptionsDialog.h"
#include "ShellFixture.h"
#include "TellAFriendDialog.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "WebUpdater.h"

namespace {

// A picture of one colour with a magenta colour key in its top-left pixel, saved as BMP.
std::string Picture(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    SDL_Rect key{0, 0, 1, 1};
    SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
    // The returned path is under the work folder, so the config files can name each picture by its
    // full path.
    const std::string path = TestFolders::Work() + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// A started framework (its real frame loop on the test clock) and an options dialog from a
// "cfg/doptions.cfg" the test writes, over the game settings the test writes.
class OptionsDialogTest : public ::testing::Test {
protected:
    // With the script, the options come from the script's own files and ShowOptions.
    void Start(const std::string& settings, bool withScript = false) {
        ASSERT_TRUE(ShellFiles::WriteGameFolder());
        ASSERT_TRUE(ShellFiles::WriteGameSettings(settings));
        _game = std::make_unique<Framework>();
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _manager = _game->GetAnimationManager();
        _manager->SetMasterInput(true);
        const std::string font =
            "font=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nfontsize=14\n";
        // The track is 100 wide. A click 99 into it sets the slider near its top (the tests expect
        // at least 95), and a click 1 into it sets it near its bottom (at most 5).
        const std::string track = Picture("track.bmp", 100, 12, 90, 90, 150);
        const std::string knob = Picture("knob.bmp", 8, 12, 250, 120, 0);
        const std::string slider = "type=slider\norientation=1\nleftimage=" + track +
                                   "\nrightimage=" + track + "\nknobimage=" + knob + "\n";
        const std::string box = Picture("box.bmp", 64, 16, 10, 200, 10);
        const std::string button = Picture("button.bmp", 240, 20, 200, 30, 30);
        // Only bg and version are listed under ctl. The remaining named sections are read by the
        // options dialog for its own items, which the tests reach through OptionsDialog's ids. The
        // version label's "x" is expected to be replaced by text starting with "ver ".
        const std::string file =
            "[dialog]\ncontrols=ctl\npos=100,50\nminsize=300,260\n" + font +
            "[ctl]\n1=bg\n2=version\n[bg]\ntype=background\nheaderheight=0\ntileimage=" +
            Picture("tiles.bmp", 30, 30, 40, 40, 40) +
            "\n[version]\ntype=label\nid=20\nstr=x\npos=20,240\n" + font +
            "[soundsslider]\npos=40,40\n" + slider + "[musicslider]\npos=40,80\n" + slider +
            "[fullscreen]\ntype=checkbox\npos=40,120\nstr=Full\n" + font + "img=" + box +
            "\n[highdetail]\ntype=checkbox\nuse=1\npos=40,160\nstr=Detail\n" + font + "img=" + box +
            "\n[okbutton]\ntype=button\npos=40,200\nimg=" + button +
            "\n[moreinfo]\ntype=button\npos=120,160\nimg=" + button +
            "\n[tellafriend]\nuse=1\n[tellafriendbutton]\ntype=button\npos=40,230\nimg=" + button +
            "\n";
        ASSERT_TRUE(TestFolders::WriteFile("cfg/doptions.cfg", file));
        if (withScript) {
            ASSERT_TRUE(TestFolders::WriteFile(
                "cfg/dhighdetail.cfg",
                "[dialog]\ncontrols=ctl\nminsize=200,120\n" + font +
                    "[ctl]\n1=bg\n[bg]\ntype=background\nheaderheight=0\ntileimage=" +
                    Picture("tiles2.bmp", 30, 30, 60, 60, 60) +
                    "\n[bodytext]\ntype=textbox\nstr=More detail\npos=20,20\ndim=160,40\n" + font +
                    "[okbutton]\ntype=button\npos=20,80\nimg=" + button + "\n"));
            const std::string frame = "controls=ctl2\nminsize=260,200\n" + font +
                                      "[ctl2]\n1=bg2\n[bg2]\ntype=background\nheaderheight=0\n"
                                      "tileimage=" +
                                      Picture("tiles3.bmp", 30, 30, 20, 60, 20) + "\n";
            const std::string small = Picture("small.bmp", 40, 16, 30, 30, 200);
            // [dialog] and [confirmation] share one frame. notvalid is the text that the friend's
            // label must show after a bad address.
            ASSERT_TRUE(TestFolders::WriteFile(
                "cfg/dtellfriend.cfg",
                "[dialog]\n" + frame + "[confirmation]\n" + frame +
                    "[bodytext]\npos=10,10\ndim=240,20\njustify=1\nshadowdepth=1\n" + font +
                    "[okbutton]\npos=20,170\nimg=" + small + "\n[cancelbutton]\npos=120,170\nimg=" +
                    small + "\n[textinput]\npos=10,60\ndim=220,20\nlimit=60\n" + font +
                    "[textinput2]\npos=10,110\ndim=220,20\nlimit=60\n" + font +
                    "[info]\npos=10,40\nwidth=220\n" + font + "[info2]\npos=10,90\nwidth=220\n" +
                    font +
                    "[text]\ntitle=Tell a friend\nnotvalid=Not an address\nto=Friend\nfrom=You\n"));
            // In this branch the script owns the options dialog, and _dialog only points at it.
            _script = std::make_unique<AppScript>(_game.get(), _manager->GetGameTime());
            _script->LoadMenuResources(false);
            _script->ShowOptions();
            _dialog = dynamic_cast<OptionsDialog*>(_script->GetOptionsDialog());
            ASSERT_NE(_dialog, nullptr);
            ASSERT_TRUE(_dialog->IsShown());
            Run(400);
            return;
        }
        // _options is kept in the fixture because the dialog is built and initialised from it.
        _options = std::make_unique<ConfigFile>("cfg/doptions.cfg");
        _dialog = new OptionsDialog(_game.get(), nullptr, _game->GetGameConfig(), _options.get(),
                                    nullptr, nullptr, _manager->GetCast(), 4, nullptr, nullptr);
        _dialog->Init(_options.get(), "dialog");
        ASSERT_TRUE(_dialog->Show(0, 0, -1, -1, false, 200));
        Run(400);  // past the guard against presses right after the attach
    }

    void TearDown() override {
        // The script owns the dialog, so _dialog is cleared here to stop the cast from deleting it
        // a second time below.
        if (_script) {
            _script.reset();
            _dialog = nullptr;
            Run(20);
        }
        if (_dialog && _manager) {
            // Frames are run after SafeDelete so the cast can act on the deletion before the
            // framework goes away.
            _manager->GetCast()->SafeDelete(_dialog);
            Run(20);
        }
        _game.reset();
    }

    void Run(unsigned total) {
        // Each frame moves the clock by 20 ms, and a total that is not a multiple of 20 rounds up:
        // Run(30) runs two frames.
        for (unsigned done = 0; done < total; done += 20) {
            _clock.Advance(20);
            _manager->DoIt();
        }
    }
    // A press and release on the item, dx, dy inside it.
    void ClickItem(int id, int dx, int dy) {
        DialogItem* item = _dialog->GetItemByID(id);
        ASSERT_NE(item, nullptr) << id;
        // Item positions are relative to the dialog, so the dialog's origin is added to get the
        // point the manager receives.
        const int x = _dialog->GetX() + item->GetX() + dx;
        const int y = _dialog->GetY() + item->GetY() + dy;
        _manager->MouseDown(x, y, 1);
        _manager->MouseUp(x, y, 1);
        Run(20);
    }
    std::string SavedSettings() {
        return TestFolders::ReadFile(TestFolders::Support() + "game.cfg");
    }
    ConfigFileGame* Game() { return _game->GetGameConfig(); }

    TestClock _clock{10000};
    std::unique_ptr<Framework> _game;
    AnimationManager* _manager = nullptr;
    std::unique_ptr<ConfigFile> _options;
    std::unique_ptr<AppScript> _script;
    OptionsDialog* _dialog = nullptr;
};

// A music volume of 64 out of 128 shows as slider value 50, and a sounds volume of 32 shows as 25.
constexpr const char* kSettings =
    "checkcpu=0\nmusicvol=64\nsoundsvol=32\nfullscreen=0\n"
    "highdetail=0\n";

TEST_F(OptionsDialogTest, ControlsStartFromTheGameSettings) {
    Start(kSettings);
    EXPECT_EQ(_dialog->GetItemByID(OptionsDialog::kMusicSlider)->GetSliderValue(), 50);
    EXPECT_EQ(_dialog->GetItemByID(OptionsDialog::kSoundsSlider)->GetSliderValue(), 25);
    EXPECT_EQ(_dialog->GetItemByID(OptionsDialog::kFullScreenBox)->GetState(), 0);
    EXPECT_EQ(_dialog->GetItemByID(OptionsDialog::kHighDetailBox)->GetState(), 0);
    EXPECT_EQ(_dialog->GetItemByID(OptionsDialog::kVersionItem)->GetText().rfind("ver ", 0), 0u);
    EXPECT_FALSE(_dialog->Changed()) << "setting up the items changes nothing";
}

TEST_F(OptionsDialogTest, ClickedSettingsApplyAtOnceAndOkWritesThemToTheGameFile) {
    Start(kSettings);
    ClickItem(OptionsDialog::kSoundsSlider, 99, 6);
    const int sounds = _dialog->GetItemByID(OptionsDialog::kSoundsSlider)->GetSliderValue();
    EXPECT_GE(sounds, 95);
    // Slider values are out of 100 and mixer volumes are out of 128: a value of 97 gives 97 * 128
    // / 100 = 124.
    EXPECT_EQ(Mix_Volume(-1, -1), sounds * 128 / 100) << "the mixer follows the slider";
    ClickItem(OptionsDialog::kMusicSlider, 1, 6);
    const int music = _dialog->GetItemByID(OptionsDialog::kMusicSlider)->GetSliderValue();
    EXPECT_LE(music, 5);
    EXPECT_EQ(Game()->_musicVol, music * 128 / 100);
    ClickItem(OptionsDialog::kFullScreenBox, 8, 8);
    ClickItem(OptionsDialog::kHighDetailBox, 8, 8);
    EXPECT_TRUE(_game->GetHighDetail());
    EXPECT_TRUE(Game()->_fullScreen);
    // The checkboxes change the live settings at once, but game.cfg only changes on OK.
    EXPECT_FALSE(ShellFiles::Contains(SavedSettings(), "fullscreen=1")) << "not before OK";

    ClickItem(OptionsDialog::kOkItem, 10, 10);
    Run(200);
    const std::string saved = SavedSettings();
    EXPECT_TRUE(ShellFiles::Contains(saved, "fullscreen=1")) << saved;
    EXPECT_TRUE(ShellFiles::Contains(saved, "highdetail=1")) << saved;
    EXPECT_TRUE(ShellFiles::Contains(
        saved, "soundsvol=" + std::to_string(std::min(127, sounds * 128 / 100))))
        << saved;
    EXPECT_TRUE(ShellFiles::Contains(saved, "musicvol=" + std::to_string(music * 128 / 100)))
        << saved;
    EXPECT_FALSE(_dialog->Changed());
}

TEST_F(OptionsDialogTest, EscapeTakesBackFullScreenAndDetailButKeepsTheVolumes) {
    Start(kSettings);
    ClickItem(OptionsDialog::kSoundsSlider, 99, 6);
    ClickItem(OptionsDialog::kFullScreenBox, 8, 8);
    ClickItem(OptionsDialog::kHighDetailBox, 8, 8);
    ASSERT_TRUE(Game()->_fullScreen);
    // Escape is sent as a key down and a key up, with 27 as its character.
    _manager->KeyDown(SDLK_ESCAPE, KMOD_NONE, 27);
    _manager->KeyUp(SDLK_ESCAPE, KMOD_NONE, 27);
    Run(200);
    EXPECT_FALSE(Game()->_fullScreen);
    EXPECT_FALSE(Game()->_highDetail);
    EXPECT_FALSE(_game->GetHighDetail());
    // Volumes are left as clicked, while the two checkboxes go back to their starting values.
    EXPECT_GE(Game()->_soundsVol, 120) << "volume changes stay in effect";
    EXPECT_FALSE(_dialog->Changed());
}

// With the audio device closed every control still works: the volumes are kept in the game
// file and nothing touches the closed mixer.
TEST_F(OptionsDialogTest, EveryControlWorksWithTheAudioDeviceClosed) {
    Start(kSettings);
    Audio::Close();
    ASSERT_FALSE(Audio::IsOpen());
    // The sounds volume is set straight on the framework while the mixer is closed, before any
    // slider is touched.
    _game->SetVolumeSounds(100);
    ClickItem(OptionsDialog::kSoundsSlider, 99, 6);
    ClickItem(OptionsDialog::kMusicSlider, 99, 6);
    ClickItem(OptionsDialog::kFullScreenBox, 8, 8);
    ClickItem(OptionsDialog::kHighDetailBox, 8, 8);
    ClickItem(OptionsDialog::kOkItem, 10, 10);
    Run(200);
    const std::string saved = SavedSettings();
    EXPECT_TRUE(ShellFiles::Contains(saved, "fullscreen=1")) << saved;
    EXPECT_TRUE(ShellFiles::Contains(saved, "highdetail=1")) << saved;
    EXPECT_GE(Game()->_soundsVol, 120);
    EXPECT_GE(Game()->_musicVol, 120);
}

// The more-info button opens the high-detail dialog over the options; its OK closes it and
// leaves the options open.
TEST_F(OptionsDialogTest, MoreInfoOpensTheHighDetailDialogOverTheOptions) {
    Start(kSettings, true);
    ClickItem(OptionsDialog::kMoreInfoButton, 10, 10);
    Run(200);
    ASSERT_NE(_script, nullptr);
    CastMemberDialog* detail = _script->GetHighDetailDialog();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetName(), "HighDetailDialog");
    EXPECT_EQ(detail->GetID(), 6);
    EXPECT_TRUE(detail->IsShown());
    DialogItem* ok = detail->GetItemByID(1);
    ASSERT_NE(ok, nullptr);
    // This waits past the same guard against early presses that Start waits out, before the OK
    // button is clicked.
    Run(400);
    const int x = detail->GetX() + ok->GetX() + 10;
    const int y = detail->GetY() + ok->GetY() + 10;
    _manager->MouseDown(x, y, 1);
    _manager->MouseUp(x, y, 1);
    Run(400);
    EXPECT_FALSE(detail->IsShown());
    EXPECT_TRUE(_dialog->IsShown());
}

// The tell-a-friend button opens the form over the options. Return with a malformed friend's
// address keeps it open with the error; with a good one the form closes, both addresses go to a
// new web-updater worker URL-encoded, and the confirmation follows.
TEST_F(OptionsDialogTest, TellAFriendSendsOnlyAValidAddressAndConfirms) {
    Start(kSettings, true);
    ClickItem(OptionsDialog::kTellAFriendButton, 10, 10);
    Run(400);
    auto* form = dynamic_cast<TellAFriendDialog*>(_script->GetTellAFriendDialog());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetID(), AppScript::kTellAFriendDialog);
    ASSERT_TRUE(form->IsShown());
    // Clicking 5 pixels inside the field focuses it. Each character is then sent as a key down and
    // up whose character code equals the key.
    auto typeInto = [&](DialogItem* field, const std::string& text) {
        const int x = form->GetX() + field->GetX() + 5;
        const int y = form->GetY() + field->GetY() + 5;
        _manager->MouseDown(x, y, 1);
        _manager->MouseUp(x, y, 1);
        Run(20);
        for (char c : text) {
            _manager->KeyDown(static_cast<SDLKey>(c), KMOD_NONE, static_cast<Uint16>(c));
            _manager->KeyUp(static_cast<SDLKey>(c), KMOD_NONE, static_cast<Uint16>(c));
        }
        Run(20);
    };
    auto pressReturn = [&] {
        _manager->KeyDown(SDLK_RETURN, KMOD_NONE, 13);
        _manager->KeyUp(SDLK_RETURN, KMOD_NONE, 13);
        Run(400);
    };
    WebUpdater* before = _game->GetWebUpdater();
    typeInto(form->GetFromInput(), "me@home.org");
    // "you" has no @, so Return must leave the form open with the not-valid text on the friend's
    // label.
    typeInto(form->GetToInput(), "you");
    pressReturn();
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(form->GetToLabel()->GetText(), "Not an address");
    // Since no request was sent, the framework's web updater is still the same object as before.
    EXPECT_EQ(_game->GetWebUpdater(), before) << "nothing sent";

    typeInto(form->GetToInput(), "@there.net");
    pressReturn();
    EXPECT_FALSE(form->IsShown());
    ASSERT_NE(_game->GetWebUpdater(), nullptr);
    EXPECT_EQ(_game->GetWebUpdater()->_requestKind, WebUpdater::kTellAFriend);
    EXPECT_EQ(_game->GetWebUpdater()->_firstText, "me%40home.org");
    // Both addresses are stored URL-encoded, with each @ written as %40.
    EXPECT_EQ(_game->GetWebUpdater()->_secondText, "you%40there.net");
    Run(1000);
    CastMemberDialog* confirmation = _dialog->GetConfirmationDialog();
    ASSERT_NE(confirmation, nullptr);
    // The confirmation opens from the options dialog, and the options dialog stays shown.
    EXPECT_EQ(confirmation->GetID(), 8);
    EXPECT_TRUE(confirmation->IsShown());
    EXPECT_TRUE(_dialog->IsShown());
}

}  // namespace
