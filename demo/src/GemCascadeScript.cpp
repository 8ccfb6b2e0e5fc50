/*
 * Runs a match-three game on an 8-bit-era SDL cast, keeping a Board model and a grid of gem cast
 * members (_gems) that mirrors it cell for cell. Each gem's ID encodes its cell, so clicks and
 * drags come back as cells and lead to StartSwap. From there a chain of delayed states (swapped,
 * clear, fall, clear again, settled) animates one move and its cascades. TickTimer runs every
 * frame from DoScript and ends a level when its time is out. InitGame must run before the level
 * states: it loads the look once, builds the panel and registers the script for input, and
 * DestroyGame undoes all of it and records the best score.
 */
#include "GemCascadeScript.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberButton.h"
#include "CastMemberDialogResizable.h"
#include "CastMemberImage.h"
#include "CastMemberProgress.h"
#include "CastMemberText.h"
#include "Color.h"
#include "ConfigFile.h"
#include "DialogItem.h"
#include "Font.h"
#include "FrPoint.h"
#include "Framework.h"
#include "Sound.h"
#include "StringUtils.h"

namespace {

// The look file is read once by LoadGameLook, and the dialog file is read on the first
// ShowLevelDialog; both are then kept.
constexpr const char* kLookFile = "cfg/gemcascade.cfg";
constexpr const char* kLevelDialogFile = "cfg/dlevel.cfg";
constexpr int kGemPriority = 40;
// Cleared gems are moved from kGemPriority to this priority in ClearLines while they fade out.
constexpr int kDyingGemPriority = 30;
constexpr int kPanelPriority = 50;
constexpr int kTextPriority = 20;
// First argument of SetFrame is the picture within a gem's row of the sheet, the second the gem's
// kind; frame 0 is the plain gem, 1 starts the sparkle.
constexpr int kSelectedFrame = 5;
// Also the lowest allowed clearms, so _clearMs / kSparkleFrames in ClearLines is never below 1 ms
// per sparkle picture.
constexpr int kSparkleFrames = 4;
// The sparkle pictures of a gem's row in the sheet.
constexpr const char* kSparkleSequence = "1,2,3,4";
// The hint sparkles a frame every 90 ms, with a rest between sparkles.
constexpr int kHintFrameMs = 90;
// With 4 pictures at 90 ms, one sparkle lasts 360 ms and is followed by a 700 ms rest until the
// hint is stopped.
constexpr int kHintPauseMs = 700;

// Reading the key as text first tells a missing key (or one set to "none") apart from a real
// colour; both give the fallback.
Color ColorOf(ConfigFile* file, const std::string& section, const std::string& key,
              const Color& fallback) {
    if (std::string(file->Value(section, key, "none")) == "none") {
        return fallback;
    }
    return file->ValueAsColor(section, key, fallback);
}

// The value goes through double and is truncated toward zero, so 12.7 in the file gives 12.
int IntOf(ConfigFile* file, const std::string& section, const std::string& key, int fallback) {
    return static_cast<int>(static_cast<double>(file->Value(section, key, fallback)));
}

// A null member gives an all-zero rectangle; the casts fit SDL_Rect's 16-bit fields.
SDL_Rect RectOf(CastMember* member) {
    SDL_Rect rect{0, 0, 0, 0};
    if (member) {
        rect.x = static_cast<Sint16>(member->GetX());
        rect.y = static_cast<Sint16>(member->GetY());
        rect.w = static_cast<Uint16>(member->GetW());
        rect.h = static_cast<Uint16>(member->GetH());
    }
    return rect;
}

}  // namespace

GemCascadeScript::GemCascadeScript(Framework* framework, GameTime* gameTime)
    : AnimatedAppScript(framework, gameTime) {}

// Destroying the script tears the game down too, so a score reached in an unfinished game is still
// recorded when a board exists.
GemCascadeScript::~GemCascadeScript() {
    DestroyGame();
}

// Before the look is loaded every text falls back to the built-in wording.
std::string GemCascadeScript::Text(const std::string& key, const std::string& fallback) {
    if (!_look) {
        return fallback;
    }
    return std::string(_look->Value("text", key, fallback));
}

// A font from a section of the look file; the script owns it unless it is a registered one.
Font* GemCascadeScript::MakeFont(const std::string& section) {
    // Every font made here is listed in _fonts and released through ConfigFile::SafeFontDelete in
    // DestroyGame.
    Font* font = _look->GetFont(section);
    if (font) {
        _fonts.push_back(font);
    }
    return font;
}

// A number of the look file kept within what the game can work with; one outside is logged
// and replaced by the default.
int GemCascadeScript::Bounded(const std::string& section, const std::string& key, int fallback,
                              int low, int high) {
    // Example: [board]cellsize=300 is outside 8-200, so it is logged and 48 is used instead.
    const int value = IntOf(_look.get(), section, key, fallback);
    if (value < low || value > high) {
        DebugVar(-1, "%s: [%s]%s=%d is outside %d-%d; %d is used", kLookFile, section.c_str(),
                 key.c_str(), value, low, high, fallback);
        return fallback;
    }
    return value;
}

void GemCascadeScript::LoadGameLook() {
    // The look is loaded once per script; later games reuse it without reading the file again.
    if (_look) {
        return;
    }
    _look = std::make_unique<ConfigFile>(kLookFile);
    // The board's top-left corner; cells begin _border pixels further in on both axes.
    const FrPoint board = _look->ValueAsPoint("board", "pos", FrPoint(0, 0));
    _boardX = static_cast<int>(board.x);
    _boardY = static_cast<int>(board.y);
    _cellSize = Bounded("board", "cellsize", 48, 8, 200);
    _border = Bounded("board", "border", 14, 0, 200);
    _swapMs = Bounded("timing", "swapms", 180, 1, 5000);
    _clearMs = Bounded("timing", "clearms", 260, kSparkleFrames, 5000);
    _fallMs = Bounded("timing", "fallms", 320, 1, 5000);
    _fadeMs = Bounded("timing", "fadems", 500, 1, 5000);
    // How long the player may sit idle before a hint sparkles, 1 s to 10 min.
    _hintMs = Bounded("timing", "hintms", 8000, 1000, 600000);
}

void GemCascadeScript::InitGame() {
    LoadGameLook();
    // Any variant other than 1 or 2 is clamped to the nearer one; 2 reads the [timed] rules, 1 the
    // [classic] ones.
    _variant = std::clamp(GetGameVariant(), 1, 2);
    const std::string rules = _variant == 2 ? "timed" : "classic";
    _rules.seconds = Bounded(rules, "seconds", 120, 10, 3600);
    _rules.secondsLessPerLevel = Bounded(rules, "secondslessperlevel", 10, 0, 600);
    _rules.minimumSeconds = Bounded(rules, "minimumseconds", 45, 10, 3600);
    _rules.target = Bounded(rules, "target", 600, 30, 10000000);
    _rules.targetMorePerLevel = Bounded(rules, "targetmoreperlevel", 500, 0, 10000000);
    // The number of gem kinds is kept inside what Board allows for both the start and the ceiling.
    _rules.kinds = Bounded(rules, "kinds", 5, Board::kMinKinds, Board::kMaxKinds);
    _rules.maximumKinds = Bounded(rules, "maximumkinds", 7, Board::kMinKinds, Board::kMaxKinds);
    // Score and level start over for each new game, not for each level.
    _level = 1;
    _score = 0;
    _paused = false;
    // Must follow setting _variant, since the best score is kept per variant.
    LoadBest();
    GetCast()->SetBackground(std::string(_look->Value("background", "img", "gamebackdrop")));
    // The pointer lives in whichever cast is shown: bring it into the game's.
    _framework->ShowCursor();
    // DestroyGame clears this registration again.
    GetCast()->SetInputCatcher(this);
    // Built after LoadBest because the best text shows _best.
    BuildPanel();
}

void GemCascadeScript::LoadBest() {
    _best = 0;
    const std::string file = _framework->GetPlayerFileName();
    // Without a player file there is no profile: the best starts at 0 and RecordBest only updates
    // the text.
    if (file.empty()) {
        _profile.reset();
        return;
    }
    // A new player has no profile yet: it is written with her first score.
    _profile = std::make_unique<ConfigFile>(file, false, false, false, true);
    // A negative stored value is read as 0.
    _best = std::max(0, IntOf(_profile.get(), "best", _variant == 2 ? "timed" : "classic", 0));
}

void GemCascadeScript::RecordBest() {
    // Only a strictly higher score replaces the best, so ties write nothing.
    if (_score <= _best) {
        return;
    }
    _best = _score;
    if (_bestText) {
        _bestText->SetText(Text("best", "Best") + " " + StringUtils::FormatNum(_best));
    }
    if (_profile) {
        // Stored under [best] with the key "classic" or "timed" and flushed at once, so the record
        // is on disk before anything else happens.
        _profile->Write("best", _variant == 2 ? "timed" : "classic", _best);
        _profile->Flush();
    }
}

void GemCascadeScript::DestroyGame() {
    // The score is recorded while the board still exists; _board is the sign that a game was under
    // way.
    if (_board) {
        RecordBest();
    }
    _profile.reset();
    CloseLevelDialog();
    // TogglePause paused the framework as well, so a game torn down while paused releases that
    // pause here.
    if (_paused && _framework) {
        _framework->UnPauseGame(true);
    }
    _paused = false;
    DeleteGems();
    Cast* cast = GetGameCast();
    // Only members the game cast still holds are deleted.
    for (CastMember* member : _panelMembers) {
        if (cast && cast->Contains(member)) {
            cast->SafeDelete(member);
        }
    }
    _panelMembers.clear();
    // Null pointers make the Update and pause functions skip these members until BuildPanel runs
    // again.
    _scoreText = _levelText = _goalText = _bestText = _timeText = _pausedText = nullptr;
    _timeBar = nullptr;
    _pauseButton = _resumeButton = _menuButton = nullptr;
    if (Cast* game = GetGameCast()) {
        game->SetInputCatcher(nullptr);
    }
    _dragging = false;
    for (Font* font : _fonts) {
        ConfigFile::SafeFontDelete(font);
    }
    _fonts.clear();
    // The board goes last; without it TickTimer, TogglePause and PauseIfPlaying do nothing.
    _board.reset();
}

// The board picture, the panel beside it with the score, level, goal and timer, and the
// pause and menu buttons.
void GemCascadeScript::BuildPanel() {
    Cast* cast = GetCast();
    const auto image = [&](const std::string& sheet, const std::string& section) {
        const FrPoint pos = _look->ValueAsPoint(section, "pos", FrPoint(0, 0));
        auto* member = new CastMemberImage(cast, sheet, static_cast<int>(pos.x),
                                           static_cast<int>(pos.y), kPanelPriority, false);
        member->AllowInput(false);
        _panelMembers.push_back(member);
        return member;
    };
    // The board picture, the panel and the time bar's frame are plain images that take no input.
    image("board", "board");
    image("panel", "panel");
    image("progressframe", "timebarframe");
    const auto text = [&](const std::string& section, const std::string& words) {
        Font* font = MakeFont(section);
        const FrPoint pos = _look->ValueAsPoint(section, "pos", FrPoint(0, 0));
        const Color color = ColorOf(_look.get(), section, "col", Color(255, 233, 192));
        auto* member =
            new CastMemberText(cast, words, font, color, color,
                               ColorOf(_look.get(), section, "shadowcol", Color(60, 20, 70)),
                               IntOf(_look.get(), section, "width", 200), static_cast<int>(pos.x),
                               static_cast<int>(pos.y), kTextPriority);
        // Justify, shadow depth and width come from each section, with 1, 2 and 200 when the key
        // is absent.
        member->Justify(IntOf(_look.get(), section, "justify", 1));
        member->SetShadowDist(IntOf(_look.get(), section, "shadowdepth", 2));
        member->AllowInput(false);
        _panelMembers.push_back(member);
        return member;
    };
    text("scorecaption", Text("score", "SCORE"));
    _scoreText = text("score", "0");
    _levelText = text("level", "");
    _goalText = text("goal", "");
    _bestText = text("best", Text("best", "Best") + " " + StringUtils::FormatNum(_best));
    text("timecaption", Text("time", "TIME"));
    _timeText = text("timeleft", "");
    _pausedText = text("paused", Text("paused", "Paused"));
    // Shown only while the game is paused.
    _pausedText->Hide();

    const FrPoint barPos = _look->ValueAsPoint("timebar", "pos", FrPoint(0, 0));
    const FrPoint barDim = _look->ValueAsPoint("timebar", "dim", FrPoint(0, 0));
    // Drawn at kTextPriority + 5, so the bar gets a priority of its own next to the texts; its
    // size comes from [timebar]dim.
    _timeBar = new CastMemberProgress(
        cast, nullptr, ColorOf(_look.get(), "timebar", "framecol", Color(90, 40, 20)),
        ColorOf(_look.get(), "timebar", "fillcol", Color(255, 190, 60)), static_cast<int>(barDim.x),
        static_cast<int>(barDim.y), static_cast<int>(barPos.x), static_cast<int>(barPos.y),
        kTextPriority + 5);
    _timeBar->SetUnderColor(ColorOf(_look.get(), "timebar", "undercol", Color(70, 30, 60)));
    _timeBar->AllowInput(false);
    _panelMembers.push_back(_timeBar);

    const auto button = [&](const std::string& sheet, const std::string& section, int id) {
        const FrPoint pos = _look->ValueAsPoint(section, "pos", FrPoint(0, 0));
        auto* member = new CastMemberButton(cast, sheet, id, static_cast<int>(pos.x),
                                            static_cast<int>(pos.y), kTextPriority);
        member->SetButtonListener(this);
        _panelMembers.push_back(member);
        return member;
    };
    // Pause and resume share a position and an ID; TogglePause shows one and hides the other, and
    // both reach TogglePause through ButtonClicked.
    _pauseButton = button("buttonpause", "pausebutton", kPauseButton);
    _resumeButton = button("buttonresume", "pausebutton", kPauseButton);
    _resumeButton->Hide();
    _menuButton = button("buttonmenu", "menubutton", kMenuButton);
}

// With the defaults 120, 10 and 45: level 1 has 120 s, level 5 has 80 s, and level 9 would have 40
// s but gets the floor of 45 s.
int GemCascadeScript::LevelSeconds() const {
    return std::max(_rules.minimumSeconds,
                    _rules.seconds - _rules.secondsLessPerLevel * (_level - 1));
}

// The target is for the game's running score, not the level's: with defaults 600 and 500, level 3
// ends at a total of 1600.
int GemCascadeScript::LevelTarget() const {
    return _rules.target + _rules.targetMorePerLevel * (_level - 1);
}

void GemCascadeScript::StartLevel() {
    DeleteGems();
    // One more kind every second level: with 5 and a ceiling of 7, levels 1-2 have 5 kinds, 3-4
    // have 6, and 5 on have 7.
    const int kinds = std::min(_rules.maximumKinds, _rules.kinds + (_level - 1) / 2);
    // A fixed seed from SetBoardSeed makes identical play give identical boards; otherwise the
    // clock seeds it. Level and score are mixed in so each level gets a different board.
    const auto seed = _boardSeed ? *_boardSeed : static_cast<std::uint32_t>(std::time(nullptr));
    _board = std::make_unique<Board>(kinds, seed + _level * 7919 + _score);
    _board->FillWithoutMatches();
    _levelStartScore = _score;
    _elapsedMs = 0;
    // Restarting the tick here keeps the time spent in the level dialog out of the new level's
    // clock.
    _lastTick = GetAnimationManager()->GetCurrentFrameTime();
    // -1 matches no real value, so UpdateTimer writes both the bar and the clock on its first
    // call.
    _shownPercent = -1;
    _shownSeconds = -1;
    BuildGems();
    UpdateScore();
    UpdateLevelText();
    UpdateTimer();
}

// Example: board at x 100 with border 14 and cells of 48, column 2 starts at 100 + 14 + 96 = 210.
int GemCascadeScript::CellX(int column) const {
    return _boardX + _border + column * _cellSize;
}

int GemCascadeScript::CellY(int row) const {
    return _boardY + _border + row * _cellSize;
}

SDL_Rect GemCascadeScript::CellRect(int column, int row) const {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(CellX(column));
    rect.y = static_cast<Sint16>(CellY(row));
    rect.w = rect.h = static_cast<Uint16>(_cellSize);
    return rect;
}

SDL_Rect GemCascadeScript::MenuButtonRect() const {
    return RectOf(_menuButton);
}

SDL_Rect GemCascadeScript::PauseButtonRect() const {
    return RectOf(_pauseButton);
}

// The ID packs the cell as kFirstGemId + row * kSize + column, and ButtonClicked unpacks it;
// startY lets a falling gem begin away from its cell.
CastMemberImage* GemCascadeScript::MakeGem(int column, int row, int kind, int startY) {
    auto* gem = new CastMemberImage(GetCast(), "gems", CellX(column), startY, kGemPriority, false);
    gem->SetFrame(0, kind);
    gem->SetID(kFirstGemId + row * Board::kSize + column);
    gem->SetButtonListener(this);
    gem->SetName("Gem");
    return gem;
}

void GemCascadeScript::BuildGems() {
    for (int row = 0; row < Board::kSize; ++row) {
        for (int column = 0; column < Board::kSize; ++column) {
            CastMemberImage* gem = MakeGem(column, row, _board->At(column, row), CellY(row));
            gem->SetAlpha(0);
            // The fade takes 25 ms longer for each step from the top-left cell, so the board fills
            // in as a diagonal sweep.
            gem->FadeIn(255, 300 + 25 * (row + column), nullptr);
            _gems[row][column] = gem;
        }
    }
}

void GemCascadeScript::DeleteGems() {
    // The hint and the selection point at gems removed here, so both are dropped with them.
    _hintShown = false;
    _idleMs = 0;
    Cast* cast = GetGameCast();
    const auto remove = [cast](CastMemberImage* gem) {
        if (gem && cast && cast->Contains(gem)) {
            cast->SafeDelete(gem);
        }
    };
    // Slots are nulled so no later pass reads a deleted gem.
    for (auto& row : _gems) {
        for (CastMemberImage*& gem : row) {
            remove(gem);
            gem = nullptr;
        }
    }
    for (CastMemberImage* gem : _dyingGems) {
        remove(gem);
    }
    _dyingGems.clear();
    _hasSelection = false;
}

void GemCascadeScript::DoState(int state) {
    // The base class handles its own states first; this switch only adds the game's.
    AnimatedAppScript::DoState(state);
    switch (state) {
        case kStateNewGame:
            // The shell hands over a faded-out screen: the board fades in as it is dealt.
            GetAnimationManager()->FadeIn(static_cast<unsigned>(_fadeMs), nullptr);
            // The second argument of ChangeState is the wait before the state is run; 1 moves on
            // almost at once.
            ChangeState(kStateNewLevel, 1);
            break;
        case kStateNewLevel:
            StartLevel();
            ChangeState(kStateIdle, 1);
            break;
        // A move runs swapped, then clear, and fall and clear in turn while lines remain, then
        // settled; each step waits out the animation started before it.
        case kStateSwapped:
            ResolveSwap();
            break;
        case kStateSwappedBack:
            ChangeState(kStateIdle, 1);
            break;
        case kStateClear:
            ClearLines();
            break;
        case kStateFall:
            DropGems();
            break;
        case kStateSettled:
            Settle();
            break;
        case kStateLevelDone:
            ShowLevelDialog(true);
            break;
        case kStateTimeUp:
            ShowLevelDialog(false);
            break;
        default:
            break;
    }
}

void GemCascadeScript::DoScript(unsigned now) {
    AnimatedAppScript::DoScript(now);
    // Runs every frame after the base script, so the clock and the hint follow the frame time.
    TickTimer(now);
}

void GemCascadeScript::TickTimer(unsigned now) {
    // Play covers the states from kStateIdle up to, not including, kStateLevelDone, which relies
    // on their order in the enum.
    const bool inPlay = _state >= kStateIdle && _state < kStateLevelDone && _board;
    if (!inPlay || _paused) {
        // Keeping _lastTick current while paused or out of play means resuming adds no jump of
        // time.
        _lastTick = now;
        return;
    }
    _elapsedMs += now - _lastTick;
    const bool waitingForMove = _state == kStateIdle && !_hasSelection;
    // Idle time grows only while the game waits for a move with nothing selected; any other frame
    // resets it.
    _idleMs = waitingForMove ? _idleMs + (now - _lastTick) : 0;
    _lastTick = now;
    // One hint per idle stretch: _hintShown stays set until StopHint or DeleteGems.
    if (waitingForMove && !_hintShown && _idleMs >= static_cast<unsigned>(_hintMs)) {
        ShowHint();
    }
    UpdateTimer();
    // Time runs out only between moves, so a cascade under way always finishes and scores.
    if (_state == kStateIdle && _elapsedMs >= static_cast<unsigned>(LevelSeconds()) * 1000u) {
        Deselect();
        PlaySound("AU_TIMEUP");
        ChangeState(kStateTimeUp, 1);
    }
}

void GemCascadeScript::UpdateTimer() {
    const unsigned total = static_cast<unsigned>(LevelSeconds()) * 1000u;
    // Example: 120 s total and 30500 ms elapsed leave 89500 ms, giving 74 percent and (89500 +
    // 999) / 1000 = 90 seconds, shown as "1:30".
    const unsigned left = _elapsedMs >= total ? 0 : total - _elapsedMs;
    const int percent = static_cast<int>(100u * left / total);
    // Rounding up shows 0:00 only once no time is left.
    const int seconds = static_cast<int>((left + 999) / 1000);
    // Only what changed is touched: the bar and the clock text change about once a second.
    if (_timeBar && percent != _shownPercent) {
        _timeBar->SetPercent(percent);
        _shownPercent = percent;
    }
    if (_timeText && seconds != _shownSeconds) {
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
        _timeText->SetText(text);
        _shownSeconds = seconds;
    }
}

void GemCascadeScript::UpdateScore() {
    if (_scoreText) {
        _scoreText->SetText(StringUtils::FormatNum(_score));
    }
}

void GemCascadeScript::UpdateLevelText() {
    if (_levelText) {
        _levelText->SetText(Text("level", "LEVEL") + " " + std::to_string(_level));
    }
    if (_goalText) {
        _goalText->SetText(Text("goal", "Goal") + " " + StringUtils::FormatNum(LevelTarget()));
    }
}

void GemCascadeScript::PlaySound(const char* name) {
    Sound::Play(name, nullptr);
}

// ---- Input ----

void GemCascadeScript::ButtonClicked(int id, int button) {
    // A gem's ID gives its cell: the index modulo kSize is the column and the quotient the row.
    if (id >= kFirstGemId && id < kFirstGemId + Board::kSize * Board::kSize) {
        const int cell = id - kFirstGemId;
        ClickCell(cell % Board::kSize, cell / Board::kSize);
        return;
    }
    if (id == kPauseButton) {
        PlaySound("AU_DIALOG_SELECT");
        TogglePause();
        return;
    }
    if (id == kMenuButton) {
        PlaySound("AU_DIALOG_SELECT");
        // The menu acts only from idle up to the dialog, and a paused game is unpaused first so
        // the framework pause is released.
        if (_state >= kStateIdle && _state < kStateWaitDialog) {
            if (_paused) {
                TogglePause();
            }
            ChangeState(kStateReturnToMenu);
        }
        return;
    }
    AnimatedAppScript::ButtonClicked(id, button);
}

bool GemCascadeScript::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    AnimatedAppScript::KeyDown(key, mod, unicode, alphaNumeric);
    // The base script always sees the key; P, Pause and Escape toggle the pause only while a level
    // is in play.
    if (_state >= kStateIdle && _state < kStateLevelDone &&
        (key == SDLK_p || key == SDLK_PAUSE || key == SDLK_ESCAPE)) {
        TogglePause();
        return true;
    }
    return false;
}

bool GemCascadeScript::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    // The splash takes Return, Space and Escape to skip the show; in the game they are free.
    if (_state >= kFirstGameState) {
        return false;
    }
    return AnimatedAppScript::KeyUp(key, mod, unicode, alphaNumeric);
}

void GemCascadeScript::TogglePause() {
    // Pausing is only possible with a board and a play state, the same range TickTimer counts time
    // in.
    if (!_board || _state < kStateIdle || _state >= kStateLevelDone) {
        return;
    }
    // A sparkling hint is stopped before the gems are hidden or shown again.
    StopHint();
    _paused = !_paused;
    // The board is hidden while paused, so a pause cannot be used to study it.
    ShowGems(!_paused);
    if (_paused) {
        Deselect();
        // The framework is paused too; DestroyGame and the menu button release it if the game ends
        // while paused.
        _framework->PauseGame(true, true);
        _pausedText->Show();
        _pauseButton->Hide();
        _resumeButton->Show();
    } else {
        _framework->UnPauseGame(true);
        _pausedText->Hide();
        _resumeButton->Hide();
        _pauseButton->Show();
    }
}

void GemCascadeScript::ShowHint() {
    Board::Cell other;
    // HasMove names one gem of a possible swap in _hintCell; the other cell is not used.
    if (!_board || !_board->HasMove(&_hintCell, &other)) {
        return;
    }
    CastMemberImage* gem = _gems[_hintCell.row][_hintCell.column];
    if (!gem) {
        return;
    }
    gem->SetFrame(1, _board->At(_hintCell));
    gem->NewFrameSequence(kSparkleSequence);
    // A loop count of -1 keeps it sparkling until StopHint.
    gem->Loop(kHintFrameMs, -1, 0, kHintPauseMs);
    _hintShown = true;
}

void GemCascadeScript::StopHint() {
    // Any move or pause restarts the idle time even when no hint is shown.
    _idleMs = 0;
    if (!_hintShown) {
        return;
    }
    _hintShown = false;
    CastMemberImage* gem = _gems[_hintCell.row][_hintCell.column];
    if (gem && _board) {
        gem->StopLooping();
        // The sparkle sequence is dropped and the gem returns to its plain picture.
        gem->NewFrameSequence(nullptr, 0, true);
        gem->SetFrame(0, _board->At(_hintCell));
    }
}

void GemCascadeScript::PauseIfPlaying() {
    // Used when the window loses focus or is minimized; an already paused game or one out of play
    // is left alone.
    if (!_paused && _board && _state >= kStateIdle && _state < kStateLevelDone) {
        TogglePause();
    }
}

void GemCascadeScript::ShowGems(bool show) {
    for (auto& row : _gems) {
        for (CastMemberImage* gem : row) {
            if (gem) {
                gem->Show(show);
            }
        }
    }
}

bool GemCascadeScript::CellAt(int x, int y, Board::Cell* cell) const {
    const int left = _boardX + _border;
    const int top = _boardY + _border;
    // Integer division truncates toward zero, so a point just left of or above the board would map
    // to cell 0; this check stops that, and Board::Inside limits the right and bottom.
    if (x < left || y < top) {
        return false;
    }
    *cell = {(x - left) / _cellSize, (y - top) / _cellSize};
    return Board::Inside(cell->column, cell->row);
}

void GemCascadeScript::MouseDown(int x, int y, int /*button*/, bool /*handled*/) {
    // A drag starts only from a press on a cell while moves are accepted.
    _dragging = AcceptsMoves() && CellAt(x, y, &_dragFrom);
    _dragX = x;
    _dragY = y;
}

void GemCascadeScript::MouseDrag(int x, int y, bool /*handled*/) {
    DragTo(x, y);
}

void GemCascadeScript::MouseUp(int x, int y, int /*button*/, bool /*handled*/) {
    // A release that has moved far enough still swaps, even without a drag event before it.
    DragTo(x, y);
    _dragging = false;
}

// Half a cell's way toward a neighbour is enough: the gem swaps with the one on that side.
void GemCascadeScript::DragTo(int x, int y) {
    if (!_dragging) {
        return;
    }
    const int dx = x - _dragX;
    const int dy = y - _dragY;
    // Example: with cells of 48, the pointer must move 24 pixels on one axis before anything
    // happens.
    if (std::max(std::abs(dx), std::abs(dy)) < _cellSize / 2) {
        return;
    }
    // The press is used up here, so one drag swaps at most once even if the target is rejected.
    _dragging = false;
    Board::Cell to = _dragFrom;
    // The longer axis decides the direction; an equal move goes sideways.
    if (std::abs(dx) >= std::abs(dy)) {
        to.column += dx > 0 ? 1 : -1;
    } else {
        to.row += dy > 0 ? 1 : -1;
    }
    if (!AcceptsMoves() || !Board::AreNeighbours(_dragFrom, to)) {
        return;
    }
    StopHint();
    Deselect();
    ++_dragSwaps;
    StartSwap(_dragFrom, to);
}

void GemCascadeScript::ClickCell(int column, int row) {
    // Clicks follow one rule: the first selects, the same gem again deselects, a neighbour swaps
    // with the selection, and any other gem becomes the new selection.
    if (!AcceptsMoves() || !Board::Inside(column, row)) {
        return;
    }
    StopHint();
    const Board::Cell cell{column, row};
    if (!_hasSelection) {
        Select(column, row);
        return;
    }
    if (cell == _selected) {
        Deselect();
        return;
    }
    if (Board::AreNeighbours(cell, _selected)) {
        const Board::Cell first = _selected;
        Deselect();
        StartSwap(first, cell);
        return;
    }
    Deselect();
    Select(column, row);
}

void GemCascadeScript::Select(int column, int row) {
    CastMemberImage* gem = _gems[row][column];
    if (!gem) {
        return;
    }
    PlaySound("AU_SELECT");
    _hasSelection = true;
    _selected = {column, row};
    // The selected gem is drawn with picture kSelectedFrame of its kind until Deselect.
    gem->SetFrame(kSelectedFrame, _board->At(column, row));
}

void GemCascadeScript::Deselect() {
    if (!_hasSelection) {
        return;
    }
    _hasSelection = false;
    CastMemberImage* gem = _gems[_selected.row][_selected.column];
    if (gem && _board) {
        gem->SetFrame(0, _board->At(_selected.column, _selected.row));
    }
}

// ---- The board's moves ----

void GemCascadeScript::AnimateSwap(Board::Cell a, Board::Cell b) {
    // The pointers are swapped first, so each gem takes the ID and the target of the cell it moves
    // to.
    std::swap(_gems[a.row][a.column], _gems[b.row][b.column]);
    for (const Board::Cell cell : {a, b}) {
        CastMemberImage* gem = _gems[cell.row][cell.column];
        gem->SetID(kFirstGemId + cell.row * Board::kSize + cell.column);
        gem->MoveTo(CellX(cell.column), CellY(cell.row), _swapMs, TransformStartEndSlow, 1.0f);
    }
}

void GemCascadeScript::StartSwap(Board::Cell a, Board::Cell b) {
    PlaySound("AU_SWAP");
    _swapA = a;
    _swapB = b;
    // The board swaps at once; ResolveSwap judges the move on the swapped board while the gems are
    // still moving.
    _board->Swap(a, b);
    AnimateSwap(a, b);
    // The chain counts the clearing passes of this one move and scales its score.
    _chain = 0;
    ChangeState(kStateSwapped, _swapMs + 20);
}

void GemCascadeScript::ResolveSwap() {
    if (_board->FindLines().empty()) {
        // Not a move: the gems go back where they were.
        _board->Swap(_swapA, _swapB);
        AnimateSwap(_swapA, _swapB);
        ChangeState(kStateSwappedBack, _swapMs + 20);
        return;
    }
    ChangeState(kStateClear, 1);
}

// One step of a cascade: the lines sparkle, shrink and fade; the points go up.
void GemCascadeScript::ClearLines() {
    // Each pass clears every current line; DropGems returns here, and the cascade ends when a pass
    // finds none.
    const std::vector<Board::Line> lines = _board->FindLines();
    if (lines.empty()) {
        ChangeState(kStateSettled, 1);
        return;
    }
    ++_chain;
    // Later passes of a chain are scored with their higher chain count.
    _score += Board::ScoreFor(lines, _chain);
    UpdateScore();
    PlaySound(_chain > 1 ? "AU_CASCADE" : "AU_MATCH");
    const std::vector<Board::Cell> cells = Board::CellsOf(lines);
    _clearedGems += static_cast<int>(cells.size());
    for (const Board::Cell& cell : cells) {
        CastMemberImage* gem = _gems[cell.row][cell.column];
        // The slot is emptied at once; the gem lives on in _dyingGems until DropGems deletes it.
        _gems[cell.row][cell.column] = nullptr;
        if (!gem) {
            continue;
        }
        // ID 0 and no listener keep a fading gem from being clicked as if it still held its cell.
        gem->SetID(0);
        gem->SetButtonListener(nullptr);
        gem->AllowInput(false);
        gem->SetPriority(kDyingGemPriority);
        // High detail lets the gem sparkle as it goes.
        if (_framework->GetHighDetail()) {
            gem->SetFrame(1, _board->At(cell));
            gem->NewFrameSequence(kSparkleSequence);
            // Example: with 260 ms to clear, each sparkle picture shows for 65 ms and the sequence
            // plays once.
            gem->Loop(_clearMs / kSparkleFrames, 1, 0, 0);
        }
        gem->ScaleTo(1.6f, _clearMs, nullptr, TransformDecelerating);
        gem->FadeOut(0, _clearMs, nullptr);
        _dyingGems.push_back(gem);
    }
    // The board cells are cleared only after their kinds were read for the sparkle frame.
    _board->Clear(cells);
    ChangeState(kStateFall, _clearMs + 20);
}

// The gems above the holes fall with gravity's ease and new ones drop in from the top.
void GemCascadeScript::DropGems() {
    Cast* cast = GetCast();
    // The dying gems' fade is over by now, so they are deleted.
    for (CastMemberImage* gem : _dyingGems) {
        if (cast->Contains(gem)) {
            cast->SafeDelete(gem);
        }
    }
    _dyingGems.clear();
    const std::vector<Board::Fall> falls = _board->CollapseAndRefill();
    // The falls of a column come bottom first, so a gem leaves its cell before another lands
    // in it; new gems then take the cells left at the top.
    std::array<std::array<CastMemberImage*, Board::kSize>, Board::kSize> moved = _gems;
    for (const Board::Fall& fall : falls) {
        if (!fall.isNew) {
            moved[fall.fromRow][fall.column] = nullptr;
            moved[fall.toRow][fall.column] = _gems[fall.fromRow][fall.column];
        }
    }
    for (const Board::Fall& fall : falls) {
        if (fall.isNew) {
            // A new gem starts at the row its fall comes from and fades in while it drops.
            CastMemberImage* gem = MakeGem(fall.column, fall.toRow, fall.kind, CellY(fall.fromRow));
            gem->SetAlpha(0);
            gem->FadeIn(255, _fallMs, nullptr);
            moved[fall.toRow][fall.column] = gem;
        }
    }
    _gems = moved;
    for (const Board::Fall& fall : falls) {
        CastMemberImage* gem = _gems[fall.toRow][fall.column];
        if (!gem) {
            continue;
        }
        // Every gem that fell gets the ID of its new cell, so clicks reach the right cell.
        gem->SetID(kFirstGemId + fall.toRow * Board::kSize + fall.column);
        gem->MoveTo(CellX(fall.column), CellY(fall.toRow), _fallMs, TransformAccelerating, 1.0f);
    }
    PlaySound("AU_FALL");
    // Back to the clear step, since fallen gems may have formed new lines.
    ChangeState(kStateClear, _fallMs + 30);
}

void GemCascadeScript::Settle() {
    // A level ends only when a whole move has settled, never in the middle of a cascade.
    if (_score >= LevelTarget()) {
        PlaySound("AU_LEVELUP");
        ChangeState(kStateLevelDone, 400);
        return;
    }
    // A board without moves is shuffled and its gems rebuilt, so the player is never stuck.
    if (!_board->HasMove()) {
        _board->Shuffle();
        DeleteGems();
        BuildGems();
    }
    ChangeState(kStateIdle, 1);
}

// ---- The level-end dialog ----

void GemCascadeScript::ShowLevelDialog(bool levelDone) {
    // The best is recorded at every level's end, not only at game over.
    RecordBest();
    CloseLevelDialog();
    if (!_dialogLook) {
        _dialogLook = std::make_unique<ConfigFile>(kLevelDialogFile, _framework->GetThemeConfig(),
                                                   false, false, false, false);
    }
    auto* dialog =
        new CastMemberDialogResizable(_dialogLook.get(), GetCast(), kLevelDialog, nullptr, this);
    _levelDialog = dialog;
    // The section chosen picks the dialog's layout: "leveldone" or "timeup".
    dialog->Init(_dialogLook.get(), levelDone ? "leveldone" : "timeup");
    if (DialogItem* item = dialog->GetItemByID(kDialogTextItem)) {
        const std::string line =
            levelDone ? Text("levelscore", "Score") + " " + StringUtils::FormatNum(_score)
                      : Text("finalscore", "Final score") + " " + StringUtils::FormatNum(_score);
        item->SetText(line);
    }
    dialog->Show(0, 0, -1, -1, false, 200);
    ChangeState(kStateWaitDialog, 1);
}

void GemCascadeScript::CloseLevelDialog() {
    if (!_levelDialog) {
        return;
    }
    Cast* cast = _levelDialog->GetCast();
    if (cast && cast->IsDialogAttached(_levelDialog)) {
        cast->DetachDialog(_levelDialog);
    }
    // A dialog the cast knows, shown or already removed, goes through SafeDelete; any other is
    // deleted directly.
    if (cast && (cast->Contains(_levelDialog) || cast->RemovedMembersContains(_levelDialog))) {
        cast->SafeDelete(_levelDialog);
    } else {
        delete _levelDialog;
    }
    _levelDialog = nullptr;
}

void GemCascadeScript::DialogButtonClicked(int dialogId, int itemId, int button) {
    if (dialogId != kLevelDialog) {
        AnimatedAppScript::DialogButtonClicked(dialogId, itemId, button);
        return;
    }
    PlaySound("AU_DIALOG_SELECT");
    // Next raises the level and deals a new board; again restarts the game; any other item returns
    // to the menu.
    if (itemId == kNextItem) {
        ++_level;
        ChangeState(kStateNewLevel, 300);
    } else if (itemId == kAgainItem) {
        ChangeState(kStatePlayAgain);
    } else {
        ChangeState(kStateReturnToMenu);
    }
}
