#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "AudioFixture.h"

namespace {

// The animation manager's frame delivers end-of-sound cues, once, on the frame after the
// channel stopped. (That no cue comes while a sound plays is checked at the channel level.)
class FrameCueTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
        SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        _manager = std::make_unique<AnimationManager>(nullptr, screen, false);
    }
    void TearDown() override {
        _manager.reset();
        AudioTest::TearDown();
    }

    std::unique_ptr<AnimationManager> _manager;
};

TEST_F(FrameCueTest, SoundEndCueArrivesOnceOnTheFrameAfterTheChannelStops) {
    Register({{"blip", "blip.wav"}});
    RecordingListener listener;
    const int channel = Sound::Play("blip", &listener, -1, 1);
    ASSERT_TRUE(WaitUntilStopped(channel));
    EXPECT_TRUE(listener.cues.empty()) << "cues arrive only with a frame";
    _manager->DoIt();
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].code, 11);
    EXPECT_EQ(listener.cues[0].text, "blip");
    _manager->DoIt();
    EXPECT_EQ(listener.cues.size(), 1u);
}

}  // namespace
