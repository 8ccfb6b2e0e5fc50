#pragma once

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../stage/StageFixture.h"
#include "Application.h"
#include "Canvas.h"
#include "Font.h"
#include "TestFolders.h"

// The stage fixture with TrueType started, a DejaVu font, drop shadows allowed and a black
// backdrop member.
class TextStageTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        Application::AllowDropShadows(true);
        _font = std::make_unique<Font>(ARVO_TEST_FONT_DIR "/DejaVuSans.ttf", 20);
        ASSERT_TRUE(_font->IsOpen());
        // Far behind everything, so that a repainted area shows black where nothing else is.
        new PaintedMember(_cast.get(), 0, 0, kWidth, kHeight, 1000, Color(0, 0, 0));
    }
    void TearDown() override {
        _font.reset();
        StageTest::TearDown();
        TTF_Quit();
    }

    // A black 32-bit canvas of the screen's size, to draw what a paint should give.
    std::unique_ptr<Canvas> BlackCanvas() {
        auto canvas = std::make_unique<Canvas>(SDL_CreateRGBSurface(
            SDL_SWSURFACE, kWidth, kHeight, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
        canvas->Clear(Color(0, 0, 0));
        return canvas;
    }

    // The first pixel of the area where the painted frame and the expected canvas differ, as
    // text; empty when they agree everywhere in the area.
    std::string FirstDifference(Canvas& expected, const Rectangle& area) {
        _paint->Lock();
        expected.Lock();
        std::string difference;
        for (int y = area.y; y < area.y + area.h && difference.empty(); ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                const Color want = expected.GetPixel(x, y);
                const Color got = _paint->GetPixel(x, y);
                if (!SameColor(want, got)) {
                    difference = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                                 Rgb(got) + ", expected " + Rgb(want);
                    break;
                }
            }
        }
        expected.Unlock();
        _paint->Unlock();
        return difference;
    }

    static std::string Rgb(const Color& c) {
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
               std::to_string(c.GetB());
    }

    std::unique_ptr<Font> _font;
};
