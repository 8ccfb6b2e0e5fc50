#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "../stage/StageFixture.h"
#include "ButtonListener.h"
#include "Canvas.h"
#include "ImageResources.h"
#include "TestFolders.h"

// Pictures the sprite tests draw: sheets of equally sized cells, every cell filled with the
// colour of its frame number except its top-left pixel, which holds the key colour.
namespace SpritePictures {

inline const Color kKey(255, 0, 255);

inline Color FrameColor(int frame) {
    return Color(10 + 20 * frame, 200 - 15 * frame, 40);
}

// Writes a BMP of columns cells of w x h pixels in one row.
inline bool WriteSheet(const std::string& path, int columns, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, columns * w, h, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    Canvas canvas(surface);
    for (int i = 0; i < columns; ++i) {
        canvas.FillRect(Rectangle(static_cast<Sint16>(i * w), 0, static_cast<Sint16>(w),
                                  static_cast<Sint16>(h)),
                        FrameColor(i));
        canvas.FillRect(Rectangle(static_cast<Sint16>(i * w), 0, 1, 1), kKey);
    }
    return SDL_SaveBMP(canvas.GetSurface(), path.c_str()) == 0;
}

}  // namespace SpritePictures

// Counts the clicks a button or image sprite reports.
class RecordingButtonListener : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override { clicks.push_back({id, button}); }
    std::vector<std::pair<int, int>> clicks;
};

// The stage fixture in the test's work folder, with an image registry over sheets the test
// draws: "strip4" (4 cells), "strip10" (10 cells) and "single" (one cell), all 10 x 10.
class SpriteTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Canvas::SetDefaultPixelFormat(SDL_GetVideoSurface()->format);
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        mkdir("cfg", 0755);
        mkdir("gfx", 0755);
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/strip4.bmp", 4, 10, 10));
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/strip10.bmp", 10, 10, 10));
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/single.bmp", 1, 10, 10));
        ASSERT_TRUE(TestFolders::WriteFile("cfg/images.cfg",
                                           "[images]\n"
                                           "strip4=gfx/strip4.bmp,4,1\n"
                                           "strip10=gfx/strip10.bmp,10,1\n"
                                           "single=gfx/single.bmp\n"));
        _cache = std::make_unique<ImageResources>("cfg/images.cfg", "images");
    }

    void TearDown() override {
        _cast.reset();
        _cache.reset();
        Canvas::SetDefaultPixelFormat(nullptr);
        StageTest::TearDown();
    }

    std::unique_ptr<ImageResources> _cache;
};
