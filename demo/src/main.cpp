// Gem Cascade, a match-three game on the Arvo framework.
//
//   gem-cascade [--data DIR] [--autoplay] [--frames N] [--frame-ms MS] [--screenshots DIR]
//
// --data: the folder holding cfg/, images/ and sounds/ (default: the one the build made).
// --autoplay: plays every screen through real input events and quits; --frames repeats the
// tour until N frames have run; --frame-ms steps the clock by MS per frame instead of real
// time (20 by default with --autoplay, 0 for real time); --screenshots saves a PNG of each
// screen into DIR.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Application.h"
#include "GemCascadeGame.h"

#ifndef GEM_CASCADE_DATA_DIR
#define GEM_CASCADE_DATA_DIR "."
#endif

namespace {

constexpr int kAutoplayFrameMs = 20;

bool ReadOptions(int argc, char** argv, GameOptions& options, std::string& data) {
    bool frameMsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--frame-ms" && hasValue) {
            options.frameMs = std::atoi(argv[++i]);
            frameMsGiven = true;
        } else if (arg == "--screenshots" && hasValue) {
            options.screenshots = argv[++i];
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--data DIR] [--autoplay] [--frames N] [--frame-ms MS] "
                         "[--screenshots DIR]\n",
                         argv[0]);
            return false;
        }
    }
    if (options.autoplay && !frameMsGiven) {
        options.frameMs = kAutoplayFrameMs;
    }
    if (options.frameMs < 0 || options.frames < 0) {
        std::fprintf(stderr, "--frames and --frame-ms take numbers of 0 or more\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    std::string data = GEM_CASCADE_DATA_DIR;
    if (!ReadOptions(argc, argv, options, data)) {
        return 2;
    }
    // Screenshots given relative to where the program was started stay there.
    if (!options.screenshots.empty() && options.screenshots[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) {
            options.screenshots = std::string(here) + "/" + options.screenshots;
        }
    }
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "cannot open the game's folder %s\n", data.c_str());
        return 2;
    }
    if (!Framework::OkToRun()) {
        std::fprintf(stderr, "Gem Cascade is already running\n");
        return 0;
    }
    auto* game = new GemCascadeGame(options);
    int code = Application::Execute(argc, argv);
    const bool toured = game->TourComplete();
    delete game;
    Framework::ExitChecks();
    if (code == 0 && !toured) {
        code = 3;
    }
    return code;
}
