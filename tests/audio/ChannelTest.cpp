/*
 * Exercises the Channel list over the ten mixer channels AudioTest opens. Tests cover allocation
 * and lookup by index, where -1 means the first free channel and an index outside the list gives a
 * null channel numbered -1, as well as pause, fade and stop. They also cover how a sound's end is
 * reported. Channel::CheckSoundEndCues delivers pending ends and returns how many it delivered.
 * The tests stop channels or wait for the mixing thread, then call it, and check that each end
 * arrives exactly once. A negative state arrives as cue 11 carrying the play text; any other state
 * arrives as a ChangeStateSound call with that state and value.
 */
#include <stdexcept>

#include "AudioFixture.h"

namespace {

class ChannelTest : public AudioTest {
protected:
    // Both sounds load at construction, so the IsValid checks stop every test early when a tone
    // file was not written.
    void SetUp() override {
        AudioTest::SetUp();
        _hum = MakeSound("hum.wav");
        _blip = MakeSound("blip.wav");
        ASSERT_TRUE(_hum->IsValid());
        ASSERT_TRUE(_blip->IsValid());
    }

    // Keeps a channel busy until it is stopped.
    void Busy(int number, CueListener* listener = nullptr, const std::string& text = "hum") {
        // A loop count of -1 keeps hum repeating, so the channel stays busy until a stop; the
        // listener and text come back with its end.
        ASSERT_TRUE(Channel::GetChannel(number)->Play(_hum, -1, -1, listener, text, -1, 1));
    }

    Sound* _hum = nullptr;
    Sound* _blip = nullptr;
};

TEST_F(ChannelTest, AllocateKeepsOneChannelObjectPerGrantedMixerChannel) {
    // The cases run in turn on the list the previous case left. -2 is refused and leaves no
    // channels. The mixer's own count is compared only for positive requests, because
    // Mix_AllocateChannels(-1) merely reads it.
    const struct {
        int requested;
        bool granted;
        int count;
    } cases[] = {{4, true, 4}, {12, true, 12}, {1, true, 1}, {0, true, 0}, {-2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(c.granted, Channel::Allocate(c.requested));
        ASSERT_EQ(c.count, Channel::ChannelCount());
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(i, Channel::GetChannel(i)->GetChannelNum());
        }
        if (c.requested > 0) {
            EXPECT_EQ(c.count, Mix_AllocateChannels(-1));
        }
    }
}

TEST_F(ChannelTest, IndexesOutsideTheListGiveTheNullChannel) {
    // With ten channels, 10 is one past the end; -2 and 99 are outside too, and each gives the
    // null channel.
    for (int index : {-2, 10, 99}) {
        EXPECT_EQ(-1, Channel::GetChannel(index)->GetChannelNum()) << index;
    }
    Channel::Allocate(0);
    EXPECT_EQ(0, Channel::ChannelCount());
    // Once nothing is allocated, even the free-channel lookup with -1 has nothing to return but
    // the null channel.
    EXPECT_EQ(-1, Channel::GetChannel(-1)->GetChannelNum());
    EXPECT_EQ(-1, Channel::GetChannel(0)->GetChannelNum());
}

TEST_F(ChannelTest, FreeChannelIsTheFirstThatIsNotPlaying) {
    Busy(0);
    Busy(1);
    Busy(3);
    // Channel 2 is the lowest-numbered channel not playing, so it is chosen ahead of 4 to 9.
    EXPECT_EQ(2, Channel::GetChannel(-1)->GetChannelNum());
    EXPECT_FALSE(Channel::AllStopped());
}

TEST_F(ChannelTest, WithEveryChannelBusyASoundByNameGoesNowhereAndNeverCues) {
    Register({{"blip", "blip.wav"}});
    for (int i = 0; i < Channel::ChannelCount(); ++i) {
        Busy(i);
    }
    EXPECT_EQ(-1, Channel::GetChannel(-1)->GetChannelNum());

    RecordingListener listener;
    // Playing by name returns the channel used, -1 here as none is free; no channel's sample is
    // replaced.
    EXPECT_EQ(-1, Sound::Play("blip", &listener, -1, 1));
    for (int i = 0; i < Channel::ChannelCount(); ++i) {
        EXPECT_EQ(_hum->GetChunk(), ChunkOn(i));
    }
    Channel::StopAll();
    EXPECT_TRUE(Channel::AllStopped());
    // The hum channels had no listener, so their ends count for nothing, and the refused blip left
    // nothing pending.
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
    EXPECT_TRUE(listener.cues.empty());
}

TEST_F(ChannelTest, EndIsReportedOnceAsCueElevenOrAsAStateChange) {
    Register({{"blip", "blip.wav"}});
    const struct {
        int state;
        int value;
        bool asStateChange;
    } cases[] = {{-1, 1, false}, {-7, 3, false}, {0, 1, true}, {5, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        RecordingListener listener;
        const int channel = Sound::Play("blip", &listener, c.state, c.value);
        // The previous case's end was delivered and its channel is idle, so channel 0 is free
        // again for each case.
        ASSERT_EQ(0, channel);  // the first free channel
        ASSERT_TRUE(WaitUntilStopped(channel));

        EXPECT_EQ(1, Channel::CheckSoundEndCues());
        // A delivered end is cleared, so a second check finds none.
        EXPECT_EQ(0, Channel::CheckSoundEndCues());
        if (c.asStateChange) {
            ASSERT_EQ(1u, listener.stateChanges.size());
            EXPECT_EQ(std::make_pair(c.state, c.value), listener.stateChanges[0]);
            EXPECT_TRUE(listener.cues.empty());
        } else {
            ASSERT_EQ(1u, listener.cues.size());
            // A sound played by name cues with no cast member, code 11, and its table name as
            // text.
            EXPECT_EQ(nullptr, listener.cues[0].member);
            EXPECT_EQ(11, listener.cues[0].code);
            EXPECT_EQ("blip", listener.cues[0].text);
            EXPECT_TRUE(listener.stateChanges.empty());
        }
    }
}

TEST_F(ChannelTest, NoEndIsReportedWhileTheSoundPlaysOrIsPaused) {
    RecordingListener listener;
    Busy(0, &listener);
    Channel* channel = Channel::GetChannel(0);
    EXPECT_EQ(0, Channel::CheckSoundEndCues());

    // A paused channel still counts as playing, so it yields no end and is skipped by the
    // free-channel lookup.
    EXPECT_TRUE(channel->Pause());
    EXPECT_TRUE(channel->IsPaused());
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
    EXPECT_NE(0, Channel::GetChannel(-1)->GetChannelNum());

    EXPECT_TRUE(channel->Resume());
    EXPECT_FALSE(channel->IsPaused());
    EXPECT_TRUE(channel->Stop());
    EXPECT_FALSE(channel->IsPlaying());
    // Stop leaves the end pending; it is delivered at the next check, not from within Stop.
    EXPECT_EQ(1, Channel::CheckSoundEndCues());
    EXPECT_EQ(1u, listener.cues.size());
}

TEST_F(ChannelTest, PauseAllAndResumeAllActOnEveryChannel) {
    Busy(0);
    Busy(4);
    Channel::PauseAll();
    EXPECT_TRUE(Channel::GetChannel(0)->IsPaused());
    EXPECT_TRUE(Channel::GetChannel(4)->IsPaused());
    Channel::ResumeAll();
    EXPECT_FALSE(Channel::GetChannel(0)->IsPaused());
    EXPECT_FALSE(Channel::GetChannel(4)->IsPaused());
}

TEST_F(ChannelTest, DetachedListenerHearsNothingOfItsSounds) {
    RecordingListener detached;
    RecordingListener kept;
    Busy(0, &detached);
    Busy(1, &kept);
    Busy(2, &detached);
    // Only channels holding this listener lose it; channel 1 keeps its own, so one end is counted.
    Channel::DetachCueListener(&detached);
    Channel::StopAll();

    EXPECT_EQ(1, Channel::CheckSoundEndCues());
    EXPECT_TRUE(detached.cues.empty());
    EXPECT_EQ(1u, kept.cues.size());
}

TEST_F(ChannelTest, DetachingNullClearsEveryListener) {
    RecordingListener first;
    RecordingListener second;
    Busy(0, &first);
    Busy(1, &second);
    // A null argument clears the listener of every channel, so no end is counted at all.
    Channel::DetachCueListener(nullptr);
    Channel::StopAll();
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
    EXPECT_TRUE(first.cues.empty());
    EXPECT_TRUE(second.cues.empty());
}

TEST_F(ChannelTest, TakingAFreeChannelDeliversItsPendingEndFirst) {
    RecordingListener listener;
    ASSERT_TRUE(Channel::GetChannel(0)->Play(_blip, 0, -1, &listener, "blip", 4, 9));
    ASSERT_TRUE(WaitUntilStopped(0));

    // The lookup first delivers the pending end of the idle channel it returns, which is why the
    // later check finds nothing to report.
    EXPECT_EQ(0, Channel::GetChannel(-1)->GetChannelNum());
    ASSERT_EQ(1u, listener.stateChanges.size());
    EXPECT_EQ(std::make_pair(4, 9), listener.stateChanges[0]);
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
}

// Plays another sound by name from within its end cue, as a script sprite does.
class ReplayingListener : public RecordingListener {
public:
    // Plays by name with a loop count, listener, state -1 and value 1, so its own sounds also end
    // as cue 11.
    ReplayingListener(std::string replay, int loops) : _replay(std::move(replay)), _loops(loops) {}
    void Cue(CastMember* member, int code, std::string text) override {
        RecordingListener::Cue(member, code, text);
        // Only the first cue replays, so the replayed sound's end is recorded without starting a
        // third sound.
        if (cues.size() == 1) {
            replayedOn = Sound::Play(_replay, _loops, this, -1, 1);
        }
    }
    int replayedOn = -2;

private:
    std::string _replay;
    int _loops;
};

TEST_F(ChannelTest, ListenerThatPlaysAgainHearsEachEndOnce) {
    Register({{"blip", "blip.wav"}});
    ReplayingListener listener("blip", 0);
    ASSERT_EQ(0, Sound::Play("blip", &listener, -1, 1));
    ASSERT_TRUE(WaitUntilStopped(0));

    EXPECT_EQ(1, Channel::CheckSoundEndCues());
    ASSERT_EQ(1u, listener.cues.size());
    // The end is delivered before the replay looks for a channel, so channel 0, just freed, is
    // taken again.
    ASSERT_EQ(0, listener.replayedOn);  // the channel that had just been freed
    ASSERT_TRUE(WaitUntilStopped(0));

    EXPECT_EQ(1, Channel::CheckSoundEndCues());
    EXPECT_EQ(2u, listener.cues.size());
    // Both ends have been delivered once each, so a third check finds nothing.
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
}

TEST_F(ChannelTest, FreeChannelIsNotOneTheDeliveredListenerJustTook) {
    Register({{"hum", "hum.wav"}});
    ReplayingListener listener("hum", -1);
    ASSERT_TRUE(Channel::GetChannel(0)->Play(_blip, 0, -1, &listener, "blip", -1, 1));
    ASSERT_TRUE(WaitUntilStopped(0));

    // The lookup delivers channel 0's end, and its listener starts a looping hum there; the lookup
    // must then skip that channel and return 1.
    Channel* free = Channel::GetChannel(-1);
    ASSERT_EQ(0, listener.replayedOn);
    EXPECT_EQ(1, free->GetChannelNum());
    EXPECT_EQ(_owned.back()->GetChunk(), ChunkOn(0));  // the listener's sound keeps playing
}

TEST_F(ChannelTest, FailedPlayIsReportedAsEndedOnTheNextFrame) {
    Sound* missing = MakeSound("missing.wav");
    ASSERT_FALSE(missing->IsValid());
    RecordingListener listener;

    // A failed Play and a FadeIn with no sound both still leave an end pending. That gives two
    // reports: a cue for the first and the state change 2, 3 for the second.
    EXPECT_FALSE(Channel::GetChannel(3)->Play(missing, 0, -1, &listener, "missing", -1, 1));
    EXPECT_FALSE(Channel::GetChannel(4)->FadeIn(nullptr, 100, 0, -1, &listener, "none", 2, 3));
    EXPECT_EQ(2, Channel::CheckSoundEndCues());
    ASSERT_EQ(1u, listener.cues.size());
    EXPECT_EQ("missing", listener.cues[0].text);
    EXPECT_EQ(std::make_pair(2, 3), listener.stateChanges.at(0));
}

TEST_F(ChannelTest, StoppingANumberOutsideTheListStopsNothing) {
    Busy(0);
    Busy(1);
    // Numbers outside the list stop and fade nothing; -1 here does not mean every channel or the
    // free one.
    Channel::StopChannel(10);
    Channel::StopChannel(-1);
    Channel::FadeOutChannel(25, 1000);
    Channel::FadeOutChannel(-1, 1000);
    for (int number : {0, 1}) {
        EXPECT_TRUE(Channel::GetChannel(number)->IsPlaying()) << number;
        EXPECT_FALSE(Channel::GetChannel(number)->IsFading()) << number;
    }

    Channel::StopChannel(1);
    EXPECT_FALSE(Channel::GetChannel(1)->IsPlaying());
    Channel::FadeOutChannel(0, 5000);
    // A 5000 ms fade keeps channel 0 fading out while the check runs.
    EXPECT_TRUE(Channel::GetChannel(0)->IsFadingOut());
}

TEST_F(ChannelTest, FadesReportTheirDirection) {
    Channel* in = Channel::GetChannel(0);
    ASSERT_TRUE(in->FadeIn(_hum, 5000, -1, -1, nullptr, "hum", -1, 1));
    EXPECT_TRUE(in->IsFading());
    EXPECT_TRUE(in->IsFadingIn());
    EXPECT_FALSE(in->IsFadingOut());

    Busy(1);
    Busy(3);
    EXPECT_FALSE(Channel::GetChannel(1)->IsFading());
    // FadeAll starts fade-outs only where something plays; channel 2 stays idle, and fading it out
    // alone is refused.
    Channel::FadeAll(5000);
    for (int number : {1, 3}) {
        EXPECT_TRUE(Channel::GetChannel(number)->IsFadingOut()) << number;
        EXPECT_FALSE(Channel::GetChannel(number)->IsFadingIn()) << number;
    }
    EXPECT_FALSE(Channel::GetChannel(2)->IsFading());
    EXPECT_FALSE(Channel::GetChannel(2)->FadeOut(100));  // nothing plays there

    Channel::StopAll();
    EXPECT_TRUE(Channel::AllStopped());
}

TEST_F(ChannelTest, ExpiringEndsALoopingSound) {
    Busy(2);
    // Expire ends even a sound looping for ever; WaitUntilStopped only bounds the wait for the
    // mixing thread.
    EXPECT_TRUE(Channel::GetChannel(2)->Expire(1));
    EXPECT_TRUE(WaitUntilStopped(2));
}

TEST_F(ChannelTest, PanningAcceptsLevelsOutsideAByteAsItsLimits) {
    Busy(0);
    // Levels above 255 or below 0 are taken at the limits instead of being refused.
    EXPECT_TRUE(Channel::GetChannel(0)->Pan(300, -5));
    EXPECT_TRUE(Channel::GetChannel(0)->Pan(128, 255));
}

TEST_F(ChannelTest, ChannelCallsAfterTheDeviceClosedDoNothing) {
    Busy(0);
    Audio::Close();

    Channel* channel = Channel::GetChannel(0);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_FALSE(channel->IsPaused());
    EXPECT_FALSE(channel->IsFading());
    EXPECT_FALSE(channel->Play(_hum, 0, -1, nullptr, "hum", -1, 1));
    EXPECT_FALSE(channel->FadeOut(10));
    EXPECT_FALSE(channel->Pan(10, 10));
    // With the device closed, queries read false and Stop still succeeds. Every list-wide call is
    // harmless, and channel 0 counts as free because nothing plays.
    EXPECT_TRUE(channel->Stop());
    Channel::StopAll();
    Channel::PauseAll();
    Channel::ResumeAll();
    Channel::FadeAll(10);
    EXPECT_TRUE(Channel::AllStopped());
    EXPECT_EQ(0, Channel::GetChannel(-1)->GetChannelNum());

    // Allocation needs an open device; the refusal leaves an empty list, as the -2 request does.
    EXPECT_FALSE(Channel::Allocate(5));
    EXPECT_EQ(0, Channel::ChannelCount());
}

// Throws from its end cue, as a listener using a deleted object might.
class ThrowingListener : public CueListener {
public:
    // Cue throws on every call, so its end can only count as delivered if the exception is caught.
    void Cue(CastMember*, int, std::string) override { throw std::runtime_error("gone"); }
};

TEST_F(ChannelTest, AThrowingListenerDoesNotKeepOthersFromTheirCues) {
    ThrowingListener throwing;
    RecordingListener recording;
    Busy(0, &throwing);
    Busy(1, &recording);
    Channel::StopAll();

    // Both ends count though the first listener threw. Channel 1 still gets its cue, and the
    // thrown end is not delivered again.
    EXPECT_EQ(2, Channel::CheckSoundEndCues());
    EXPECT_EQ(1u, recording.cues.size());
    EXPECT_EQ(0, Channel::CheckSoundEndCues());
}

}  // namespace
