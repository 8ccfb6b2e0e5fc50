#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "../stage/StageFixture.h"
#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberText.h"
#include "ConfigFileGame.h"
#include "Framework.h"
#include "TestClock.h"

namespace {

const Color kGrey(192, 192, 192);

// A framework started as Application::Execute starts it; the test runs its frames one by one
// on the test clock.
class TextFrameRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShellFiles::WriteGameFolder());
        ASSERT_TRUE(ShellFiles::WriteGameSettings("fps=1\n"));
        _game = std::make_unique<Framework>();
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _manager = _game->GetAnimationManager();
        ASSERT_NE(_manager, nullptr);
        Frames(1, 20);
        _cast = _manager->GetCast();
        ASSERT_NE(_cast, nullptr);
        // A black backdrop, as a game's background would be, so that old figures are erased.
        new PaintedMember(_cast, 0, 0, 800, 600, 1000, Color(0, 0, 0));
    }
    void TearDown() override { _game.reset(); }

    void Frames(int count, Uint32 ms) {
        for (int i = 0; i < count; ++i) {
            _clock.Advance(ms);
            _game->DoIt();
        }
    }
    // Runs frames until the frame-rate text changes; false when it does not within 2 seconds.
    bool FramesUntilTheTextChanges(Uint32 ms) {
        const std::string before = _cast->GetFPSText()->GetText();
        for (Uint32 elapsed = 0; elapsed < 2000; elapsed += ms) {
            Frames(1, ms);
            if (_cast->GetFPSText()->GetText() != before) {
                return true;
            }
        }
        return false;
    }
    // The screen's pixels under the frame-rate text's box.
    std::vector<Uint32> TextArea() {
        std::vector<Uint32> pixels;
        _manager->Lock();
        for (int y = 10; y < 40; ++y) {
            for (int x = 20; x < 270; ++x) {
                const Color c = _manager->GetPixel(x, y);
                pixels.push_back(c.GetR() << 16 | c.GetG() << 8 | c.GetB());
            }
        }
        _manager->Unlock();
        return pixels;
    }
    int GreyPixels() {
        const Uint32 grey = kGrey.GetR() << 16 | kGrey.GetG() << 8 | kGrey.GetB();
        int count = 0;
        for (Uint32 pixel : TextArea()) {
            count += pixel == grey;
        }
        return count;
    }
    static std::string Expected(int fps, int average) {
        return "FPS: " + std::to_string(fps) + ", Ave: " + std::to_string(average);
    }

    TestClock _clock;
    std::unique_ptr<Framework> _game;
    AnimationManager* _manager = nullptr;
    Cast* _cast = nullptr;
};

}  // namespace

TEST_F(TextFrameRateTest, FrameRateTextAppearsAtItsPlaceAndItsFiguresFollowTheFrames) {
    EXPECT_EQ(_cast->GetFPSText(), nullptr) << "nothing shows while the switch is off";
    // The player's "fps" setting turns it on, as the shell's first state hands it over.
    _game->ShowFPS(_game->GetGameConfig()->_fps);
    Frames(1, 20);
    CastMemberText* text = _cast->GetFPSText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "fps");
    EXPECT_EQ(text->GetX(), 20);
    EXPECT_EQ(text->GetY(), 10);
    EXPECT_EQ(text->GetPriority(), 0);
    EXPECT_EQ(text->GetFont(), _game->GetFPSFont());
    EXPECT_TRUE(text->IsVisible());

    // Fifty frames a second: the first half-second window closes on its 27th frame, 520 ms in.
    ASSERT_TRUE(FramesUntilTheTextChanges(20));
    EXPECT_EQ(text->GetText(), Expected(_game->GetFPS(), 0));
    EXPECT_EQ(_game->GetFPS(), 54);
    const std::vector<Uint32> fast = TextArea();
    EXPECT_GT(GreyPixels(), 20) << "the figures are drawn in grey";

    // Twenty frames a second, and an average once twenty measurements exist.
    for (int i = 0; i < 20; ++i) {
        _game->SetFPS(40);
    }
    ASSERT_TRUE(FramesUntilTheTextChanges(50));
    EXPECT_EQ(text->GetText(), Expected(_game->GetFPS(), 40));
    EXPECT_LT(_game->GetFPS(), 54);
    EXPECT_NE(TextArea(), fast) << "the screen shows the new figures";

    _game->ShowFPS(false);
    Frames(1, 20);
    EXPECT_FALSE(text->IsVisible());
    EXPECT_EQ(GreyPixels(), 0);
    _game->ShowFPS(true);
    Frames(1, 20);
    EXPECT_EQ(_cast->GetFPSText(), text) << "made once, shown again";
    EXPECT_TRUE(text->IsVisible());
}

TEST_F(TextFrameRateTest, ARemovedFrameRateTextIsForgottenAndMadeAgain) {
    _game->ShowFPS(true);
    Frames(1, 20);
    CastMemberText* first = _cast->GetFPSText();
    ASSERT_NE(first, nullptr);
    _cast->SafeDelete(first);
    EXPECT_EQ(_cast->GetFPSText(), nullptr);
    Frames(2, 20);
    ASSERT_NE(_cast->GetFPSText(), nullptr);
    EXPECT_TRUE(_cast->Contains(_cast->GetFPSText()));
}
