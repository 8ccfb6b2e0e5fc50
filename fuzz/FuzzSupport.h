#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class AnimationManager;

// What every fuzz target shares: a scratch folder of its own that is removed at exit, a quiet
// log, checks that abort with a message, and a headless stage for targets that draw.
namespace FuzzSupport {

// Makes the scratch folder (in ARVO_TEST_WORK_DIR when set, else a memory-backed folder), makes
// it the current folder and silences the log unless ARVO_FUZZ_LOG=1 asks to keep it. Returns
// the folder.
const std::string& Start(const char* targetName);
const std::string& WorkFolder();

bool WriteFile(const std::string& path, const void* data, std::size_t size);
bool WriteText(const std::string& path, const std::string& text);

[[noreturn]] void Fail(const char* what);
void Require(bool condition, const char* what);

// SDL's dummy drivers, a 320x240x32 screen, TrueType, an animation manager over the screen,
// the game clock on a tick source the target advances, and the pictures "gfx/strip4.bmp"
// (4 cells of 10 x 10) and "gfx/single.bmp" registered in "cfg/images.cfg" under those names.
AnimationManager* StartStage();
// Moves the tick source on and runs one frame.
void Frame(unsigned milliseconds);
// A DejaVu font file for keys that name one.
const char* FontFile();

}  // namespace FuzzSupport
