/*
 * Builds game-play reports as query texts and passes each to the framework's web-updater factory
 * with the tracker-report kind. TrackerLevelStart records the score, lives and second at which a
 * level begins and clears the pause total, and TrackerLevelPaused adds paused seconds to that
 * total. TrackerLevelEnd then sends the begin values next to the end values, so a level's start
 * must be recorded before its end is reported. The player and session ids fall back to 0 when the
 * script, its players config or the framework is null.
 */
#include "Tracker.h"

#include <cstdio>

#include "AppScript.h"
#include "ConfigFilePlayers.h"
#include "Framework.h"
#include "Ticks.h"
#include "WebUpdater.h"

Tracker::Tracker(Framework* framework, AppScript* script) : _framework(framework), _script(script) {
    SetName("Tracker");
}

Tracker::~Tracker() = default;

int Tracker::NowSeconds() {
    // Integer division drops the fraction, so a reading of 2999 gives 2.
    return static_cast<int>(Ticks::Now() / 1000);
}

int Tracker::CurrentPlayerId() {
    ConfigFilePlayers* players = _script ? _script->GetPlayersConfig() : nullptr;
    return players ? players->_currentPlayerId : 0;
}

int Tracker::SessionId() {
    return _framework ? _framework->GetSessionId() : 0;
}

void Tracker::Send(const std::string& report) {
    if (_framework) {
        _framework->CreateNewWebUpdater(WebUpdater::kTrackerReport, report, "");
    }
}

std::string Tracker::StartGameReport(const std::string& variant) {
    char buffer[kReportBufferSize];
    const int length = std::snprintf(
        buffer, sizeof buffer, "cmd=startgame&id=%d&session=%d&time=%d&name=%s&var=%s&ver=%s&api=1",
        CurrentPlayerId(), SessionId(), NowSeconds(), Debug::GetProductName().c_str(),
        variant.c_str(), Debug::GetProductVersion().c_str());
    // snprintf returns the length the full text would have had. A value at or above the buffer
    // size means the text was cut: for example, 1200 leaves 1007 characters and the terminator.
    if (length >= kReportBufferSize) {
        DebugVar(0, "Tracker report cut to %d bytes", kReportBufferSize - 1);
    }
    return buffer;
}

std::string Tracker::LevelEndReport(int level, int score, int lives, int endCause, int prevTime,
                                    const int (&misc)[10]) {
    char buffer[kReportBufferSize];
    std::snprintf(buffer, sizeof buffer,
                  "cmd=endlevel&id=%d&session=%d&level=%d&btime=%d&etime=%d&bscore=%d&escore=%d"
                  "&blives=%d&elives=%d&endcause=%d&prevtime=%d&pausetime=%d&misc1=%d&misc2=%d"
                  "&misc3=%d&misc4=%d&misc5=%d&misc6=%d&misc7=%d&misc8=%d&misc9=%d&misc10=%d",
                  CurrentPlayerId(), SessionId(), level, _beginTime, NowSeconds(), _beginScore,
                  score, _beginLives, lives, endCause, prevTime, _pauseTime, misc[0], misc[1],
                  misc[2], misc[3], misc[4], misc[5], misc[6], misc[7], misc[8], misc[9]);
    return buffer;
}

void Tracker::TrackerStartGame(const std::string& variant) {
    Send(StartGameReport(variant));
}

void Tracker::TrackerLevelStart(int score, int lives) {
    _beginScore = score;
    _beginLives = lives;
    _pauseTime = 0;
    _paused = false;
    _beginTime = NowSeconds();
}

// The pause's first second is marked; at resume the seconds since then are added, so the
// pause time holds every second the current level spent paused.
void Tracker::TrackerLevelPaused(bool resumed) {
    if (!resumed) {
        _timeMark = NowSeconds();
        _paused = true;
    } else if (_paused) {
        // A pause marked at 100 and resumed at 107 adds 7. A second pause before a resume moves
        // the mark, dropping the seconds before it.
        _pauseTime += NowSeconds() - _timeMark;
        _paused = false;
    }
}

void Tracker::TrackerLevelEnd(int level, int score, int lives, int endCause, int prevTime,
                              int misc1, int misc2, int misc3, int misc4, int misc5, int misc6,
                              int misc7, int misc8, int misc9, int misc10) {
    // The ten values are packed in order, so LevelEndReport can take them as one fixed-size array.
    const int misc[10] = {misc1, misc2, misc3, misc4, misc5, misc6, misc7, misc8, misc9, misc10};
    Send(LevelEndReport(level, score, lives, endCause, prevTime, misc));
}

int Tracker::GetLevelTimeMinusPauses() {
    // A pause still in progress is not yet subtracted. For example, a level begun at 100 with 15
    // paused seconds gives 45 at second 160.
    return NowSeconds() - _beginTime - _pauseTime;
}
