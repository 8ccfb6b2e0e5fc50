/*
 * Starts a real Framework on a written game folder with a black backdrop. It checks the mouse
 * pointer that CreateCursors builds from cfg/splash.cfg. Pass sends the pushed SDL events to
 * OnEvent and then runs one DoIt frame, so every mouse action goes the same way as in the game.
 * The tests check the pointer's place against its hot spot, its kind over buttons, clicks reaching
 * a listener, scaling, a pointer built by hand, the loss of its cast, a many-frame wait picture,
 * and a missing arrow picture.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "../shell/ShellFixture.h"
#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMemberButton.h"
#include "CastMemberCursor.h"
#include "ConfigFileSplash.h"
#include "Framework.h"
#include "Image.h"
#include "SpriteFixture.h"
#include "TestClock.h"
#include "TestFolders.h"

using SpritePictures::FrameColor;

namespace {

// Pointer colours, none of them a colour of the button sheet's frames.
const Color kArrow(250, 250, 250);
const Color kHand(250, 250, 0);
const Color kWait(0, 250, 250);
const Color kBackdrop(0, 0, 0);

// Writes a 10x10 cursor picture of one colour with the key colour in its top-left pixel.
bool WritePicture(const std::string& path, const Color& color) {
    // The surface is 32-bit with RGB masks and no alpha mask.
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 10, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas canvas(surface);
    canvas.Clear(color);
    // The key colour in the top-left pixel lets ExpectPointerAt check that this pixel is not
    // drawn.
    canvas.FillRect(Rectangle(0, 0, 1, 1), SpritePictures::kKey);
    return SDL_SaveBMP(canvas.GetSurface(), path.c_str()) == 0;
}

// A started framework (as Application::Execute starts it) whose frames run through its own
// event dispatch: SDL events pushed by the test are polled and handed to it, then one frame.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShellFiles::WriteGameFolder());
        // The result is ignored, so an existing gfx folder does not fail the setup.
        mkdir("gfx", 0755);
        ASSERT_TRUE(WritePicture("gfx/arrow.bmp", kArrow));
        ASSERT_TRUE(WritePicture("gfx/hand.bmp", kHand));
        ASSERT_TRUE(WritePicture("gfx/wait.bmp", kWait));
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/buttons.bmp", 4, 40, 40));
        ASSERT_TRUE(
            TestFolders::WriteFile("cfg/images.cfg", "[images]\nbuttons=gfx/buttons.bmp,4,1\n"));
        // The hot spots 3,5 and 2,2 and 5,5 given here are the offsets the tests pass to
        // ExpectPointerAt for each kind.
        ASSERT_TRUE(TestFolders::WriteFile("cfg/splash.cfg",
                                           "[background]\nimg=gfx/arrow.bmp\nfadetime=100\n"
                                           "music=none.ogg\ncursorshadow=4,4\n"
                                           "[arrowcursor]\nimg=gfx/arrow.bmp\nframes=1\n"
                                           "hotspot=3,5\n"
                                           "[handcursor]\nimg=gfx/hand.bmp\nframes=1\n"
                                           "hotspot=2,2\n"
                                           "[waitcursor]\nimg=gfx/wait.bmp\nframes=1\n"
                                           "hotspot=5,5\n"));
        ASSERT_TRUE(SpritePictures::WriteSheet("gfx/spinner.bmp", 3, 10, 10));
        _game = std::make_unique<Framework>();
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _manager = _game->GetAnimationManager();
        ASSERT_NE(_manager, nullptr);
        _cast = _manager->GetCast();
        // Mouse input reaches the cast, as the game shell turns it on.
        _manager->SetMasterInput(true);
        // A black backdrop, so that areas the pointer leaves are painted afresh.
        auto* backdrop = new Canvas(800, 600, SDL_GetVideoSurface()->format);
        backdrop->Clear(kBackdrop);
        _background = std::make_unique<Image>(backdrop, Rectangle(0, 0, 800, 600));
        _cast->SetBackground(_background.get());
        Pass();
    }

    void TearDown() override {
        // The game is reset before the background, so the cast it provided, which was handed the
        // background pointer, goes before that image.
        _game.reset();
        _background.reset();
    }

    void CreateCursors() {
        ConfigFileSplash splash;
        // CreateCursors reads a fresh ConfigFileSplash, so tests that rewrite splash.cfg first get
        // their own pictures.
        _game->CreateCursors(&splash, _cast);
        ASSERT_NE(_game->GetCursor(), nullptr);
        Pass();
    }

    // One pass of the event loop: the pending SDL events, then one frame.
    void Pass(Uint32 ms = 20) {
        _clock.Advance(ms);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            _game->OnEvent(&event);
        }
        _game->DoIt();
    }

    void MoveMouse(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        // With two passes, at least one full frame runs after the motion event is handled and
        // before pixels are read.
        Pass();
        Pass();
    }

    Color Pixel(int x, int y) {
        // GetPixel is read between Lock and Unlock of the manager.
        _manager->Lock();
        const Color color = _manager->GetPixel(x, y);
        _manager->Unlock();
        return color;
    }

    // The picture's colour is on the pointer, its top-left key pixel and the point left of it
    // show what lies beneath.
    void ExpectPointerAt(int x, int y, const Color& picture, int hotX, int hotY) {
        EXPECT_TRUE(SameColor(Pixel(x, y), picture)) << "at the pointer";
        EXPECT_TRUE(SameColor(Pixel(x - hotX + 9, y - hotY + 9), picture)) << "bottom right";
        EXPECT_FALSE(SameColor(Pixel(x - hotX, y - hotY), picture)) << "key pixel";
        EXPECT_FALSE(SameColor(Pixel(x - hotX - 1, y), picture)) << "left of the picture";
    }

    TestClock _clock{10000};
    std::unique_ptr<Framework> _game;
    AnimationManager* _manager = nullptr;
    Cast* _cast = nullptr;
    std::unique_ptr<Image> _background;
};

TEST_F(CursorTest, CreateCursorsGivesAPointerThatFollowsTheMouseWithItsHotSpotOnIt) {
    CreateCursors();
    CastMemberCursor* cursor = _game->GetCursor();
    EXPECT_EQ(cursor->GetName(), "cursor");
    // Priority -99 is also what SetPriority cannot change, as a later test shows.
    EXPECT_EQ(cursor->GetPriority(), -99);
    EXPECT_EQ(_cast->GetCursor(), cursor);
    // The cast hands out the pointer through GetCursor, yet Contains does not list it among its
    // members.
    EXPECT_FALSE(_cast->Contains(cursor)) << "kept apart from the members";
    MoveMouse(300, 200);
    EXPECT_EQ(cursor->GetX(), 297);
    EXPECT_EQ(cursor->GetY(), 195);
    ExpectPointerAt(300, 200, kArrow, 3, 5);
    MoveMouse(500, 420);
    ExpectPointerAt(500, 420, kArrow, 3, 5);
    EXPECT_TRUE(SameColor(Pixel(300, 200), kBackdrop)) << "the old place is repainted";
    _game->HideCursor();
    Pass();
    EXPECT_TRUE(SameColor(Pixel(500, 420), kBackdrop)) << "a hidden pointer leaves no trace";
    _game->ShowCursor();
    Pass();
    ExpectPointerAt(500, 420, kArrow, 3, 5);
}

TEST_F(CursorTest, ThePointerTurnsToTheHandOverAButtonAndToWaitWhenAsked) {
    // The button is made before the cursors, so the pointer's first move already finds it.
    auto* button = new CastMemberButton(_cast, "buttons", 1, 400, 300, 5);
    CreateCursors();
    CastMemberCursor* cursor = _game->GetCursor();
    MoveMouse(420, 320);
    EXPECT_EQ(cursor->GetCursor(), CastMemberCursor::kHand);
    EXPECT_EQ(button->GetFrame(), 2);
    ExpectPointerAt(420, 320, kHand, 2, 2);
    MoveMouse(600, 500);
    EXPECT_EQ(cursor->GetCursor(), CastMemberCursor::kArrow);
    ExpectPointerAt(600, 500, kArrow, 3, 5);
    // The pixel under the old pointer place shows the button's up cell again once the hand has
    // moved away.
    EXPECT_TRUE(SameColor(Pixel(420, 320), FrameColor(0))) << "the button shows again";

    cursor->SetCursor(CastMemberCursor::kWait);
    Pass();
    ExpectPointerAt(600, 500, kWait, 5, 5);
    MoveMouse(420, 320);
    // A wait pointer set on purpose is not replaced by the hand over a button.
    EXPECT_EQ(cursor->GetCursor(), CastMemberCursor::kWait) << "over a button the wait stays";
}

TEST_F(CursorTest, AClickOnAButtonTravelsFromSDLToItsListenerOnlyWhenReleasedInside) {
    auto* button = new CastMemberButton(_cast, "buttons", 9, 400, 300, 5);
    RecordingButtonListener listener;
    button->SetButtonListener(&listener);
    CreateCursors();
    auto press = [this](Uint8 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    };
    press(SDL_MOUSEBUTTONDOWN, 410, 310);
    Pass();
    EXPECT_EQ(button->GetFrame(), 1);
    // The pixel at 430,330 is read away from the press point, where the pointer picture could
    // cover the button.
    EXPECT_TRUE(SameColor(Pixel(430, 330), FrameColor(1))) << "the pressed look is shown";
    press(SDL_MOUSEBUTTONUP, 412, 311);
    Pass();
    ASSERT_EQ(listener.clicks.size(), 1u);
    EXPECT_EQ(listener.clicks[0], std::make_pair(9, 1));

    press(SDL_MOUSEBUTTONDOWN, 410, 310);
    // Both events are queued before one Pass, so press and outside release are handled in the same
    // frame.
    press(SDL_MOUSEBUTTONUP, 700, 500);
    Pass();
    EXPECT_EQ(listener.clicks.size(), 1u) << "released outside";
    EXPECT_EQ(button->GetFrame(), 0);
}

TEST_F(CursorTest, TheHotSpotStaysOnThePointerAtEveryScale) {
    CreateCursors();
    CastMemberCursor* cursor = _game->GetCursor();
    MoveMouse(300, 200);
    cursor->SetScale(2.0f, 2.0f);
    Pass();
    // At scale 2 the hot spot becomes 6,10, so 300 - 6 = 294 and 200 - 10 = 190.
    EXPECT_EQ(cursor->GetX(), 294);
    EXPECT_EQ(cursor->GetY(), 190);
    EXPECT_EQ(cursor->GetScaledX(), 294);
    EXPECT_TRUE(SameColor(Pixel(300, 200), kArrow));
    // The top-left stays at 294,190, so the 20x20 picture ends at 313,209.
    EXPECT_TRUE(SameColor(Pixel(294 + 19, 190 + 19), kArrow)) << "the picture is 20x20";
    EXPECT_FALSE(SameColor(Pixel(293, 200), kArrow));
    MoveMouse(100, 100);
    EXPECT_EQ(cursor->GetX(), 94);
    EXPECT_EQ(cursor->GetY(), 90);
    EXPECT_TRUE(SameColor(Pixel(100, 100), kArrow));
    EXPECT_TRUE(SameColor(Pixel(300, 200), kBackdrop)) << "the whole scaled area is repainted";
    // Both corners of the old 20x20 area, 294,190 and 313,209, are black again after the move.
    EXPECT_TRUE(SameColor(Pixel(294 + 19, 190 + 19), kBackdrop));
}

TEST_F(CursorTest, TheFirstMoveFromOffScreenPutsTheHotSpotOnThePointer) {
    auto picture = [] {
        auto* canvas = new Canvas(10, 10, SDL_GetVideoSurface()->format);
        canvas->Clear(kArrow);
        return new Image(canvas, Rectangle(0, 0, 10, 10));
    };
    // This pointer has no cast, and its three pictures are plain 10x10 canvases with no key pixel.
    CastMemberCursor cursor(nullptr, picture(), FrPoint(3, 5), picture(), FrPoint(2, 2), picture(),
                            FrPoint(5, 5), 32, 32, 32);
    // Before any move the pointer sits off-screen at x -100.
    EXPECT_EQ(cursor.GetX(), -100);
    cursor.Move(50, 60, false);
    // The hot spot 3,5 is taken off the first position: 50 - 3 = 47 and 60 - 5 = 55.
    EXPECT_EQ(cursor.GetX(), 47);
    EXPECT_EQ(cursor.GetY(), 55);
    cursor.SetPriority(10);
    EXPECT_EQ(cursor.GetPriority(), -99);
    cursor.SetCursor(CastMemberCursor::kCustom);
    EXPECT_EQ(cursor.GetCursor(), CastMemberCursor::kArrow) << "no custom picture yet";
    cursor.SetCursor(CastMemberCursor::kWait);
    // The pointer is still at 50,60. The wait hot spot 5,5 gives 50 - 5 = 45.
    EXPECT_EQ(cursor.GetX(), 45) << "a new kind keeps its hot spot on the pointer";
}

TEST_F(CursorTest, ACursorWhoseCastIsDeletedShowsAgainInTheCurrentCast) {
    // This second cast shares the manager and its fade canvas, and it receives the cursors instead
    // of the main cast.
    auto menu = std::make_unique<Cast>(_manager, _manager->GetFadeCanvas());
    ConfigFileSplash splash;
    _game->CreateCursors(&splash, menu.get());
    _manager->SetCast(menu.get());
    Pass();
    _manager->SetCast(_cast);
    Pass();
    // Deleting the menu cast while the cursor is attached to it leaves the cursor with no cast.
    menu.reset();
    EXPECT_EQ(_game->GetCursor()->GetCast(), nullptr);
    _game->ShowCursor();
    // ShowCursor attaches the castless pointer to the manager's current cast.
    EXPECT_EQ(_cast->GetCursor(), _game->GetCursor());
    MoveMouse(300, 200);
    ExpectPointerAt(300, 200, kArrow, 3, 5);
}

TEST_F(CursorTest, APointerPictureOfSeveralFramesKeepsRunningWithItsDelayBetweenPasses) {
    // This replaces the splash file written in SetUp before any cursor is made. Only the wait
    // picture has three frames, with a 100 ms loop delay.
    ASSERT_TRUE(TestFolders::WriteFile("cfg/splash.cfg",
                                       "[background]\nimg=x\nfadetime=1\nmusic=x\n"
                                       "[arrowcursor]\nimg=gfx/arrow.bmp\nframes=1\n"
                                       "[handcursor]\nimg=gfx/hand.bmp\nframes=1\n"
                                       "[waitcursor]\nimg=gfx/spinner.bmp\nframes=3\n"
                                       "loopdelay=100\n"));
    CreateCursors();
    CastMemberCursor* cursor = _game->GetCursor();
    // Switching to the wait kind starts the spinner, whose frame is sampled after each 32 ms pass.
    cursor->SetCursor(CastMemberCursor::kWait);
    std::string frames;
    for (int i = 0; i < 12; ++i) {
        Pass(32);
        frames += std::to_string(cursor->GetFrame());
    }
    // 32 ms a frame; after each pass 100 ms more, so the next pass starts 132 ms after the
    // frame that ended the last one.
    EXPECT_EQ(frames, "120000012000");
}

TEST_F(CursorTest, AMissingArrowPictureIsReportedAndMakesNoCursor) {
    ASSERT_TRUE(TestFolders::WriteFile("cfg/splash.cfg",
                                       "[background]\nimg=x\nfadetime=1\nmusic=x\n"
                                       "[arrowcursor]\nimg=gfx/nothere.bmp\nframes=1\n"));
    ConfigFileSplash splash;
    _game->CreateCursors(&splash, _cast);
    EXPECT_EQ(_game->GetCursor(), nullptr);
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(), "arrow cursor"));
    // A frame still runs without a pointer.
    Pass();
}

}  // namespace
