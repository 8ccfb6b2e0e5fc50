// Reads arbitrary bytes as a keyframed show: the fixed sections, every keyframe change, the
// names of keyframe sections, and the deletion of a change, which writes the file back when the
// show is destroyed; the written file must read back to the same changes that remain.

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "FuzzSupport.h"
#include "SpriteRunnerConfigFile.h"

using FuzzSupport::Require;

namespace {

const char* const kShow = "show.cfg";

bool SameChanges(const std::vector<SpriteRunnerConfigFile::KeyframeChange>& a,
                 const std::vector<SpriteRunnerConfigFile::KeyframeChange>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].frame != b[i].frame || a[i].sprite != b[i].sprite ||
            a[i].command != b[i].command || a[i].argument != b[i].argument) {
            return false;
        }
    }
    return true;
}

// A section name read back from the name made of its numbers gives the same numbers.
void CheckSectionName(const std::string& name) {
    int frame = -1;
    int sprite = -1;
    if (!SpriteRunnerConfigFile::ParseKeyframeSection(name, frame, sprite)) {
        return;
    }
    Require(frame >= 0 && sprite >= 0, "a keyframe section read as a negative number");
    int frameAgain = -1;
    int spriteAgain = -1;
    Require(
        SpriteRunnerConfigFile::ParseKeyframeSection(
            SpriteRunnerConfigFile::KeyframeSectionName(frame, sprite), frameAgain, spriteAgain) &&
            frameAgain == frame && spriteAgain == sprite,
        "a keyframe section name does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("keyframe");
    FuzzSupport::Require(TTF_Init() == 0, "TrueType does not start");
    ConfigFile::TurnEncryption(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Require(FuzzSupport::WriteText(kShow, bytes), "cannot write the input");
    CheckSectionName(bytes.substr(0, 64));

    std::vector<SpriteRunnerConfigFile::KeyframeChange> remaining;
    bool deleted = false;
    {
        SpriteRunnerConfigFile show(kShow);
        show.TotalFrames();
        show.HasAnimation();
        std::vector<SpriteRunnerConfigFile::KeyframeChange> changes = show.ReadKeyframeChanges();
        for (const std::string& section : show.GetSectionsThatStartWith("frame")) {
            CheckSectionName(section);
        }
        if (!changes.empty()) {
            const SpriteRunnerConfigFile::KeyframeChange first = changes.front();
            deleted = show.DeleteKeyframeChange(first.frame, first.sprite, first.argument);
            Require(deleted, "a change that was read cannot be deleted");
            remaining = show.ReadKeyframeChanges();
            Require(remaining.size() < changes.size(), "a deleted change is still read");
        }
    }
    if (deleted) {
        SpriteRunnerConfigFile again(kShow);
        Require(SameChanges(again.ReadKeyframeChanges(), remaining),
                "the written show reads back differently");
    }
    return 0;
}
