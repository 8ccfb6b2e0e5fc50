#pragma once

#include <SDL.h>

#include <string>

// Writes what a surface shows into a PNG file (8-bit RGB). False when it cannot be written.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);
