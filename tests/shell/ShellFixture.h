#pragma once

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <type_traits>

#include "AnimationManager.h"
#include "Framework.h"
#include "TestClock.h"
#include "TestFolders.h"

// A game whose shell script is ScriptT, on a clock the test steps by stepMs a frame. Each frame
// runs, then the test's user acts; after giveUpFrames the run quits with 99.
template <typename ScriptT, int stepMs, int giveUpFrames>
class SteppedShellGame : public Framework {
public:
    bool OnInit(int argc, char** argv) override {
        if (!Framework::OnInit(argc, argv)) {
            return false;
        }
        script = MakeScript();
        GetAnimationManager()->SetScript(script.get());
        return true;
    }

    void DoIt() override {
        clock.Advance(stepMs);
        Framework::DoIt();
        if (++frames > giveUpFrames) {
            GiveUp();
            Application::Quit(99);
            return;
        }
        PlayUser();
    }

    std::unique_ptr<ScriptT> script;
    TestClock clock;
    int frames = 0;

protected:
    // The script, made once the framework is up; a script made otherwise overrides this.
    virtual std::unique_ptr<ScriptT> MakeScript() {
        if constexpr (std::is_constructible_v<ScriptT, Framework*, GameTime*>) {
            return std::make_unique<ScriptT>(this, GetAnimationManager()->GetGameTime());
        } else {
            return nullptr;
        }
    }
    // The user's part of a frame.
    virtual void PlayUser() {}
    // Called when the run gives up, before it quits.
    virtual void GiveUp() {}
};

// The files a game brings, written into the test's work folder, which becomes the current
// folder: "cfg/fonts.cfg" with DejaVu fonts and one registered font, and an image registry.
namespace ShellFiles {

inline std::string FontPath(const std::string& file) {
    return std::string(ARVO_TEST_FONT_DIR) + "/" + file;
}

// Default font DejaVu Sans at 18, small 11, dialog 15; "titlefont" is DejaVu Sans Bold at 24,
// bold and italic.
inline std::string DefaultFontsFile() {
    return "[font]\nname=" + FontPath("DejaVuSans.ttf") +
           "\nsize=18\nsmallsize=11\ndialogsize=15\n"
           "[registeredfonts]\ntitle=titlefont\n"
           "[titlefont]\nfont=" +
           FontPath("DejaVuSans-Bold.ttf") + "\nfontsize=24\nfontstyle=3\n";
}

// Moves into the work folder and writes the game's cfg folder there. False on any failure.
inline bool WriteGameFolder(const std::string& fontsFile = DefaultFontsFile()) {
    if (chdir(TestFolders::Work().c_str()) != 0) {
        return false;
    }
    mkdir("cfg", 0755);
    return TestFolders::WriteFile("cfg/fonts.cfg", fontsFile) &&
           TestFolders::WriteFile("cfg/images.cfg", "[images]\n") &&
           TestFolders::WriteFile("cfg/skin.cfg", "[controllabel]\njustify=1\n");
}

// The per-user settings: the lines go into the "game" section.
inline bool WriteGameSettings(const std::string& lines) {
    return TestFolders::WriteFile(TestFolders::Support() + "game.cfg", "[game]\n" + lines);
}

// The diagnostic log as written so far.
inline std::string Log() {
    return TestFolders::LogText();
}

using TestFolders::Contains;

// A w x h picture in one colour, saved as BMP; the top-left pixel of each w/frames-wide cell is
// magenta, the colour key.
inline bool WritePicture(const std::string& path, int w, int h, Uint8 r = 200, Uint8 g = 120,
                         Uint8 b = 40, int frames = 1) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    for (int cell = 0; cell < frames; ++cell) {
        SDL_Rect key{static_cast<Sint16>(cell * w / frames), 0, 1, 1};
        SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
    }
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace ShellFiles
