#include "FuzzSupport.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Debug.h"
#include "ImageResources.h"
#include "Ticks.h"

namespace FuzzSupport {
namespace {

std::string workFolder;
Uint32 ticks = 1000;
// Lives as long as the process: the fuzzer never returns from its loop.
AnimationManager* stage = nullptr;

int RemoveEntry(const char* path, const struct stat*, int, FTW*) {
    return std::remove(path);
}

void RemoveWorkFolder() {
    if (!workFolder.empty()) {
        nftw(workFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

Uint32 FuzzTicks() {
    return ticks;
}

// A strip of columns cells of 10 x 10, each a colour of its own, with a magenta key pixel.
bool WriteStrip(const std::string& path, int columns) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, columns * 10, 10, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    for (int i = 0; i < columns; ++i) {
        SDL_Rect cell{static_cast<Sint16>(i * 10), 0, 10, 10};
        SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, 20 * i, 200, 40));
    }
    SDL_Rect key{0, 0, 1, 1};
    SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

const std::string& Start(const char* targetName) {
    // Every input is written and read again, best in a memory-backed folder. The test launcher
    // and scripts/run-fuzzers give a scratch folder of their own in ARVO_TEST_WORK_DIR, which
    // they remove even after a crash.
    const char* base = std::getenv("ARVO_TEST_WORK_DIR");
    if (!base) {
        base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    }
    std::string pattern =
        std::string(base ? base : "/tmp") + "/arvo-" + targetName + "-fuzz.XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr, "no work folder");
    workFolder = pattern;
    std::atexit(RemoveWorkFolder);
    Require(chdir(workFolder.c_str()) == 0, "cannot enter the work folder");
    // The log would grow by the megabyte; a replay keeps it to check the messages are formed.
    const char* keepLog = std::getenv("ARVO_FUZZ_LOG");
    if (!keepLog || std::string(keepLog) != "1") {
        Debug quiet("fuzz");
        quiet.DebugOff(true);
    }
    return workFolder;
}

const std::string& WorkFolder() {
    return workFolder;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

void Require(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

AnimationManager* StartStage() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Require(SDL_Init(SDL_INIT_VIDEO) == 0, "SDL does not start");
    Require(TTF_Init() == 0, "TrueType does not start");
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE);
    Require(screen != nullptr, "no screen");
    Canvas::SetDefaultPixelFormat(screen->format);
    Ticks::SetSource(FuzzTicks);
    mkdir("cfg", 0755);
    mkdir("gfx", 0755);
    Require(WriteStrip("gfx/strip4.bmp", 4) && WriteStrip("gfx/single.bmp", 1), "fixture");
    Require(
        WriteText("cfg/images.cfg", "[images]\nstrip4=gfx/strip4.bmp,4,1\nsingle=gfx/single.bmp\n"),
        "fixture");
    // The image cache lives as long as the process, as the stage does.
    new ImageResources("cfg/images.cfg", "images");
    stage = new AnimationManager(nullptr, screen, false);
    Frame(20);
    return stage;
}

void Frame(unsigned milliseconds) {
    ticks += milliseconds;
    stage->DoIt();
}

const char* FontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace FuzzSupport
