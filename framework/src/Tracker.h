#pragma once

#include <string>

#include "Debug.h"

class AppScript;
class Framework;

// Game-play reports (a game's start, each level's end) formatted as query texts and handed to a
// new web-updater worker. Times are whole seconds since the library started.
class Tracker : public Debug {
public:
    // The reports are formatted into a buffer of this size; a longer text (a very long product
    // name, version or variant) is cut to fit.
    static constexpr int kReportBufferSize = 1008;

    Tracker(Framework* framework, AppScript* script);
    ~Tracker() override;

    void TrackerStartGame(const std::string& variant);
    void TrackerLevelStart(int score, int lives);
    // False when the game pauses, true when it resumes: the seconds in between are added to the
    // level's pause time.
    void TrackerLevelPaused(bool resumed);
    void TrackerLevelEnd(int level, int score, int lives, int endCause, int prevTime, int misc1,
                         int misc2, int misc3, int misc4, int misc5, int misc6, int misc7,
                         int misc8, int misc9, int misc10);
    int GetLevelTimeMinusPauses();

    // The report texts, as handed to the worker.
    std::string StartGameReport(const std::string& variant);
    std::string LevelEndReport(int level, int score, int lives, int endCause, int prevTime,
                               const int (&misc)[10]);

    int _beginScore = 0;
    int _beginLives = 0;
    int _beginTime = 0;
    int _pauseTime = 0;
    int _timeMark = 0;
    Framework* _framework;
    AppScript* _script;

private:
    static int NowSeconds();
    int CurrentPlayerId();
    int SessionId();
    void Send(const std::string& report);
    bool _paused = false;
};
