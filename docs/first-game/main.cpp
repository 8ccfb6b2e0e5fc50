// Gem Catcher: a first game on Arvo. A gem drops onto the board; click it five times to win.
#include <Arvo/AnimationManager.h>
#include <Arvo/AppScript.h>
#include <Arvo/Cast.h>
#include <Arvo/CastMemberDialog.h>
#include <Arvo/CastMemberImage.h>
#include <Arvo/CastMemberText.h>
#include <Arvo/Color.h>
#include <Arvo/DialogAttributes.h>
#include <Arvo/Framework.h>
#include <Arvo/Sound.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr int kGemId = 200;           // the gem's button id; the menu uses 1 to 17
constexpr int kWellDoneDialog = 200;  // our dialog's id; the shell's dialogs use 1 to 63
constexpr int kClicksToWin = 5;

}  // namespace

class GemScript : public AppScript {
public:
    GemScript(Framework* framework, GameTime* gameTime, DialogAttributes* dialogLook)
        : AppScript(framework, gameTime), _dialogLook(dialogLook) {}

    // The splash: a title line, shown for two seconds, then on to the menu.
    void CreateSplashObjects() override {
        _title = new CastMemberText(GetCast(), "Gem Catcher", GameFont(), Color(255, 255, 255),
                                    Color(255, 255, 255), Color(0, 0, 0), 800, 0, 280, 1);
        _title->Justify(2);  // centred in its 800-pixel box
    }
    void DeleteSplashObjects() override {
        if (_title) {
            _title->GetCast()->SafeDelete(_title);
            _title = nullptr;
        }
    }

    void DoState(int state) override {
        AppScript::DoState(state);  // the shell's states 0 to 22
        // From 100 up the states are the game's own; Gem Catcher needs only 100, in which its
        // sprites and dialog do the rest.
        switch (state) {
            case 1:  // the splash fades in
                ChangeState(2, 2000);
                break;
            case 2:  // the menu loads in the background meanwhile
                ChangeState(kStateSplashFadeOut);
                break;
        }
    }

    // Entering the game: the board's cast is current and the screen black. The board fades in
    // and the gem drops in by its script.
    void InitGame() override {
        _clicks = 0;
        GetGameCast()->SetBackground("board");  // a frame sheet of cfg/images.cfg
        GetAnimationManager()->FadeIn(400, nullptr);
        _gem = new CastMemberImage("cfg/gem.cfg", nullptr, this, nullptr);
        _gem->SetID(kGemId);
        _gem->SetButtonListener(this);
        _gem->StartAnimation(0, false);
        _score = new CastMemberText(GetGameCast(), Score(), GameFont(), Color(255, 255, 0),
                                    Color(255, 255, 0), Color(0, 0, 0), 300, 20, 20, 1);
    }
    // Leaving it (the menu's cast is current again): what InitGame made goes, through the
    // board's cast, which deletes it at the end of the frame.
    void DestroyGame() override {
        Cast* board = GetGameCast();
        if (_dialog && board->IsDialogAttached(_dialog)) {
            board->DetachDialog(_dialog);
        }
        for (CastMember* member : std::initializer_list<CastMember*>{_gem, _score, _dialog}) {
            board->SafeDelete(member);
        }
        _gem = nullptr;
        _score = nullptr;
        _dialog = nullptr;
    }

    // This first game keeps no player profiles: a start button starts at once.
    bool PlayerIsSelected(int /*variant*/) override { return true; }

    void ButtonClicked(int id, int button) override {
        if (id != kGemId) {
            AppScript::ButtonClicked(id, button);  // the menu's buttons
            return;
        }
        Sound::Play("ping", nullptr, -1, 1);
        ++_clicks;
        _score->SetText(Score());
        if (_clicks == kClicksToWin) {
            ShowWellDone();
        }
    }

    // A script cue point: the gem has landed (its script says CuePoint=1).
    void CuePoint(CastMember* member, int /*code*/, int value) override {
        if (member == _gem && value == 1) {
            _score->SetText(Score() + " - click the gem!");
        }
    }

    void DialogButtonClicked(int dialogId, int itemId, int button) override {
        if (dialogId == kWellDoneDialog) {
            ChangeState(kStateReturnToMenu);  // fades out, calls DestroyGame, shows the menu
            return;
        }
        AppScript::DialogButtonClicked(dialogId, itemId, button);
    }

    // Escape leaves the game for the menu.
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override {
        if (key == SDLK_ESCAPE && GetState() >= kFirstGameState && !_dialog) {
            ChangeState(kStateReturnToMenu);
            return true;
        }
        return AppScript::KeyDown(key, mod, unicode, alphaNumeric);
    }

private:
    Font* GameFont() { return _framework->GetFrameworkFont(Framework::kDefaultBoldFont); }
    std::string Score() { return "Clicks: " + std::to_string(_clicks); }

    // A dialog built in code: one line of text and the OK button of the dialog look.
    void ShowWellDone() {
        _dialog = new CastMemberDialog(GetCast(), kWellDoneDialog, _dialogLook, this);
        _dialog->AddText("Well done! Back to the menu.", 20, 20);
        _dialog->Show(2, 0, -1, -1, false);  // 2: one OK button; -1, -1: centred
    }

    DialogAttributes* _dialogLook;
    CastMemberText* _title = nullptr;
    CastMemberImage* _gem = nullptr;
    CastMemberText* _score = nullptr;
    CastMemberDialog* _dialog = nullptr;
    int _clicks = 0;
};

class GemGame : public Framework {
public:
    bool OnInit(int argc, char** argv) override {
        if (!Framework::OnInit(argc, argv)) {  // window, audio, fonts
            return false;
        }
        SetTitle("Gem Catcher", "Gem Catcher");
        _script = std::make_unique<GemScript>(this, GetAnimationManager()->GetGameTime(),
                                              _dialogLook.get());
        GetAnimationManager()->SetScript(_script.get());  // runs once per frame from now on
        return true;
    }

    std::string GetGameName() override { return "Gem Catcher"; }

    // Called at start-up once the fonts exist: the look of the game's dialogs.
    void SetDialogAttributes() override {
        Font* font = GetFrameworkFont(kDialogFont);
        _dialogLook = std::make_unique<DialogAttributes>(font, font, GetSWPixelFormat());
        _dialogLook->InitImages("gfx/dialog.png", "gfx/ok.png", "gfx/ok.png", "", "", "");
        _dialogLook->InitColors(Color(255, 255, 255), Color(0, 0, 0), Color(200, 200, 255),
                                Color(60, 60, 120), Color(0, 0, 0));
        _dialogLook->InitOtherAttributes(3, 1);
    }

private:
    std::unique_ptr<DialogAttributes> _dialogLook;
    // Declared last, so deleted first: the script goes before the look and the framework.
    std::unique_ptr<GemScript> _script;
};

int main(int argc, char** argv) {
    if (!Framework::OkToRun()) {  // another copy runs
        return 0;
    }
    auto* game = new GemGame();                         // reads the settings and cfg/images.cfg
    const int code = Application::Execute(argc, argv);  // runs until the player quits
    delete game;
    Framework::ExitChecks();  // closes the log; the game's last call
    return code;
}
