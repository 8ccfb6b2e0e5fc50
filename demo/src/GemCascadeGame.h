#pragma once

#include <memory>
#include <string>

#include "Framework.h"
#include "GemCascadeScript.h"

class Autoplay;

// How the program was asked to run.
struct GameOptions {
    bool autoplay = false;
    // Autoplay repeats its tour until this many frames have run (0: one tour).
    long frames = 0;
    // Every frame moves the clock on by this many milliseconds instead of reading real time
    // (0: real time).
    int frameMs = 0;
    std::string screenshots;
};

// Gem Cascade's application object: it builds the script once the window is open and, when
// asked, lets the autoplay driver play the game through real SDL events.
class GemCascadeGame : public Framework {
public:
    explicit GemCascadeGame(const GameOptions& options);
    ~GemCascadeGame() override;

    bool OnInit(int argc, char** argv) override;
    void DoIt() override;
    std::string GetGameName() override;
    // Leaving the window in the middle of a game pauses it, so no time is lost while away.
    void OnInputBlur() override;
    void OnMinimize() override;

    GemCascadeScript* GetScript() { return _script.get(); }
    long Frames() const { return _frames; }
    // The autoplay's verdict: every screen reached (true without autoplay).
    bool TourComplete() const;

private:
    GameOptions _options;
    std::unique_ptr<GemCascadeScript> _script;
    std::unique_ptr<Autoplay> _autoplay;
    long _frames = 0;
};
