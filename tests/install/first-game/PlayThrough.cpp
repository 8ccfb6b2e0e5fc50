// Plays the guide's first game from start to end with real SDL events: the menu's start button,
// five clicks on the gem once it has landed, Escape on the well-done dialog, and the menu's quit
// button. The game's own source is compiled in unchanged; only its main is renamed.
#define main GemCatcherMain
#include "main.cpp"
#undef main

#include <cstdio>
#include <set>

#include "SdlEvents.h"

namespace {

// kGemLandedY is compared with the gem's reported y, while the clicks go to kGemCentreY, 24 pixels
// lower.
constexpr int kGemCentreX = 400;
constexpr int kGemLandedY = 280;
constexpr int kGemCentreY = 304;
constexpr int kStartButtonY = 274;
constexpr int kQuitButtonY = 354;
// This is the script state checked for the menu. A click is sent only when MasterInput also
// reports true.
constexpr int kMenuRunning = 11;
// Compared with SDL_GetTicks, so the run quits with code 9 once a minute has passed since SDL
// started.
constexpr Uint32 kGiveUpMs = 60000;

// A click is a button-down and a button-up at the same point, pushed into SDL's event queue for
// the game to read on a later frame.
void Click(int x, int y) {
    SdlEvents::Push(SdlEvents::Button(SDL_MOUSEBUTTONDOWN, x, y));
    SdlEvents::Push(SdlEvents::Button(SDL_MOUSEBUTTONUP, x, y));
}

// The player's steps, each taken once the screen it needs is up.
enum class Step { kStartGame, kClickGem, kCloseDialog, kQuit, kDone };

class PlayedGame : public GemGame {
public:
    // Runs after each frame of the real game. It records the script state, then takes at most one
    // step of the scripted player once that step's screen is ready.
    void DoIt() override {
        GemGame::DoIt();
        const int state = GetScript()->GetState();
        states.insert(state);
        if (SDL_GetTicks() > kGiveUpMs) {
            std::fprintf(stderr, "gave up at state %d, step %d\n", state, static_cast<int>(step));
            Application::Quit(9);
            return;
        }
        AnimationManager* manager = GetAnimationManager();
        const bool menuReady = state == kMenuRunning && manager->MasterInput();
        switch (step) {
            case Step::kStartGame:
                if (menuReady) {
                    Click(kGemCentreX, kStartButtonY);
                    step = Step::kClickGem;
                }
                break;
            case Step::kClickGem:
                // _frames counts only frames on which the gem has landed, so the clicks go out on
                // the 3rd, 6th, 9th, and so on, of those frames.
                if (GemHasLanded(manager->GetCast()) && ++_frames % 3 == 0) {
                    Click(kGemCentreX, kGemCentreY);
                    if (++gemClicks == kClicksToWin) {
                        step = Step::kCloseDialog;
                        _frames = 0;
                    }
                }
                break;
            case Step::kCloseDialog:
                // _frames was reset to 0 when the winning click went out. Escape is sent on the
                // 31st frame on which the dialog is present.
                if (manager->GetCast()->GetDialog() && ++_frames > 30) {
                    sawDialog = true;
                    SdlEvents::Key(SDLK_ESCAPE, 27);
                    step = Step::kQuit;
                }
                break;
            case Step::kQuit:
                if (menuReady) {
                    Click(kGemCentreX, kQuitButtonY);
                    step = Step::kDone;
                }
                break;
            case Step::kDone:
                break;
        }
    }

    // Read by main after Execute returns, to decide whether the game was played through.
    std::set<int> states;
    Step step = Step::kStartGame;
    int gemClicks = 0;
    bool sawDialog = false;

private:
    static bool GemHasLanded(Cast* cast) {
        for (CastMember* member : cast->GetCastMembers()) {
            if (member->GetID() == kGemId) {
                return !member->IsMoving() && member->GetY() == kGemLandedY;
            }
        }
        return false;
    }

    int _frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (!Framework::OkToRun()) {
        std::fprintf(stderr, "another copy holds the single-instance marker\n");
        return 1;
    }
    auto* game = new PlayedGame();
    const int code = Application::Execute(argc, argv);
    // A play-through needs the last step reached, the dialog seen, and each of
    // AppScript::kFirstGameState, 19 and 22 recorded among the states.
    const bool played = game->step == Step::kDone && game->sawDialog &&
                        game->states.count(AppScript::kFirstGameState) == 1 &&
                        game->states.count(19) == 1 && game->states.count(22) == 1;
    delete game;
    Framework::ExitChecks();
    std::printf("exit code %d, %s\n", code, played ? "played through" : "did not play through");
    return code == 0 && played ? 0 : 1;
}
