#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ConfigFile.h"
#include "DialogFixture.h"
#include "TestFolders.h"

// Dialogs described by configuration files that the test writes into its scratch folder, with
// pictures it draws there: tile sheets, button strips and single images.
class ConfigDialogTest : public DialogTest {
protected:
    static constexpr const char* kFontFile = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";

    void SetUp() override {
        DialogTest::SetUp();
        ConfigFile::TurnEncryption(false);
        _work = TestFolders::Work();
        _logStart = TestFolders::LogText().size();
    }
    void TearDown() override {
        _configs.clear();
        DialogTest::TearDown();
    }

    // A picture of columns x rows cells of w x h, each one colour, saved as a BMP file. Its
    // top-left pixel is magenta: the colour key that dialogs give their pictures.
    std::string Sheet(const std::string& name, int w, int h, int columns, int rows,
                      const std::vector<Color>& colors) {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w * columns, h * rows, 32,
                                                    0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Color& c = colors[(row * columns + column) % colors.size()];
                SDL_Rect cell{static_cast<Sint16>(column * w), static_cast<Sint16>(row * h),
                              static_cast<Uint16>(w), static_cast<Uint16>(h)};
                SDL_FillRect(surface, &cell,
                             SDL_MapRGB(surface->format, c.GetR(), c.GetG(), c.GetB()));
            }
        }
        SDL_Rect key{0, 0, 1, 1};
        SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
        const std::string path = _work + name;
        EXPECT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        return path;
    }
    // A strip of frames w x h.
    std::string StripFile(const std::string& name, int w, int h, const std::vector<Color>& frames) {
        return Sheet(name, w, h, static_cast<int>(frames.size()), 1, frames);
    }

    // Writes the file and loads it; the test keeps it until the end.
    ConfigFile* Config(const std::string& name, const std::string& contents) {
        EXPECT_TRUE(TestFolders::WriteFile(_work + name, contents));
        _configs.emplace_back(new ConfigFile(_work + name));
        return _configs.back().get();
    }

    std::string NewLog() const {
        const std::string log = TestFolders::LogText();
        return log.substr(std::min(_logStart, log.size()));
    }

    // The screen pixel at (x, y) of the dialog.
    std::string At(CastMember* dialog, int x, int y) {
        return Rgb(dialog->GetX() + x, dialog->GetY() + y);
    }

    std::string _work;
    size_t _logStart = 0;
    std::vector<std::unique_ptr<ConfigFile>> _configs;
};
