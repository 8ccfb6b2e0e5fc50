/*
 * Checks the Audio wrapper's device lifecycle against SDL_mixer itself. Open reports the requested
 * format and Close zeroes it. A second Open replaces the device instead of nesting it. Close also
 * unwinds opens made straight through Mix_OpenAudio, and calling it again on a closed device does
 * nothing.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "Audio.h"

namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO)); }
    void TearDown() override {
        Audio::Close();
        SDL_Quit();
    }

    // Mix_QuerySpec returns how many times the mixer is open, 0 when closed, so this counts nested
    // opens; the format it also reports is thrown away.
    static int TimesOpened() {
        int frequency;
        Uint16 format;
        int channels;
        return Mix_QuerySpec(&frequency, &format, &channels);
    }
};

TEST_F(AudioDeviceTest, OpenDeviceReportsItsFormatAndCloseClearsIt) {
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(0, Audio::GetFrequency());

    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16MSB, 2));
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_EQ(22050, Audio::GetFrequency());
    EXPECT_EQ(AUDIO_S16MSB, Audio::GetFormat());
    EXPECT_EQ(2, Audio::GetChannels());

    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(0, Audio::GetFrequency());
    EXPECT_EQ(0, Audio::GetFormat());
    EXPECT_EQ(0, Audio::GetChannels());
}

TEST_F(AudioDeviceTest, OpeningAgainReplacesTheDeviceInsteadOfNestingIt) {
    ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16MSB, 2));
    ASSERT_TRUE(Audio::Open(512, 44100, AUDIO_S16LSB, 1));
    EXPECT_EQ(1, TimesOpened());
    EXPECT_EQ(44100, Audio::GetFrequency());
    EXPECT_EQ(1, Audio::GetChannels());
}

TEST_F(AudioDeviceTest, CloseUndoesEveryNestedOpenOfTheMixer) {
    // Opening twice past the wrapper nests the mixer; Close must bring the count from 2 to 0.
    ASSERT_EQ(0, Mix_OpenAudio(22050, AUDIO_S16MSB, 2, 512));
    ASSERT_EQ(0, Mix_OpenAudio(22050, AUDIO_S16MSB, 2, 512));
    ASSERT_EQ(2, TimesOpened());

    Audio::Close();
    EXPECT_EQ(0, TimesOpened());
    Audio::Close();  // closing a closed device is harmless
    EXPECT_FALSE(Audio::IsOpen());
}

}  // namespace
