#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnimatedAppScript.h"
#include "Board.h"
#include "InputCatcher.h"

class CastMember;
class CastMemberButton;
class CastMemberDialog;
class CastMemberImage;
class CastMemberProgress;
class CastMemberText;
class ConfigFile;
class Font;

// Gem Cascade's script: the shell's keyframed splash, menu and dialogs, then the game itself
// in states from 100 upward: swaps, clears, falls and cascades, the level timer, pausing and
// the level-end dialog.
class GemCascadeScript : public AnimatedAppScript, public InputCatcher {
public:
    // The game's own states.
    static constexpr int kStateNewGame = 100;
    static constexpr int kStateNewLevel = 101;
    static constexpr int kStateIdle = 110;
    static constexpr int kStateSwapped = 120;
    static constexpr int kStateSwappedBack = 125;
    static constexpr int kStateClear = 130;
    static constexpr int kStateFall = 131;
    static constexpr int kStateSettled = 140;
    static constexpr int kStateLevelDone = 150;
    static constexpr int kStateTimeUp = 160;
    static constexpr int kStateWaitDialog = 170;

    // Ids of the game's buttons and of its dialog.
    static constexpr int kMenuButton = 200;
    static constexpr int kPauseButton = 201;
    static constexpr int kFirstGemId = 1000;
    static constexpr int kLevelDialog = 50;
    static constexpr int kNextItem = 30;
    static constexpr int kAgainItem = 31;
    static constexpr int kLevelMenuItem = 32;
    static constexpr int kDialogTextItem = 21;

    GemCascadeScript(Framework* framework, GameTime* gameTime);
    ~GemCascadeScript() override;

    void InitGame() override;
    void DestroyGame() override;
    void DoState(int state) override;
    void DoScript(unsigned now) override;
    void ButtonClicked(int id, int button) override;
    void DialogButtonClicked(int dialogId, int itemId, int button) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    // Dragging a gem onto its neighbour swaps the two, as two clicks do.
    void MouseDown(int x, int y, int button, bool handled) override;
    void MouseDrag(int x, int y, bool handled) override;
    void MouseUp(int x, int y, int button, bool handled) override;

    // Boards dealt from this seed instead of the time of day, so a replayed run deals the same.
    void SetBoardSeed(std::uint32_t seed) { _boardSeed = seed; }

    // What the autoplay driver and the tests look at.
    Board* GetBoard() { return _board.get(); }
    bool AcceptsMoves() const { return _state == kStateIdle && !_paused; }
    bool Paused() const { return _paused; }
    int Score() const { return _score; }
    int Level() const { return _level; }
    int Best() const { return _best; }
    int ClearedGems() const { return _clearedGems; }
    int DragSwaps() const { return _dragSwaps; }
    bool HintShown() const { return _hintShown; }
    CastMemberDialog* GetLevelDialog() { return _levelDialog; }
    // The menu's members by slot (start buttons 0-9, rules, options, quit, player button).
    CastMember* MenuSprite(int slot) { return _menuSprites[slot]; }
    // The screen point at the middle of a cell.
    SDL_Rect CellRect(int column, int row) const;
    // The screen point of the game's menu and pause buttons.
    SDL_Rect MenuButtonRect() const;
    SDL_Rect PauseButtonRect() const;
    void TogglePause();
    // Pauses a game in play; nothing otherwise.
    void PauseIfPlaying();
    // Clicks on a cell, as the mouse does.
    void ClickCell(int column, int row);

private:
    struct Rules {
        int seconds = 120;
        int secondsLessPerLevel = 10;
        int minimumSeconds = 45;
        int target = 600;
        int targetMorePerLevel = 500;
        int kinds = 5;
        int maximumKinds = 7;
    };

    std::string Text(const std::string& key, const std::string& fallback);
    int Bounded(const std::string& section, const std::string& key, int fallback, int low,
                int high);
    Font* MakeFont(const std::string& section);
    void LoadGameLook();
    void BuildPanel();
    void StartLevel();
    void BuildGems();
    void DeleteGems();
    CastMemberImage* MakeGem(int column, int row, int kind, int startY);
    int CellX(int column) const;
    int CellY(int row) const;
    bool CellAt(int x, int y, Board::Cell* cell) const;
    void DragTo(int x, int y);
    void ShowGems(bool show);
    // After a while without a move, one gem of a possible move sparkles as a hint.
    void ShowHint();
    void StopHint();
    void Select(int column, int row);
    void Deselect();
    void StartSwap(Board::Cell a, Board::Cell b);
    void AnimateSwap(Board::Cell a, Board::Cell b);
    void ResolveSwap();
    void ClearLines();
    void DropGems();
    void Settle();
    void ShowLevelDialog(bool levelDone);
    void CloseLevelDialog();
    void UpdateScore();
    // The player's best score for this way of playing, kept in her profile file.
    void LoadBest();
    void RecordBest();
    void UpdateLevelText();
    void UpdateTimer();
    void TickTimer(unsigned now);
    int LevelSeconds() const;
    int LevelTarget() const;
    void PlaySound(const char* name);

    std::unique_ptr<ConfigFile> _look;
    std::unique_ptr<Board> _board;
    std::unique_ptr<ConfigFile> _profile;
    int _best = 0;
    Rules _rules;
    int _variant = 1;
    int _level = 1;
    int _score = 0;
    std::optional<std::uint32_t> _boardSeed;
    int _levelStartScore = 0;
    int _chain = 0;
    int _clearedGems = 0;
    int _dragSwaps = 0;
    bool _paused = false;

    // The level timer counts frame time only while the board is in play and not paused.
    unsigned _lastTick = 0;
    unsigned _elapsedMs = 0;
    int _shownPercent = -1;
    int _shownSeconds = -1;

    int _boardX = 40;
    int _boardY = 94;
    int _cellSize = 48;
    int _border = 14;
    int _swapMs = 180;
    int _clearMs = 260;
    int _fallMs = 320;
    int _fadeMs = 500;
    int _hintMs = 8000;
    unsigned _idleMs = 0;
    bool _hintShown = false;
    Board::Cell _hintCell;

    std::array<std::array<CastMemberImage*, Board::kSize>, Board::kSize> _gems{};
    std::vector<CastMemberImage*> _dyingGems;
    bool _hasSelection = false;
    bool _dragging = false;
    Board::Cell _dragFrom;
    int _dragX = 0;
    int _dragY = 0;
    Board::Cell _selected;
    Board::Cell _swapA;
    Board::Cell _swapB;

    std::vector<CastMember*> _panelMembers;
    CastMemberText* _scoreText = nullptr;
    CastMemberText* _levelText = nullptr;
    CastMemberText* _goalText = nullptr;
    CastMemberText* _bestText = nullptr;
    CastMemberText* _timeText = nullptr;
    CastMemberText* _pausedText = nullptr;
    CastMemberProgress* _timeBar = nullptr;
    CastMemberButton* _pauseButton = nullptr;
    CastMemberButton* _resumeButton = nullptr;
    CastMemberButton* _menuButton = nullptr;
    std::vector<Font*> _fonts;
    std::unique_ptr<ConfigFile> _dialogLook;
    CastMemberDialog* _levelDialog = nullptr;
};
