/*
 * Checks the Canvas dirty-rectangle list and screen updates. DirtyRectTest feeds rectangles to
 * AddDirtyRect against a 640 x 480 screen size and reads the list back as text through Show.
 * ScreenTest opens a 100 x 80 video mode, queues rectangles directly onto the list and uses
 * RecordingCanvas to catch what UpdateRects leaves just before the list is cleared. The last test
 * checks that LockAll holds back surface creation on other threads until UnlockAll.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "CanvasTestSupport.h"

using namespace CanvasPictures;

namespace {

// Null prints as "null" so whole-screen entries can appear in the expected lists.
std::string Show(const Rectangle* r) {
    if (!r) {
        return "null";
    }
    return "(" + std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->w) +
           "," + std::to_string(r->h) + ")";
}

// Keeps list order, so whole lists compare entry for entry.
std::vector<std::string> Show(const std::list<Rectangle*>& rects) {
    std::vector<std::string> shown;
    for (const Rectangle* r : rects) {
        shown.push_back(Show(r));
    }
    return shown;
}

// Records the dirty list as UpdateRects leaves it, just before the list is cleared.
class RecordingCanvas : public Canvas {
public:
    using Canvas::Canvas;
    // Records before calling the base, which empties the list.
    void ClearDirtyRects() override {
        presented = Show(GetDirtyRects());
        Canvas::ClearDirtyRects();
    }
    std::vector<std::string> presented;
};

// A 100 x 80 screen at 32 bits per pixel under the dummy video driver.
class ScreenTest : public ::testing::Test {
protected:
    // SDL_Init must succeed before the video mode is set; SetScreenWH makes Rectangle work against
    // the same 100 x 80 size as the mode.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        _screen = SDL_SetVideoMode(100, 80, 32, SDL_SWSURFACE);
        ASSERT_NE(_screen, nullptr) << SDL_GetError();
        Rectangle::SetScreenWH(100, 80);
    }
    // Shuts SDL down so each test starts from a fresh video mode.
    void TearDown() override { SDL_Quit(); }

    SDL_Surface* _screen = nullptr;
};

}  // namespace

// A negative x or y folds into the size, (-5,10,20,20) becoming (0,10,15,20). A new rectangle
// merges only with the last entry it touches, and then AddDirtyRect returns false; a rectangle
// wholly off screen is kept as given, and an empty one is refused.
TEST(DirtyRectTest, NewRectanglesFoldIntoTheScreenAndMergeOnlyWithTheLastOne) {
    Rectangle::SetScreenWH(640, 480);
    struct Add {
        Rectangle rect;
        bool taken;
    };
    struct Case {
        const char* what;
        std::vector<Add> adds;
        std::vector<std::string> list;
    };
    const std::vector<Case> cases = {
        {"negative x folds into the width", {{{-5, 10, 20, 20}, true}}, {"(0,10,15,20)"}},
        {"negative y folds into the height", {{{3, -4, 5, 5}, true}}, {"(3,0,5,1)"}},
        {"touching the last merges into it",
         {{{10, 10, 20, 20}, true}, {{30, 10, 10, 10}, false}},
         {"(10,10,30,20)"}},
        {"apart from the last is appended",
         {{{10, 10, 5, 5}, true}, {{100, 100, 5, 5}, true}},
         {"(10,10,5,5)", "(100,100,5,5)"}},
        {"only the last one is tested",
         {{{0, 0, 5, 5}, true}, {{100, 100, 5, 5}, true}, {{3, 3, 5, 5}, true}},
         {"(0,0,5,5)", "(100,100,5,5)", "(3,3,5,5)"}},
        {"empty is refused", {{{5, 5, 0, 5}, false}}, {}},
        {"off screen is kept unfolded", {{{-50, 10, 20, 20}, true}}, {"(-50,10,20,20)"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(NewSurface32(8, 8));
        for (const Add& add : c.adds) {
            auto* rect = new Rectangle(add.rect);
            const bool taken = canvas.AddDirtyRect(rect);
            EXPECT_EQ(taken, add.taken) << c.what;
            if (!taken) {
                // Not taken, so the list holds no pointer to it and the test frees it.
                delete rect;
            }
        }
        EXPECT_EQ(Show(canvas.GetDirtyRects()), c.list) << c.what;
    }
}

// Merging (5,5,10,10) into (0,0,10,10) widens it to (0,0,15,15) and keeps the first rectangle's
// life of 1; the test never frees the refused coordinate-form rectangle itself.
TEST(DirtyRectTest, MergingKeepsTheLastRectanglesLifeAndCoordinateFormDeletesRefusals) {
    Rectangle::SetScreenWH(640, 480);
    Canvas canvas(NewSurface32(8, 8));
    auto* first = new Rectangle(0, 0, 10, 10);
    first->life = 1;
    ASSERT_TRUE(canvas.AddDirtyRect(first));
    EXPECT_FALSE(canvas.AddDirtyRect(5, 5, 10, 10));
    EXPECT_EQ(Show(canvas.GetDirtyRects()), std::vector<std::string>{"(0,0,15,15)"});
    EXPECT_EQ(canvas.GetDirtyRects().front()->life, 1);

    auto* second = new Rectangle(50, 50, 1, 1);
    ASSERT_TRUE(canvas.AddDirtyRect(second));
    // Removes second from the list, leaving only the merged entry.
    canvas.ClearDirtyRect(second, true);
    EXPECT_EQ(canvas.GetDirtyRects().size(), 1u);
    canvas.ClearDirtyRects();
    EXPECT_TRUE(canvas.GetDirtyRects().empty());
}

// Each queued rectangle is clamped to 100 x 80: (90,70,50,50) is cut to (90,70,10,10), and
// (150,100,10,10), wholly outside, shrinks to the last pixel (99,79,1,1).
TEST_F(ScreenTest, UpdateRectsClampsEachRectangleToTheCanvasAndEmptiesTheList) {
    struct Case {
        std::vector<Rectangle*> queued;
        std::vector<std::string> presented;
    };
    const std::vector<Case> cases = {
        // A negative corner moves to 0 without shrinking the size.
        {{new Rectangle(-10, -5, 30, 20)}, {"(0,0,30,20)"}},
        {{new Rectangle(90, 70, 50, 50)}, {"(90,70,10,10)"}},
        {{new Rectangle(150, 100, 10, 10)}, {"(99,79,1,1)"}},
        // A null entry stands for the whole screen and ends the pass.
        {{nullptr, new Rectangle(150, 100, 10, 10)}, {"null", "(150,100,10,10)"}},
    };
    for (const Case& c : cases) {
        RecordingCanvas screen(_screen);
        for (Rectangle* rect : c.queued) {
            // Pushing straight onto the list skips AddDirtyRect's folding and merging, so only
            // UpdateRects shapes these entries.
            screen.GetDirtyRects().push_back(rect);
        }
        screen.UpdateRects();
        EXPECT_EQ(screen.presented, c.presented);
        EXPECT_TRUE(screen.GetDirtyRects().empty());
        screen.SetSurface(nullptr);  // the screen belongs to SDL
    }
}

// With no default format set, CreateRGBCompatible takes the screen's depth and masks.
TEST_F(ScreenTest, TheScreenFormatServesWhenNoFormatIsGiven) {
    std::unique_ptr<Canvas> canvas(Canvas::CreateRGBCompatible(SDL_SWSURFACE, 4, 3));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSurface()->format->BitsPerPixel, 32);
    EXPECT_EQ(canvas->GetSurface()->format->Rmask, _screen->format->Rmask);

    Canvas screen(_screen);
    EXPECT_TRUE(screen.Flip());
    Canvas offScreen(NewSurface32(2, 2));
    offScreen.AddDirtyRect(0, 0, 1, 1);
    offScreen.UpdateRects();  // nothing to present, but the list empties
    EXPECT_TRUE(offScreen.GetDirtyRects().empty());
    screen.SetSurface(nullptr);
}

// LockAll on the main thread does not stop its own creation, but a second thread's
// CreateRGBCompatible must still be waiting after 50 ms and finish once UnlockAll runs.
TEST(VideoMutexTest, SurfaceCreationWaitsWhileTheScreenModeChanges) {
    SDL_Surface* format = NewSurface32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);

    Canvas::LockAll();
    std::unique_ptr<Canvas> sameThread(Canvas::CreateRGBCompatible(SDL_SWSURFACE, 2, 2));
    EXPECT_NE(sameThread, nullptr) << "the mode-changing thread itself is not blocked";

    std::atomic<bool> created{false};
    std::thread loader([&created] {
        std::unique_ptr<Canvas> canvas(Canvas::CreateRGBCompatible(SDL_SWSURFACE, 2, 2));
        created = canvas != nullptr;
    });
    // Gives the loader time to reach creation; created still false afterwards means it was held.
    SDL_Delay(50);
    EXPECT_FALSE(created) << "creation went ahead during the mode change";
    Canvas::UnlockAll();
    loader.join();
    EXPECT_TRUE(created);

    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
}
