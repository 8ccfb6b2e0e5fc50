/*
 * Drives the game through a fixed tour by queueing synthetic SDL mouse, key and focus events, with
 * Step called once per frame. Step is a state machine over Stage: each stage usually waits until
 * the script's state, a dialog or the board is ready and enough frames have passed, then acts once
 * and calls Next. Next resets _waited, so every Waited(n) counts frames since the stage began or
 * since a step reset the count. A drag spans two frames through _pendingDrop. Reached and Shot
 * share the _reached set, so each name is reported and pictured only once, even across repeated
 * tours.
 */
#include "Autoplay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "AppScript.h"
#include "Cast.h"
#include "CastMemberDialog.h"
#include "ConfigFilePlayers.h"
#include "DialogItem.h"
#include "Font.h"
#include "GemCascadeGame.h"
#include "GemCascadeScript.h"
#include "OptionsDialog.h"
#include "PlayAsDialog.h"
#include "RulesDialog.h"
#include "Screenshot.h"

namespace {

// A stage that waits longer than this has met something the tour does not expect.
constexpr int kStuckFrames = 3000;
// Frames to let a screen's fade and its sprites settle before its picture is taken.
constexpr int kSettleFrames = 40;
// The Moves stage leaves only after this many moves and at least one cleared gem; the second move
// (_moves == 1) is made as a drag.
constexpr int kMovesPerGame = 3;
// A dialog takes no clicks for a moment after it opens (a guard against clicks meant for what
// was there before), so each step waits longer than that.
constexpr int kDialogWaitFrames = 30;
// Menu slot of the first start button; StartGame adds 1 for the Time Rush button on odd tours.
constexpr int kMenuSlotStartClassic = 0;
// Typed into the enter-name dialog when it opens.
constexpr const char* kPlayerName = "Robin";

// Queues one left-button mouse event; coordinates are stored as Uint16, so callers pass on-screen
// positions.
void PushMouse(Uint8 type, int x, int y, bool held = false) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        // With held set, the motion carries the left button as down, so the game sees a drag
        // rather than a hover.
        event.motion.state = held ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    SDL_PushEvent(&event);
}

}  // namespace

// When a screenshot folder is given it is created, and a trailing slash is added so Shot can
// append file names directly.
Autoplay::Autoplay(GemCascadeGame* game, GemCascadeScript* script, const GameOptions& options)
    : _game(game), _script(script), _folder(options.screenshots), _frameTarget(options.frames) {
    if (!_folder.empty()) {
        mkdir(_folder.c_str(), 0755);
        if (_folder.back() != '/') {
            _folder += '/';
        }
    }
}

// Every stage change restarts the wait count.
void Autoplay::Next(Stage stage) {
    _stage = stage;
    _waited = 0;
}

// std::set::insert reports false for a name already present, so the message prints only the first
// time; the flush makes it appear at once even when stdout is piped.
bool Autoplay::Reached(const std::string& name) {
    if (!_reached.insert(name).second) {
        return false;
    }
    std::printf("autoplay: reached %s\n", name.c_str());
    std::fflush(stdout);
    return true;
}

// Each screen's picture is taken the first time it is reached.
void Autoplay::Shot(const std::string& name) {
    // The reached message prints even without a folder; a repeated name such as "splash" on a
    // later tour takes no picture.
    if (!Reached(name) || _folder.empty()) {
        return;
    }
    const std::string path = _folder + name + ".png";
    // A failed save is only reported; the name stays reached, so it is not retried.
    if (!SaveSurfacePng(SDL_GetVideoSurface(), path)) {
        std::printf("autoplay: cannot write %s\n", path.c_str());
    }
}

// The motion comes first so the press and release land where the pointer already is; all three are
// queued in the same frame.
void Autoplay::Click(int x, int y) {
    PushMouse(SDL_MOUSEMOTION, x, y);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

void Autoplay::ClickMember(CastMember* member) {
    if (member) {
        Click(member->GetX() + member->GetW() / 2, member->GetY() + member->GetH() / 2);
    }
}

// A click on a dialog item: its middle, or yOffset pixels below its top.
void Autoplay::ClickDialogItem(CastMemberDialog* dialog, int itemId, int yOffset) {
    // Nothing is clicked when the dialog or item is missing.
    DialogItem* item = dialog ? dialog->GetItemByID(itemId) : nullptr;
    if (!item) {
        return;
    }
    // The first size with positive width and height wins: the frame, then the box, then the text.
    // For example, frame 0 x 0 and box 120 x 24 gives a box-based click at 60, 12.
    Dimension size(item->GetFrameWidth(), item->GetFrameHeight());
    if (size.w <= 0 || size.h <= 0) {
        size = item->GetBoxSize();
    }
    if (size.w <= 0 || size.h <= 0) {
        size = item->GetTextSize();
    }
    // std::max keeps the click at least 4 pixels inside; an item 6 pixels wide gets 4, not 3.
    const int x = dialog->GetX() + item->GetX() + std::max(4, size.w / 2);
    const int y =
        dialog->GetY() + item->GetY() + (yOffset >= 0 ? yOffset : std::max(4, size.h / 2));
    Click(x, y);
}

// An application input-focus event; gain 0 reports focus lost, 1 regained.
void Autoplay::PushFocus(bool gained) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPINPUTFOCUS;
    event.active.gain = gained ? 1 : 0;
    SDL_PushEvent(&event);
}

// A down and an up event with the same symbol and character make one full key press.
void Autoplay::Key(SDLKey key, Uint16 unicode) {
    for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = unicode;
        SDL_PushEvent(&event);
    }
}

// The key symbol is the lowercase character and the unicode field the original one, so "Robin"
// sends 'r' with 'R' first; the unsigned char cast keeps tolower's argument in range.
void Autoplay::Type(const std::string& text) {
    for (char c : text) {
        Key(static_cast<SDLKey>(std::tolower(static_cast<unsigned char>(c))),
            static_cast<Uint16>(c));
    }
}

// A null dialog counts as not settled.
bool Autoplay::Settled(CastMemberDialog* dialog) {
    return dialog && dialog->IsShown() && !dialog->Fading();
}

// Plays a move the board offers, by clicking both gems or by dragging the first onto the
// second; false while the board is busy.
bool Autoplay::PlayMove(bool drag) {
    // Uses the board's own hint pair, so the move always makes a line; nothing is pushed while the
    // script refuses moves.
    Board* board = _script->GetBoard();
    if (!board || !_script->AcceptsMoves()) {
        return false;
    }
    Board::Cell a;
    Board::Cell b;
    if (!board->HasMove(&a, &b)) {
        return false;
    }
    const SDL_Rect from = _script->CellRect(a.column, a.row);
    const SDL_Rect to = _script->CellRect(b.column, b.row);
    if (!drag) {
        Click(from.x + from.w / 2, from.y + from.h / 2);
        Click(to.x + to.w / 2, to.y + to.h / 2);
        return true;
    }
    // Only the press is queued here; Step releases over the second gem on the next frame.
    PushMouse(SDL_MOUSEMOTION, from.x + from.w / 2, from.y + from.h / 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, from.x + from.w / 2, from.y + from.h / 2);
    _pendingDrop = {to.x + to.w / 2, to.y + to.h / 2};
    return true;
}

// Indexed by the enum's order: the array must keep the same 27 names in the same order as Stage.
const char* Autoplay::StageName() const {
    static const char* const names[] = {
        "splash",       "menu",        "open player",   "enter name", "play as",
        "press delete", "delete name", "close play as", "options",    "close options",
        "high detail",  "options ok",  "rules",         "rules page", "close rules",
        "start game",   "moves",       "pause",         "resume",     "focus lost",
        "focus back",   "level end",   "play again",    "next level", "back to menu",
        "quit",         "done"};
    return names[static_cast<int>(_stage)];
}

void Autoplay::Step(long frame) {
    _frame = frame;
    ++_waited;
    // Watchdog: a stage that waits over 3000 frames prints the stage, the script state and the
    // menu cast, takes a "stuck" picture and asks the application to quit with 3.
    if (_waited > kStuckFrames && _stage != Stage::Done) {
        std::printf("autoplay: stuck at stage \"%s\" (script state %d)\n", StageName(),
                    _script->GetState());
        std::fflush(stdout);
        Shot("stuck");
        std::printf(
            "  delete dialog %p shown %d\n", (void*)_script->GetDeleteNameDialog(),
            _script->GetDeleteNameDialog() ? _script->GetDeleteNameDialog()->IsShown() : -1);
        for (CastMember* m : _script->GetMenuCast()->GetCastMembers()) {
            std::printf("  member %s pri %d vis %d x %d y %d w %d h %d\n", m->GetName().c_str(),
                        m->GetPriority(), m->IsVisible(), m->GetX(), m->GetY(), m->GetW(),
                        m->GetH());
        }
        Next(Stage::Done);
        Application::Quit(3);
        return;
    }
    // A drag started last frame: the pointer moves over with the button held, and lets go.
    if (_pendingDrop.x >= 0) {
        PushMouse(SDL_MOUSEMOTION, _pendingDrop.x, _pendingDrop.y, true);
        PushMouse(SDL_MOUSEBUTTONUP, _pendingDrop.x, _pendingDrop.y);
        _pendingDrop = {-1, -1};
        return;
    }
    const int state = _script->GetState();
    // The dialogs are fetched every frame; dynamic_cast gives null when the play-as dialog is of
    // another type.
    auto* playAs = dynamic_cast<PlayAsDialog*>(_script->GetPlayAsDialog());
    CastMemberDialog* enterName = _script->GetEnterNameDialog();
    CastMemberDialog* deleteName = _script->GetDeleteNameDialog();
    switch (_stage) {
        case Stage::Splash:
            // Waits twice the usual settling time before the splash picture.
            if (state == 3 && Waited(kSettleFrames * 2)) {
                Shot("splash");
                Key(SDLK_SPACE, ' ');  // skips the rest of the show
                Next(Stage::Menu);
            }
            break;
        case Stage::Menu:
            if (state == 11 && Waited(kSettleFrames)) {
                Shot("menu-first");
                Next(Stage::OpenPlayer);
            }
            break;
        case Stage::OpenPlayer:
            // Acts on its first frame, without waiting.
            ClickMember(_script->MenuSprite(AppScript::kPlayerButtonSlot));
            Next(Stage::EnterName);
            break;
        case Stage::EnterName:
            // With no players yet the enter-name dialog opens over the play-as dialog.
            if (Settled(enterName) && Waited(kDialogWaitFrames)) {
                Shot("entername");
                Type(kPlayerName);
                Key(SDLK_RETURN, 13);
                Next(Stage::PlayAs);
            } else if (Settled(playAs) && playAs->GetNameList().size() > 1 && Waited(20)) {
                Next(Stage::PlayAs);
            }
            break;
        case Stage::PlayAs:
            if (Settled(playAs) && !(enterName && enterName->IsShown()) &&
                Waited(kDialogWaitFrames)) {
                Shot("playas");
                // The second line of the list is the first player.
                DialogItem* list = playAs->GetItemByID(PlayAsDialog::kList);
                // The list's font height gives the line height (20 without a font); line + line /
                // 2 below the top is the middle of the second line, so a 16-pixel font clicks 24
                // pixels down.
                const int line = list && list->GetFont() ? list->GetFont()->GetH() : 20;
                ClickDialogItem(playAs, PlayAsDialog::kList, line + line / 2);
                Next(Stage::PressDelete);
            }
            break;
        case Stage::PressDelete:
            // Gives the selection click 30 frames before Delete is pressed.
            if (Waited(kDialogWaitFrames)) {
                ClickDialogItem(playAs, PlayAsDialog::kDeleteButton);
                Next(Stage::DeleteName);
            }
            break;
        case Stage::DeleteName:
            if (Settled(deleteName) && Waited(kDialogWaitFrames)) {
                Shot("deletename");
                Key(SDLK_ESCAPE, 27);  // "No": the player stays
                Next(Stage::ClosePlayAs);
            }
            break;
        case Stage::ClosePlayAs:
            // Waits for the delete dialog to close and the play-as dialog to settle again.
            if (Settled(playAs) && !deleteName->IsShown() && Waited(kDialogWaitFrames)) {
                Key(SDLK_RETURN, 13);  // plays as the selected player
                Next(Stage::Options);
            }
            break;
        case Stage::Options:
            // True on just one frame, the 15th of the stage, so the pointer moves only once before
            // the "menu" picture 15 frames later.
            if (_waited == kDialogWaitFrames / 2) {
                // The pointer rests on the first start button, which lights up under it.
                CastMember* start = _script->MenuSprite(kMenuSlotStartClassic);
                PushMouse(SDL_MOUSEMOTION, start->GetX() + start->GetW() * 2 / 3,
                          start->GetY() + start->GetH() / 2);
            }
            if (!playAs->IsShown() && Waited(kDialogWaitFrames)) {
                Shot("menu");  // now with the player's name
                ClickMember(_script->MenuSprite(AppScript::kOptionsSlot));
                Next(Stage::CloseOptions);
            }
            break;
        case Stage::CloseOptions:
            if (Settled(_script->GetOptionsDialog()) && Waited(kDialogWaitFrames)) {
                Shot("dialog");
                // The "More info" button opens the high-detail dialog, which HighDetail waits for.
                ClickDialogItem(_script->GetOptionsDialog(), OptionsDialog::kMoreInfoButton);
                Next(Stage::HighDetail);
            }
            break;
        case Stage::HighDetail:
            if (Settled(_script->GetHighDetailDialog()) && Waited(kDialogWaitFrames)) {
                Shot("highdetail");
                // Return closes the high-detail dialog; OptionsOk then presses Return again on the
                // options dialog.
                Key(SDLK_RETURN, 13);
                Next(Stage::OptionsOk);
            }
            break;
        case Stage::OptionsOk:
            if (!_script->GetHighDetailDialog()->IsShown() &&
                Settled(_script->GetOptionsDialog()) && Waited(kDialogWaitFrames)) {
                Key(SDLK_RETURN, 13);
                Next(Stage::Rules);
            }
            break;
        case Stage::Rules:
            if (!_script->GetOptionsDialog()->IsShown() && Waited(kDialogWaitFrames)) {
                ClickMember(_script->MenuSprite(AppScript::kRulesSlot));
                Next(Stage::RulesPage);
            }
            break;
        case Stage::RulesPage:
            if (Settled(_script->GetRulesDialog()) && Waited(kDialogWaitFrames)) {
                Shot("rules");
                // After the next page, CloseRules waits only a fixed 30 frames before taking its
                // picture.
                ClickDialogItem(_script->GetRulesDialog(), RulesDialog::kNextItem);
                Next(Stage::CloseRules);
            }
            break;
        case Stage::CloseRules:
            if (Waited(kDialogWaitFrames)) {
                Shot("rules-page2");
                ClickDialogItem(_script->GetRulesDialog(), RulesDialog::kDoneItem);
                Next(Stage::StartGame);
            }
            break;
        case Stage::StartGame:
            if (!_script->GetRulesDialog()->IsShown() && Waited(kDialogWaitFrames)) {
                // Repeated tours take turns between Classic and Time Rush.
                ClickMember(_script->MenuSprite(kMenuSlotStartClassic + (TimeRushTour() ? 1 : 0)));
                _moves = 0;
                Next(Stage::Moves);
            }
            break;
        case Stage::Moves:
            // A lucky cascade may end the level (or the clock may run out) before the moves are
            // done: the dialog's default button plays on.
            if (state == GemCascadeScript::kStateWaitDialog) {
                if (Settled(_script->GetLevelDialog()) && Waited(kDialogWaitFrames)) {
                    Shot(TimeRushTour() ? "timeup" : "levelend");
                    Key(SDLK_RETURN, 13);
                    _waited = 0;
                }
                break;
            }
            // Counts consecutive frames in the falling state; on the seventh the "clearing"
            // picture is taken, once.
            _clearFrames = state == GemCascadeScript::kStateFall ? _clearFrames + 1 : 0;
            if (_clearFrames == 7) {
                Shot("clearing");  // the gems of a line halfway through sparkling away
            }
            // A move is tried only after 40 quiet frames, so earlier cascades have finished.
            if (_script->AcceptsMoves() && Waited(kSettleFrames)) {
                if (_moves == 0) {
                    Shot("game-start");
                }
                if (_moves >= kMovesPerGame && _script->ClearedGems() > 0) {
                    if (_script->DragSwaps() > 0) {
                        // Reported only when the game itself counted a drag swap.
                        Reached("drag");
                    }
                    Shot("game");
                    Next(Stage::Pause);
                } else if (PlayMove(_moves == 1)) {
                    ++_moves;
                    _waited = 0;
                }
            }
            break;
        case Stage::Pause:
            // The p key should pause the game; Resume waits until the script reports it paused.
            Key(SDLK_p, 'p');
            Next(Stage::Resume);
            break;
        case Stage::Resume:
            if (_script->Paused() && Waited(kDialogWaitFrames)) {
                Shot("pause");
                const SDL_Rect pause = _script->PauseButtonRect();
                // A click on the pause button is expected to resume, which FocusLost waits for.
                Click(pause.x + pause.w / 2, pause.y + pause.h / 2);
                Next(Stage::FocusLost);
            }
            break;
        case Stage::FocusLost:
            // Switching to another window pauses the game as well.
            if (!_script->Paused() && Waited(kDialogWaitFrames)) {
                // Focus is taken away, and FocusBack expects the game to pause within 10 frames.
                PushFocus(false);
                Next(Stage::FocusBack);
            }
            break;
        case Stage::FocusBack:
            if (_script->Paused() && Waited(10)) {
                Shot("focuspause");
                PushFocus(true);
                // Focus comes back, then p is pressed so play resumes before LevelEnd.
                Key(SDLK_p, 'p');
                Next(Stage::LevelEnd);
            }
            break;
        case Stage::LevelEnd:
            // No moves are played here; the tour waits for the clock to run out and the level
            // dialog.
            if (TimeRushTour()) {
                // Time Rush: the clock runs out, and the player plays again.
                if (state == GemCascadeScript::kStateWaitDialog &&
                    Settled(_script->GetLevelDialog()) && Waited(kDialogWaitFrames)) {
                    Shot("timeup");
                    Key(SDLK_RETURN, 13);
                    Next(Stage::PlayAgain);
                }
                break;
            }
            // Classic: moves on until the goal is reached and the level-end dialog offers the
            // next level.
            if (state == GemCascadeScript::kStateWaitDialog && Settled(_script->GetLevelDialog()) &&
                Waited(kDialogWaitFrames)) {
                Shot("levelend");
                // Kept so NextLevel can see the level go up.
                _levelBefore = _script->Level();
                Key(SDLK_RETURN, 13);
                Next(Stage::NextLevel);
            } else if (_script->AcceptsMoves() && Waited(kSettleFrames / 2) && PlayMove(false)) {
                _waited = 0;
            }
            break;
        case Stage::PlayAgain:
            // A fresh game is recognised by a score of 0 while moves are accepted outside any
            // dialog.
            if (state != GemCascadeScript::kStateWaitDialog && _script->AcceptsMoves() &&
                _script->Score() == 0 && Waited(kSettleFrames)) {
                Reached("playagain");
                Next(Stage::BackToMenu);
            }
            break;
        case Stage::NextLevel:
            if (_script->Level() > _levelBefore && _script->AcceptsMoves() &&
                Waited(kSettleFrames)) {
                Shot("nextlevel");
                Next(Stage::BackToMenu);
            }
            break;
        case Stage::BackToMenu:
            if (!_script->Paused() && Waited(kDialogWaitFrames)) {
                // Clicking the in-game menu button leads back to the menu, which Quit waits for.
                const SDL_Rect menu = _script->MenuButtonRect();
                Click(menu.x + menu.w / 2, menu.y + menu.h / 2);
                Next(Stage::Quit);
            }
            break;
        case Stage::Quit:
            if (state == 11 && Waited(kSettleFrames)) {
                Shot("menu-again");
                ++_tours;
                // A frame target of 0 or less means a single tour; otherwise tours repeat from
                // OpenPlayer, skipping the splash, until the frame count reaches the target.
                if (_frameTarget > 0 && frame < _frameTarget) {
                    Next(Stage::OpenPlayer);
                    break;
                }
                _complete = true;
                std::printf("autoplay: tour complete after %d tour(s), %ld frames\n", _tours,
                            frame);
                if (!_folder.empty()) {
                    std::printf("autoplay: screenshots are in %s\n", _folder.c_str());
                }
                std::fflush(stdout);
                // Quits through the menu's own quit button, as a player would.
                ClickMember(_script->MenuSprite(AppScript::kQuitSlot));
                Next(Stage::Done);
            }
            break;
        // Nothing more happens; Complete reports the finished tour.
        case Stage::Done:
            break;
    }
}
