#pragma once

#include <string>
#include <vector>

#include "Raster.h"
#include "Sound.h"

// One generated file: its path below the output folder and its contents.
struct Picture {
    std::string file;
    Raster raster;
};
struct Effect {
    std::string file;
    Sound sound;
};

// Cell sizes the game's configuration files rely on.
namespace Art {
inline constexpr int GemSize = 48;
inline constexpr int GemFrames = 6;  // 0 resting, 1-4 sparkle, 5 selected
inline constexpr int BoardCells = 8;
inline constexpr int BoardBorder = 14;
inline constexpr int DialogTile = 20;

// Every picture of the demo, drawn from code.
std::vector<Picture> DrawAll();
// Every sound effect and the music loop.
std::vector<Effect> SynthesiseAll();
// The menu, a dialog and a game screen put together from the pictures, to judge how they fit.
std::vector<Picture> Mockups(const std::vector<Picture>& pictures);
// One picture of everything over a checkerboard, for looking at the art.
Raster ContactSheet(const std::vector<Picture>& pictures);
}  // namespace Art
