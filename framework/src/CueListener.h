#pragma once

#include <string>

class CastMember;

// Receives the numbered cues that members, screen fades and sound channels raise when an
// effect ends (1 move, 2 time cue, 3 blink, 4 scale, 5 rotation, 6 member fade, 7/8/9 screen
// fade in/out/to a level, 10 drop accepted, 11 sound ended, 12 frame cycle, 13 script cue).
class CueListener {
public:
    virtual ~CueListener() = default;
    // Called during a frame when an effect ends, with the member that raised it (null for screen
    // fades and sounds) and the cue code listed above.
    virtual void Cue(CastMember* /*member*/, int /*code*/, int /*value*/) {}
    // The text form of a cue: a sound channel's end (code 11) carries the sound's cue text.
    virtual void Cue(CastMember* /*member*/, int /*code*/, std::string /*text*/) {}
    // Called when an animation script reaches a cue point (code 13), with the point's value.
    virtual void CuePoint(CastMember* /*member*/, int /*code*/, int /*value*/) {}
    // Called instead of cue 11 when a sound played with a cue state ends, with that state and
    // value.
    virtual void ChangeStateSound(int /*state*/, int /*value*/) {}
};
