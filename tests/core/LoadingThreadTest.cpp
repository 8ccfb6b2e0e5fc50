/*
 * Runs LoadingThread against a Framework double that records which loader it calls, with which
 * flag and from which thread, and returns the result each test picks. Each test builds a thread,
 * waits with Finishes until its body clears the running flag, then reads the return value and the
 * recorded call. The cases show that the menu and game kinds reach their own loaders, kinds 100
 * and 250 reach LoadOtherResources, and kinds 0, 50 and 99 reach none and return 0. A thread built
 * with false waits for StartLoading, and the image kind loads the registry sections named by its
 * two strings without touching the framework.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include "Framework.h"
#include "ImageResources.h"
#include "LoadingThread.h"
#include "TestFolders.h"

namespace {

constexpr int kGuardPolls = 1000;  // 10 ms each: only bounds a hang, no test measures time

// Records which loader ran, with which arguments and on which thread, and answers with the
// result the test chose.
class LoaderGame : public Framework {
public:
    bool LoadMenuResources(bool onThread) override { return Record(1, onThread); }
    bool LoadGameResources(bool onThread) override { return Record(2, onThread); }
    bool LoadOtherResources(int kind, bool onThread) override { return Record(kind, onThread); }

    std::atomic<int> calledKind{0};
    std::atomic<int> calls{0};
    std::atomic<bool> calledOnThread{false};
    // Holds the SDL thread id of the loader call, so a test can check that it differs from the
    // test's own thread.
    std::atomic<Uint32> callerThread{0};
    // Set before each LoadingThread is built, so the worker answers with the value chosen for that
    // case.
    bool result = true;

private:
    // Every loader override ends here; the worker writes all four fields, and the test reads them
    // only after Finishes reports the body done.
    bool Record(int kind, bool onThread) {
        calledKind = kind;
        calledOnThread = onThread;
        callerThread = SDL_ThreadID();
        ++calls;
        return result;
    }
};

// True once the body has finished (cleared its running flag) within the guard.
bool Finishes(LoadingThread& thread) {
    // Up to 1000 polls of 10 ms, so a hung body fails the test after about ten seconds instead of
    // blocking the run.
    for (int i = 0; i < kGuardPolls && thread.IsRunning(); ++i) {
        SDL_Delay(10);
    }
    return !thread.IsRunning();
}

// A framework over a work folder with an image registry of two sections, "menu" and "game",
// each naming one small bitmap.
class LoadingThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The relative paths below (cfg/images.cfg, tile.bmp) resolve inside the work folder,
        // which is why the directory change comes first.
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        mkdir("cfg", 0755);
        SDL_Surface* picture =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(SDL_SaveBMP(picture, "tile.bmp"), 0);
        SDL_FreeSurface(picture);
        ASSERT_TRUE(TestFolders::WriteFile(
            "cfg/images.cfg", "[images]\n[menu]\nbutton=tile.bmp,2,1\n[game]\nboard=tile.bmp\n"));
        _game = std::make_unique<LoaderGame>();
    }

    std::unique_ptr<LoaderGame> _game;
};

}  // namespace

TEST_F(LoadingThreadTest, EachKindDoesItsWorkOnTheWorkerAndReturnsItsResult) {
    struct Case {
        int kind;
        bool result;
        int expectedCall;  // 0: no loader is called
        int expectedReturn;
    };
    const Case cases[] = {
        {LoadingThread::kMenuResources, true, 1, 1},
        {LoadingThread::kGameResources, true, 2, 1},
        {LoadingThread::kGameResources, false, 2, 0},
        {100, true, 100, 1},
        {250, true, 250, 1},
        {0, true, 0, 0},
        {50, true, 0, 0},
        {99, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The counters are reset for every case because one framework serves all of them.
        _game->calls = 0;
        _game->calledKind = 0;
        _game->result = c.result;
        LoadingThread thread(_game.get(), c.kind, true, "", "");
        EXPECT_EQ(thread.GetParent(), _game.get());
        ASSERT_TRUE(Finishes(thread));
        EXPECT_EQ(thread.GetReturnValue(), c.expectedReturn);
        // An expectedCall of 0 means no loader may run, so the count must stay at 0.
        EXPECT_EQ(_game->calls, c.expectedCall ? 1 : 0);
        if (c.expectedCall) {
            EXPECT_EQ(_game->calledKind, c.expectedCall);
            EXPECT_TRUE(_game->calledOnThread);
            // The loader must have run on the worker, not on the test's thread.
            EXPECT_NE(_game->callerThread, SDL_ThreadID());
        }
    }
}

TEST_F(LoadingThreadTest, ABodyNotStartedNowWaitsForStartLoading) {
    LoadingThread thread(_game.get(), LoadingThread::kMenuResources, false, "", "");
    EXPECT_FALSE(thread.WasStarted());
    // The body is waiting: give it many chances to run early.
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(5);
        ASSERT_TRUE(thread.IsRunning());
        ASSERT_EQ(_game->calls, 0);
    }
    // Only now may the body go on; WasStarted turns true and the menu loader runs once, giving a
    // return value of 1.
    thread.StartLoading();
    EXPECT_TRUE(thread.WasStarted());
    ASSERT_TRUE(Finishes(thread));
    EXPECT_EQ(_game->calls, 1);
    EXPECT_EQ(thread.GetReturnValue(), 1);
}

TEST_F(LoadingThreadTest, DestroyingAWaitingLoaderReleasesItWithoutLoading) {
    {
        // Leaving this scope destroys the thread while its body still waits; a count of 0
        // afterwards shows that destruction releases it without calling a loader.
        LoadingThread thread(_game.get(), LoadingThread::kGameResources, false, "", "");
        EXPECT_TRUE(thread.IsRunning());
    }
    EXPECT_EQ(_game->calls, 0);
}

TEST_F(LoadingThreadTest, KillEndsAWaitingBody) {
    LoadingThread thread(_game.get(), LoadingThread::kGameResources, false, "", "");
    // Kill on a waiting body leaves the running flag clear and the return value at -1, and no
    // loader is called.
    thread.Kill();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetReturnValue(), -1);
    EXPECT_EQ(_game->calls, 0);
}

TEST_F(LoadingThreadTest, ImageKindLoadsOneOrTwoSectionsOfTheRegistry) {
    struct Case {
        const char* first;
        const char* second;
        bool menuLoaded;
        bool gameLoaded;
    };
    const Case cases[] = {{"menu", "", true, false}, {"menu", "game", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Purging both sections first means each case starts with neither name findable, so the
        // checks see only this thread's load.
        ImageResources::Purge("menu");
        ImageResources::Purge("game");
        ASSERT_EQ(ImageResources::Find("button"), nullptr);
        // An empty second string loads only the first section.
        LoadingThread thread(_game.get(), LoadingThread::kImageResources, true, c.first, c.second);
        ASSERT_TRUE(Finishes(thread));
        EXPECT_EQ(thread.GetReturnValue(), 1);
        EXPECT_EQ(ImageResources::Find("button") != nullptr, c.menuLoaded);
        EXPECT_EQ(ImageResources::Find("board") != nullptr, c.gameLoaded);
        // The image kind goes straight to the registry, so no framework loader is counted.
        EXPECT_EQ(_game->calls, 0);
    }
}

TEST_F(LoadingThreadTest, WithoutAFrameworkTheLoaderKindsReturnZero) {
    // With no framework the menu kind has no loader to reach, and the body returns 0 instead.
    LoadingThread thread(nullptr, LoadingThread::kMenuResources, true, "", "");
    ASSERT_TRUE(Finishes(thread));
    EXPECT_EQ(thread.GetReturnValue(), 0);
}
