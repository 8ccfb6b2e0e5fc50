#include "GemCascadeGame.h"

#include "AnimationManager.h"
#include "Autoplay.h"
#include "Ticks.h"

namespace {

// The stepped clock of autoplay: every frame moves it on by a fixed step, so a tour plays the
// same way on a slow machine and runs as fast as the machine allows.
Uint32 steppedNow = 1000;

Uint32 SteppedTicks() {
    return steppedNow;
}

}  // namespace

GemCascadeGame::GemCascadeGame(const GameOptions& options) : _options(options) {
    if (_options.frameMs > 0) {
        Ticks::SetSource(SteppedTicks);
    }
}

GemCascadeGame::~GemCascadeGame() {
    // The script goes before the framework: it deletes its members through the casts.
    _autoplay.reset();
    _script.reset();
}

std::string GemCascadeGame::GetGameName() {
    return "Gem Cascade";
}

bool GemCascadeGame::OnInit(int argc, char** argv) {
    if (!Framework::OnInit(argc, argv)) {
        return false;
    }
    SetTitle("Gem Cascade", "Gem Cascade");
    _script = std::make_unique<GemCascadeScript>(this, GetAnimationManager()->GetGameTime());
    GetAnimationManager()->SetScript(_script.get());
    if (_options.frameMs > 0) {
        _script->SetBoardSeed(1);  // the stepped clock replays a run; so do its boards
    }
    if (_options.autoplay) {
        _autoplay = std::make_unique<Autoplay>(this, _script.get(), _options);
    }
    return true;
}

void GemCascadeGame::DoIt() {
    if (_options.frameMs > 0) {
        steppedNow += static_cast<Uint32>(_options.frameMs);
    }
    Framework::DoIt();
    ++_frames;
    if (_autoplay) {
        _autoplay->Step(_frames);
    }
}

void GemCascadeGame::OnInputBlur() {
    Framework::OnInputBlur();
    if (_script) {
        _script->PauseIfPlaying();
    }
}

void GemCascadeGame::OnMinimize() {
    Framework::OnMinimize();
    if (_script) {
        _script->PauseIfPlaying();
    }
}

bool GemCascadeGame::TourComplete() const {
    return !_autoplay || _autoplay->Complete();
}
