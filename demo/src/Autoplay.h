#pragma once

#include <SDL.h>

#include <set>
#include <string>

class CastMember;
class CastMemberDialog;
class GemCascadeGame;
class GemCascadeScript;
struct GameOptions;

// Plays the game through real SDL events, one step per frame: the splash, the menu, the player,
// options and rules dialogs, a game with moves that clear gems, the pause and the way back to the
// menu, then quits. It saves a screenshot of each screen and can repeat the tour until a number
// of frames has run.
class Autoplay {
public:
    Autoplay(GemCascadeGame* game, GemCascadeScript* script, const GameOptions& options);

    void Step(long frame);
    bool Complete() const { return _complete; }

private:
    enum class Stage {
        Splash,
        Menu,
        OpenPlayer,
        EnterName,
        PlayAs,
        PressDelete,
        DeleteName,
        ClosePlayAs,
        Options,
        CloseOptions,
        HighDetail,
        OptionsOk,
        Rules,
        RulesPage,
        CloseRules,
        StartGame,
        Moves,
        Pause,
        Resume,
        FocusLost,
        FocusBack,
        LevelEnd,
        PlayAgain,
        NextLevel,
        BackToMenu,
        Quit,
        Done
    };

    void Next(Stage stage);
    bool Waited(int frames) const { return _waited >= frames; }
    // Reports a screen or step reached, once (true the first time); Shot also saves the
    // screen's picture then.
    bool Reached(const std::string& name);
    void Shot(const std::string& name);
    void Click(int x, int y);
    void ClickMember(CastMember* member);
    void ClickDialogItem(CastMemberDialog* dialog, int itemId, int yOffset = -1);
    void Key(SDLKey key, Uint16 unicode);
    void PushFocus(bool gained);
    void Type(const std::string& text);
    static bool Settled(CastMemberDialog* dialog);
    bool PlayMove(bool drag);
    // Repeated tours take turns: Classic, then Time Rush, then Classic again...
    bool TimeRushTour() const { return _tours % 2 == 1; }
    const char* StageName() const;

    GemCascadeGame* _game;
    GemCascadeScript* _script;
    std::string _folder;
    long _frameTarget;
    Stage _stage = Stage::Splash;
    int _waited = 0;
    int _moves = 0;
    int _clearFrames = 0;
    int _levelBefore = 0;
    int _tours = 0;
    long _frame = 0;
    bool _complete = false;
    std::set<std::string> _reached;
    struct Point {
        int x;
        int y;
    };
    // Where a drag begun on the previous frame lets go; x < 0 when none is under way.
    Point _pendingDrop{-1, -1};
};
