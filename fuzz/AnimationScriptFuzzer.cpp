// Runs arbitrary bytes as a sprite's animation script in the real frame loop: the sprite is
// started in the stage's cast, frames run with the game clock stepping as the input asks (one
// long step among them, so delays and loops of any length come due), and the sprite is then
// deleted through its cast unless its script already had it deleted. Every frame must end.
//
// The whole input is the script, so that any script dropped into the corpus is a seed. Its last
// byte, exclusive-or a line feed, chooses the state the script starts in (bits 0-3), whether it
// skips that state's keys (bit 4) and the clock step of a frame (bits 5-7); a script ending in
// a line feed starts in state 0 with 20 ms frames.

#include <cstdint>
#include <string>

#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberImage.h"
#include "CueListener.h"
#include "FuzzSupport.h"
#include "RemoveListener.h"

using FuzzSupport::Require;

namespace {

Cast* stageCast = nullptr;
const unsigned kSteps[] = {20, 1, 5, 50, 100, 200, 7, 1000};

// Hears when the cast deletes the sprite, so that it is not deleted twice.
class DeletionWatch : public RemoveListener {
public:
    void Remove(CastMember*, bool deleting) override { deleted = deleted || deleting; }
    bool deleted = false;
};

class IgnoringListener : public CueListener {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("animscript");
    stageCast = FuzzSupport::StartStage()->GetCast();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int setting = data[size - 1] ^ '\n';
    const int firstState = setting & 15;
    const bool skipFirstState = setting & 16;
    const unsigned step = kSteps[setting >> 5];
    const std::string script(reinterpret_cast<const char*>(data), size);
    Require(FuzzSupport::WriteText("cfg/anim.cfg", script), "cannot write the input");

    IgnoringListener listener;
    DeletionWatch watch;
    auto* sprite = new CastMemberImage("cfg/anim.cfg", nullptr, &listener, &watch);
    sprite->SetCast(stageCast);
    sprite->StartAnimation(firstState, skipFirstState);
    for (int frame = 0; frame < 24 && !watch.deleted; ++frame) {
        FuzzSupport::Frame(frame == 12 ? 100000 : step);
    }
    if (!watch.deleted) {
        // In the cast it goes at the end of the next frame, out of it at once.
        stageCast->SafeDelete(sprite);
    }
    FuzzSupport::Frame(step);
    Require(stageCast->Size() == 0, "a sprite stayed in the cast");
    return 0;
}
