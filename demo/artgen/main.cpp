// Draws the demo's pictures and synthesises its sounds into a folder:
//   arvo-demo-art <output folder>
// It writes images/*.png and sounds/*.wav for the game, and for looking at the art, mock-ups
// of the menu, a dialog and a game screen and contact-sheet.png (everything on one page).
#include <cstdio>
#include <filesystem>
#include <string>

#include "Art.h"
#include "Text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    for (const char* folder : {"images", "sounds"}) {
        std::filesystem::create_directories(out / folder, error);
        if (error) {
            std::fprintf(stderr, "cannot create %s: %s\n", (out / folder).c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    if (!Text::Start()) {
        std::fprintf(stderr, "cannot start the font renderer\n");
        return 1;
    }
    int failures = 0;
    const auto report = [&failures](bool ok, const std::filesystem::path& file) {
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            ++failures;
        }
    };
    const std::vector<Picture> pictures = Art::DrawAll();
    for (const Picture& picture : pictures) {
        report(picture.raster.SavePng(out / picture.file), out / picture.file);
    }
    for (const Effect& effect : Art::SynthesiseAll()) {
        report(effect.sound.SaveWav(out / effect.file), out / effect.file);
    }
    for (const Picture& screen : Art::Mockups(pictures)) {
        report(screen.raster.SavePng(out / screen.file), out / screen.file);
    }
    report(Art::ContactSheet(pictures).SavePng(out / "contact-sheet.png"),
           out / "contact-sheet.png");
    if (Text::Failures() > 0) {
        std::fprintf(stderr, "%d texts could not be drawn (are the DejaVu fonts installed?)\n",
                     Text::Failures());
        ++failures;
    }
    Text::Stop();
    return failures == 0 ? 0 : 1;
}
