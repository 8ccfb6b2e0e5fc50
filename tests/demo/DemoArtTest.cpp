// The demo's art tool writes every file its manifest lists, and each loads the way the game
// will load it: pictures through SDL_image at their listed size, effects and music through
// SDL_mixer.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolders.h"

namespace {
struct Entry {
    std::string file;
    int width = 0, height = 0, columns = 0, rows = 0;
    std::string look;  // "sheet", "alpha", "opaque", "sound", "music" or "any"
};

std::vector<Entry> ReadManifest() {
    std::vector<Entry> entries;
    std::ifstream manifest(ARVO_DEMO_ART_MANIFEST);
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        Entry e;
        std::string w, h, c, r;
        words >> e.file >> w >> h >> c >> r >> e.look;
        if (w != "-") {
            e.width = std::stoi(w), e.height = std::stoi(h);
            e.columns = std::stoi(c), e.rows = std::stoi(r);
        }
        entries.push_back(e);
    }
    return entries;
}

int RunTool(const std::string& folder) {
    const std::string command = std::string("'") + ARVO_DEMO_ART + "' '" + folder + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The colour of the top-left pixel, with its alpha (255 when the picture has no alpha channel).
SDL_Color TopLeft(SDL_Surface* picture, Uint8* alpha) {
    SDL_LockSurface(picture);
    Uint32 pixel = 0;
    const int bytes = picture->format->BytesPerPixel;
    std::memcpy(&pixel, picture->pixels, bytes);
    SDL_UnlockSurface(picture);
    SDL_Color c{};
    SDL_GetRGBA(pixel, picture->format, &c.r, &c.g, &c.b, alpha);
    return c;
}

// Seconds of sound in a chunk converted to the mixer's format.
double Seconds(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerSample = (format & 0xff) / 8;
    return static_cast<double>(chunk->alen) / (frequency * channels * bytesPerSample);
}

void CheckPicture(const std::string& path, const Entry& e) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, e.width);
    EXPECT_EQ(picture->h, e.height);
    EXPECT_EQ(e.width % e.columns, 0) << "the sheet divides into whole cells";
    EXPECT_EQ(e.height % e.rows, 0) << "the sheet divides into whole cells";
    Uint8 alpha = 0;
    const SDL_Color corner = TopLeft(picture, &alpha);
    if (e.look == "sheet" || e.look == "alpha") {
        // Transparent with per-pixel alpha, and magenta for a loader that colour-keys instead.
        EXPECT_EQ(alpha, 0);
        EXPECT_EQ(corner.r, 255);
        EXPECT_EQ(corner.g, 0);
        EXPECT_EQ(corner.b, 255);
    } else if (e.look == "opaque") {
        EXPECT_EQ(alpha, 255);
    }
    SDL_FreeSurface(picture);
}

void CheckSound(const std::string& path, const Entry& e) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    if (e.look == "sound") {
        EXPECT_GT(Seconds(chunk), 0.05);
        EXPECT_LT(Seconds(chunk), 1.5) << "effects are short";
    } else {
        EXPECT_GE(Seconds(chunk), 4.0) << "the music loop lasts a few seconds";
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        EXPECT_NE(music, nullptr) << Mix_GetError();
        if (music) {
            Mix_FreeMusic(music);
        }
    }
    Mix_FreeChunk(chunk);
}
}  // namespace

TEST(DemoArt, WritesEveryListedFileAndEachLoadsAsTheGameWillLoadIt) {
    const std::vector<Entry> entries = ReadManifest();
    ASSERT_FALSE(entries.empty());
    const std::string folder = TestFolders::Work() + "/demo data";
    ASSERT_EQ(RunTool(folder), 0);

    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.file);
        const std::string path = folder + "/" + e.file;
        ASSERT_TRUE(TestFolders::Exists(path));
        if (e.look == "sheet" || e.look == "alpha" || e.look == "opaque") {
            CheckPicture(path, e);
        } else if (e.look == "sound" || e.look == "music") {
            CheckSound(path, e);
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(DemoArt, FailsWhenTheOutputFolderCannotBeMade) {
    const std::string blocker = TestFolders::Work() + "/a file";
    ASSERT_TRUE(TestFolders::WriteFile(blocker, "not a folder"));
    EXPECT_NE(RunTool(blocker + "/data"), 0);
}
