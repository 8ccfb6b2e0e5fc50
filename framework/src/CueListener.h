#pragma once

#include <string>

class CastMember;

// Receives the numbered cues that members, screen fades and sound channels raise when an
// effect ends (1 move, 2 time cue, 3 blink, 4 scale, 5 rotation, 6 member fade, 7/8/9 screen
// fade in/out/to a level, 10 drop accepted, 11 sound ended, 12 frame cycle, 13 script cue).
class CueListener {
public:
    virtual ~CueListener() = default;
    virtual void Cue(CastMember* /*member*/, int /*code*/, int /*value*/) {}
    virtual void Cue(CastMember* /*member*/, int /*code*/, std::string /*text*/) {}
    virtual void CuePoint(CastMember* /*member*/, int /*code*/, int /*value*/) {}
    virtual void ChangeStateSound(int /*state*/, int /*value*/) {}
};
