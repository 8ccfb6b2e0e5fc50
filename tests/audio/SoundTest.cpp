/*
 * Checks Sound in several ways: loading at construction or on first use, the per-sample volume,
 * and refusals of unreadable, hostile or over-long files, each logged once. It also checks the
 * registry of name tables through which the static Play, FadeIn, PlayOneOf and PlayInOrder find
 * sounds. A name resolves in the first registered table that holds it; an unknown name plays
 * nothing and returns 0. The last test changes the registry on a second thread while the main
 * thread plays and looks up by name.
 */
#include <atomic>
#include <thread>

#include "AudioFixture.h"
#include "File.h"
#include "HostileFiles.h"

namespace {

using TestFolders::LogText;

// Resuming one character past each hit counts overlapping matches too: "aaa" holds "aa" twice.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

using SoundTest = AudioTest;

TEST_F(SoundTest, DataIsLoadedAtConstructionOrOnFirstUse) {
    Sound* now = MakeSound("blip.wav");
    EXPECT_TRUE(now->IsValid());

    Sound* later = MakeSound("blip.wav", true);
    EXPECT_FALSE(later->IsValid());
    // A delayed sound has no sample until Init loads it.
    EXPECT_EQ(nullptr, later->GetChunk());
    EXPECT_TRUE(later->Init());
    EXPECT_TRUE(later->IsValid());
}

TEST_F(SoundTest, AFileThatDoesNotLoadLeavesNoSampleAndIsReportedOnce) {
    ASSERT_TRUE(TestFolders::WriteFile(Path("noise.wav"), "not a wave file"));
    for (const char* file : {"missing.wav", "noise.wav"}) {
        Sound* sound = MakeSound(file);
        EXPECT_FALSE(sound->IsValid()) << file;
        EXPECT_FALSE(sound->Init()) << file;
        EXPECT_EQ(0, sound->GetVolume());
        // Init after a failed load does not try or log again, so each file leaves exactly one
        // line.
        EXPECT_EQ(1, Occurrences(LogText(), "Could not load sound " + Path(file))) << file;
    }
}

// Reading a FIFO would wait for ever and /dev/zero would never end; neither is opened, also
// not again when the sound is played.
TEST_F(SoundTest, FilesThatCannotBeReadWholeAreRefusedOnceAndNeverOpened) {
    for (const HostileFiles::Case& c : HostileFiles::Cases(File::kMaxSoundBytes)) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string(c.what) + ".wav";
        ASSERT_TRUE(c.make(Path(file)));
        Sound* sound = MakeSound(file);
        EXPECT_FALSE(sound->IsValid());
        EXPECT_FALSE(sound->Init());
        // Playing must not reopen the refused file either, so its refusal line is still counted
        // once.
        sound->Play(0, nullptr);
        EXPECT_EQ(1,
                  Occurrences(LogText(), HostileFiles::RefusalLine("sound", Path(file), c.reason)));
    }
}

TEST_F(SoundTest, FileNameMustBeShorterThanItsBuffer) {
    const std::string folder = TestFolders::Work() + "/";
    // A folder under 90 characters leaves room for the n's before ".wav". For example, a
    // 30-character folder at length 99 takes 65 n's.
    const std::string prefix = folder.size() < 90 ? folder : "";
    ASSERT_FALSE(prefix.empty()) << "work folder path too long for this test";
    for (std::size_t length : {std::size_t{99}, std::size_t{100}, std::size_t{140}}) {
        SCOPED_TRACE(length);
        const std::string name = prefix + std::string(length - prefix.size() - 4, 'n') + ".wav";
        ASSERT_EQ(length, name.size());
        ASSERT_TRUE(TestWav::WriteTone(name, 20));

        _owned.push_back(std::make_unique<Sound>(name.c_str(), false));
        Sound* sound = _owned.back().get();
        // Of 99, 100 and 140 only 99 fits, and a refused name leaves an empty file name; the two
        // refusals give the two assertion lines counted below.
        const bool fits = length < Sound::MAX_FILENAME_LEN;
        EXPECT_EQ(fits, sound->IsValid());
        EXPECT_EQ(fits ? name : "", std::string(sound->GetFileName()));
    }
    const std::string log = LogText();
    EXPECT_EQ(2, Occurrences(log, "Assertion failed: strlen(fileName) < MAX_FILENAME_LEN"));
    EXPECT_NE(std::string::npos, log.find("framework/src/Sound"));
}

TEST_F(SoundTest, VolumeIsTheSamplesOwnAndHeldToTheMixerRange) {
    Sound* sound = MakeSound("blip.wav");
    EXPECT_EQ(MIX_MAX_VOLUME, sound->GetVolume());
    // SetVolume returns the previous volume, the mixer maximum at load.
    EXPECT_EQ(MIX_MAX_VOLUME, sound->SetVolume(50));
    EXPECT_EQ(50, sound->GetVolume());
    // 500 is held to MIX_MAX_VOLUME.
    sound->SetVolume(500);
    EXPECT_EQ(MIX_MAX_VOLUME, sound->GetVolume());
}

TEST_F(SoundTest, PlayingASoundItselfUsesItsFileNameAsCueText) {
    Sound* sound = MakeSound("blip.wav", true);
    RecordingListener listener;
    // Channel 0 stays busy with looping hum, so the sound played on its own goes to channel 1.
    Channel::GetChannel(0)->Play(MakeSound("hum.wav"), -1, -1, nullptr, "", -1, 1);

    // Playing a delayed sound loads it first; without a table name, the cue text is the file's
    // path.
    EXPECT_EQ(1, sound->Play(0, &listener));
    EXPECT_TRUE(sound->IsValid());
    ASSERT_TRUE(WaitUntilStopped(1));
    EXPECT_EQ(1, Channel::CheckSoundEndCues());
    ASSERT_EQ(1u, listener.cues.size());
    EXPECT_EQ(Path("blip.wav"), listener.cues[0].text);
}

TEST_F(SoundTest, NamesResolveInTheFirstRegisteredTableThatHoldsThem) {
    const Sound::SoundTable first = Register({{"click", "blip.wav"}});
    const Sound::SoundTable second = Register({{"click", "hum.wav"}, {"hum", "hum.wav"}});
    // Both tables hold click, and the first registered wins until it is removed.
    EXPECT_EQ(first.at("click"), Sound::GetSound("click"));
    EXPECT_EQ(second.at("hum"), Sound::GetSound("hum"));
    EXPECT_EQ(nullptr, Sound::GetSound("missing"));

    Sound::UnRegisterSounds(first);
    EXPECT_EQ(second.at("click"), Sound::GetSound("click"));
}

TEST_F(SoundTest, UnregisteringRemovesOnlyTheFirstIdenticalTable) {
    const Sound::SoundTable table = Register({{"click", "blip.wav"}});
    Sound::RegisterSounds(table);
    // Unregistering matches sounds as well as names, so this lookalike matches nothing.
    Sound::SoundTable lookalike = {{"click", MakeSound("blip.wav")}};

    Sound::UnRegisterSounds(lookalike);  // same names, other sounds: not registered
    // The table was registered twice, so one removal leaves it found and the second removes it.
    Sound::UnRegisterSounds(table);
    EXPECT_EQ(table.at("click"), Sound::GetSound("click"));
    Sound::UnRegisterSounds(table);
    EXPECT_EQ(nullptr, Sound::GetSound("click"));
    // An unregistered name gives 0, the same as any unknown name.
    EXPECT_EQ(0, Sound::Play("click", nullptr, -1, 1));
}

TEST_F(SoundTest, UnknownNamesPlayNothingAndGiveZero) {
    Register({{"click", "blip.wav"}});
    RecordingListener listener;
    // All calls run while the array is built, before any check. PlayOneOf for click with its last
    // flag true finds no variants and gives 0.
    const struct {
        const char* what;
        int result;
    } cases[] = {
        {"Play", Sound::Play("nothing", &listener, -1, 1)},
        {"Play with loops", Sound::Play("nothing", 2, &listener, 5, 1)},
        {"FadeIn", Sound::FadeIn("nothing", 100, &listener, -1, 1)},
        {"PlayOneOf", Sound::PlayOneOf("nothing", &listener, -1, 1, false)},
        {"PlayOneOf without variants", Sound::PlayOneOf("click", &listener, -1, 1, true)},
        {"PlayInOrder", Sound::PlayInOrder("nothing", 1, &listener, -1, 1, false, true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, c.result) << c.what;
    }
    // Nothing started, so every channel is idle and no end is pending.
    EXPECT_TRUE(Channel::AllStopped());
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
    EXPECT_TRUE(listener.cues.empty());
}

TEST_F(SoundTest, PlayingByNameLoadsADelayedSoundAndPlaysItOnAFreeChannel) {
    const Sound::SoundTable table = Register({{"hum", "hum.wav"}}, true);
    Sound* hum = table.at("hum");
    ASSERT_FALSE(hum->IsValid());
    Channel::GetChannel(0)->Play(MakeSound("hum.wav"), -1, -1, nullptr, "", -1, 1);

    // Playing by name loads the delayed hum and takes channel 1, the first free; the next free
    // channel, 2, takes the fade-in.
    EXPECT_EQ(1, Sound::Play("hum", -1, nullptr, -1, 1));
    EXPECT_TRUE(hum->IsValid());
    EXPECT_EQ(hum->GetChunk(), ChunkOn(1));

    EXPECT_EQ(2, Sound::FadeIn("hum", 5000, -1, nullptr, -1, 1));
    EXPECT_EQ(hum->GetChunk(), ChunkOn(2));
    EXPECT_TRUE(Channel::GetChannel(2)->IsFadingIn());
}

TEST_F(SoundTest, InitByNameLoadsOneSoundOrTheVariantsOfTheFirstTableWithAny) {
    const Sound::SoundTable first =
        Register({{"pop1", "blip.wav"}, {"pop3", "blip.wav"}, {"solo", "blip.wav"}}, true);
    const Sound::SoundTable second = Register({{"pop2", "blip.wav"}}, true);

    Sound::Init("solo");
    EXPECT_TRUE(first.at("solo")->IsValid());
    EXPECT_FALSE(first.at("pop1")->IsValid());

    // InitGroup loads only in the first table holding any variant, so pop1 and pop3 load but pop2
    // in the second table does not.
    Sound::InitGroup("pop");
    EXPECT_TRUE(first.at("pop1")->IsValid());
    EXPECT_TRUE(first.at("pop3")->IsValid());
    EXPECT_FALSE(second.at("pop2")->IsValid());
}

TEST_F(SoundTest, PauseAndResumeActOnEveryChannel) {
    Register({{"hum", "hum.wav"}});
    Sound::Play("hum", -1, nullptr, -1, 1);
    Sound::Play("hum", -1, nullptr, -1, 1);
    Sound::Pause();
    EXPECT_TRUE(Channel::GetChannel(0)->IsPaused());
    EXPECT_TRUE(Channel::GetChannel(1)->IsPaused());
    Sound::Resume();
    EXPECT_FALSE(Channel::GetChannel(0)->IsPaused());
    EXPECT_FALSE(Channel::GetChannel(1)->IsPaused());
}

// A loading thread registers and unregisters its tables while the main thread plays by name.
TEST_F(SoundTest, TablesMayComeAndGoOnAnotherThreadWhileSoundsPlay) {
    Register({{"hum", "hum.wav"}});
    Sound::SoundTable tables[8];
    for (int i = 0; i < 8; ++i) {
        // Delayed loading keeps construction from reading files while the threads race.
        tables[i] = {{"other" + std::to_string(i), MakeSound("blip.wav", true)}};
    }
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int round = 0; round < 2000; ++round) {
            for (const auto& table : tables) {
                Sound::RegisterSounds(table);
            }
            for (const auto& table : tables) {
                Sound::UnRegisterSounds(table);
            }
        }
        done = true;
    });
    int plays = 0;
    // The main loop runs at least 200 rounds and goes on until the loader finishes, so plays and
    // lookups overlap the whole churn of tables.
    for (int i = 0; !done || i < 200; ++i) {
        if (Sound::Play("hum", nullptr, -1, 1) >= 0) {
            ++plays;
        }
        for (int lookup = 0; lookup < 20; ++lookup) {
            Sound::GetSound("other7");
            Sound::GetOneOf("other", false, false, true);
        }
        // Stopping every channel each round keeps a channel free for the next play.
        Channel::StopAll();
    }
    loader.join();
    EXPECT_GT(plays, 0);
    // Every loader table ends unregistered, while the table registered first stays found.
    EXPECT_EQ(nullptr, Sound::GetSound("other0"));
    EXPECT_NE(nullptr, Sound::GetSound("hum"));
}

}  // namespace
