/*
 * Checks the Music wrapper, whose static calls act on one stream: playing, pausing, fading and
 * volume. It checks that files which do not load, or which fail the size and type checks, give a
 * Music that never plays. MusicOff shuts music off for the rest of the run. TearDown stops the
 * stream before destroying the Music it may be playing, then lets AudioTest close the device.
 */
#include "AudioFixture.h"
#include "File.h"
#include "HostileFiles.h"
#include "Music.h"

namespace {

class MusicTest : public AudioTest {
protected:
    void TearDown() override {
        Music::Stop();
        _music.reset();
        AudioTest::TearDown();
    }

    Music* Load(const std::string& file) {
        _music = std::make_unique<Music>(Path(file).c_str());
        return _music.get();
    }

    std::unique_ptr<Music> _music;
};

TEST_F(MusicTest, StreamPlaysPausesResumesAndStops) {
    Music* music = Load("hum.wav");
    ASSERT_TRUE(music->IsValid());
    EXPECT_EQ(MUS_WAV, music->GetType());
    EXPECT_FALSE(Music::IsPlaying());

    EXPECT_TRUE(Music::Play(music, -1));
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_FALSE(Music::IsFading());
    EXPECT_TRUE(Music::Pause());
    EXPECT_TRUE(Music::IsPaused());
    EXPECT_TRUE(Music::Resume());
    EXPECT_FALSE(Music::IsPaused());
    EXPECT_TRUE(Music::Rewind());
    EXPECT_TRUE(Music::Stop());
    EXPECT_FALSE(Music::IsPlaying());
}

TEST_F(MusicTest, FadesReportTheirDirection) {
    Music* music = Load("hum.wav");
    // The fade-in is long enough to still be running when the direction is read.
    EXPECT_TRUE(Music::FadeIn(music, 5000, -1, 0.0));
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_TRUE(Music::IsFading());
    EXPECT_TRUE(Music::IsFadingIn());
    EXPECT_FALSE(Music::IsFadingOut());

    // The fade-out is started from a fresh Play, and IsFadingIn must then read false.
    EXPECT_TRUE(Music::Play(music, -1));
    EXPECT_TRUE(Music::FadeOut(5000));
    EXPECT_TRUE(Music::IsFadingOut());
    EXPECT_FALSE(Music::IsFadingIn());
}

TEST_F(MusicTest, FadingInStopsTheCurrentMusicFirst) {
    Music* music = Load("hum.wav");
    ASSERT_TRUE(Music::Play(music, -1));
    Music unloadable(Path("missing.ogg").c_str());

    // A Music that failed to load is refused, yet the running hum is stopped all the same; a null
    // Music is refused too.
    EXPECT_FALSE(Music::FadeIn(&unloadable, 100, 1, 0.0));
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_FALSE(Music::FadeIn(nullptr, 100, 1, 0.0));
}

TEST_F(MusicTest, VolumeIsSetAndRead) {
    Music::SetVolume(MIX_MAX_VOLUME);
    // SetVolume returns the volume it replaces.
    EXPECT_EQ(MIX_MAX_VOLUME, Music::SetVolume(40));
    EXPECT_EQ(40, Music::GetVolume());
}

TEST_F(MusicTest, AFileThatDoesNotLoadGivesAnEmptyStreamThatNeverPlays) {
    ASSERT_TRUE(TestFolders::WriteFile(Path("noise.ogg"), "not music"));
    for (const char* file : {"missing.ogg", "noise.ogg"}) {
        SCOPED_TRACE(file);
        Music* music = Load(file);
        EXPECT_FALSE(music->IsValid());
        EXPECT_EQ(nullptr, music->GetMusic());
        // A stream that never loaded has no music object and type 0.
        EXPECT_EQ(0, music->GetType());
        EXPECT_FALSE(Music::Play(music, 0));
        EXPECT_FALSE(Music::IsPlaying());
    }
}

TEST_F(MusicTest, FilesThatCannotBeStreamedSafelyAreRefused) {
    // Each hostile case, built against the music size limit, must be refused and logged with its
    // own reason.
    for (const HostileFiles::Case& c : HostileFiles::Cases(File::kMaxMusicBytes)) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string(c.what) + ".ogg";
        ASSERT_TRUE(c.make(Path(file)));
        Music* music = Load(file);
        EXPECT_FALSE(music->IsValid());
        EXPECT_FALSE(Music::Play(music, 0));
        EXPECT_TRUE(TestFolders::Contains(
            TestFolders::LogText(), HostileFiles::RefusalLine("music", Path(file), c.reason)));
    }
}

TEST_F(MusicTest, NothingLoadsWhileTheDeviceIsClosed) {
    Audio::Close();
    // Loading depends on an open device, so the Music is invalid even though the file is good.
    Music* music = Load("hum.wav");
    EXPECT_FALSE(music->IsValid());
    EXPECT_FALSE(Music::Play(music, 0));
}

TEST_F(MusicTest, MusicOffSilencesAllMusicForTheRestOfTheRun) {
    Music* loadedBefore = Load("hum.wav");
    ASSERT_TRUE(Music::Play(loadedBefore, -1));
    Music::SetVolume(MIX_MAX_VOLUME);

    // After MusicOff even a Music loaded beforehand is refused. No state reads as set, volume
    // reads 0, and SetVolume returns 0.
    Music::MusicOff();
    Music after(Path("hum.wav").c_str());
    EXPECT_FALSE(after.IsValid());
    EXPECT_FALSE(Music::Play(&after, 0));
    EXPECT_FALSE(Music::Play(loadedBefore, 0));
    EXPECT_FALSE(Music::FadeIn(loadedBefore, 100, 0, 0.0));
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_FALSE(Music::IsPaused());
    EXPECT_FALSE(Music::IsFading());
    EXPECT_FALSE(Music::Pause());
    EXPECT_FALSE(Music::Stop());
    EXPECT_EQ(0, Music::GetVolume());
    EXPECT_EQ(0, Music::SetVolume(10));
    EXPECT_TRUE(Music::IsMusicOff());
}

}  // namespace
