/*
 * Checks how Sound picks among the numbered variants of a sound group, at random or in turn, and
 * how playing a variant reports to a listener. The fixture replaces the random generator with
 * Scripted, which replays a fixed list of draws, so each expected choice can be traced by hand.
 * TearDown puts the default generator back. Tests register tables whose keys are a group name
 * followed by a number, then compare the results of Sound::GetOneOf or the play calls with the
 * variant expected at each step. A choice can depend on the variant chosen before it, so the order
 * of calls within a group matters.
 */
#include "AudioFixture.h"

namespace {

// A generator that answers from a script, so random choices can be followed exactly.
std::vector<int> script;
std::size_t scriptPosition = 0;

// Ignores the range it is asked for and cycles through script, so {1, 1, 0} gives 1, 1, 0, 1, and
// so on. An empty script always gives 0, and the position keeps counting across calls until a test
// resets it.
int Scripted(int, int) {
    return script.empty() ? 0 : script[scriptPosition++ % script.size()];
}

class VariantTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Every test starts with a one-draw script of 0 at its first position, whatever an earlier
        // test left behind.
        script = {0};
        scriptPosition = 0;
        Sound::SetRandomIntFunction(Scripted);
    }
    void TearDown() override {
        // Null hands the choice back to the default generator, so later tests are not scripted.
        Sound::SetRandomIntFunction(nullptr);
        AudioTest::TearDown();
    }

    // The group base with the variants base1 and base3, as "GROUP_" entries with gaps give.
    Sound::SoundTable RegisterOneAndThree(const std::string& base, bool delayLoad = false) {
        // Variant 2 is left out on purpose, so the tests show that choices step over the gap.
        return Register({{base + "1", "blip.wav"}, {base + "3", "hum.wav"}}, delayLoad);
    }
};

// One call to GetOneOf. The expected field holds only the number appended to the group name, so
// "3" means base + "3".
struct Step {
    bool inOrder;
    bool flag;  // random: repeats allowed; in order: restart
    bool firstAtStart;
    const char* expected;  // the variant's number
};

struct ChoiceCase {
    const char* what;
    std::vector<int> generator;
    std::vector<Step> steps;
};

constexpr bool kRandom = false;
constexpr bool kInOrder = true;

TEST_F(VariantTest, ChoosesVariantsAtRandomOrInTurn) {
    // Worked traces with variants 1 and 3. In the wrapping case, draw 1 gives "3". The next draw,
    // 1, would repeat "3", so it moves on and wraps to "1". Draw 0 would repeat "1", so it gives
    // "3". In the last case, a draw of 7 is held to the last variant "3" and a draw of -4 to the
    // first, "1".
    const ChoiceCase cases[] = {
        {"at random the last choice is never repeated",
         {0},
         {{kRandom, false, true, "1"},
          {kRandom, false, true, "3"},
          {kRandom, false, true, "1"},
          {kRandom, false, true, "3"}}},
        {"a repeated draw moves on to the next variant, wrapping",
         {1, 1, 0},
         {{kRandom, false, true, "3"}, {kRandom, false, true, "1"}, {kRandom, false, true, "3"}}},
        {"at random with repeats allowed",
         {0},
         {{kRandom, true, true, "1"}, {kRandom, true, true, "1"}, {kRandom, true, true, "1"}}},
        {"in turn from the first",
         {1},
         {{kInOrder, false, true, "1"},
          {kInOrder, false, true, "3"},
          {kInOrder, false, true, "1"},
          {kInOrder, false, true, "3"}}},
        {"in turn from a random start",
         {1},
         {{kInOrder, false, false, "3"}, {kInOrder, false, false, "1"}}},
        {"restart goes back to the first",
         {0},
         {{kInOrder, false, true, "1"},
          {kInOrder, false, true, "3"},
          {kInOrder, true, true, "1"},
          {kInOrder, false, true, "3"}}},
        {"turns and random choices share the last variant",
         {0},
         {{kInOrder, false, true, "1"}, {kRandom, false, true, "3"}, {kInOrder, false, true, "1"}}},
        {"repeats allowed neither read nor write the last variant",
         {0, 0, 1},
         {{kInOrder, false, true, "1"}, {kRandom, true, true, "1"}, {kInOrder, false, true, "3"}}},
        {"a generator outside the range is held to it",
         {7, -4},
         {{kRandom, true, true, "3"}, {kRandom, true, true, "1"}}},
    };
    int caseNumber = 0;
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own group name, so the last variant chosen in one case cannot steer
        // the next.
        const std::string base = "case" + std::to_string(++caseNumber) + "_";
        RegisterOneAndThree(base);
        script = c.generator;
        // Resets the position so the case's first draw reads the first entry of its own script.
        scriptPosition = 0;
        for (const Step& step : c.steps) {
            EXPECT_EQ(base + step.expected,
                      Sound::GetOneOf(base, step.inOrder, step.flag, step.firstAtStart));
        }
    }
}

TEST_F(VariantTest, WithTheDefaultGeneratorNoVariantFollowsItself) {
    // The real generator's draws are unknown. With two variants and no repeats allowed, though,
    // the choices must alternate, and the 50 checks test exactly that.
    Sound::SetRandomIntFunction(nullptr);
    RegisterOneAndThree("pop");
    std::string last = Sound::GetOneOf("pop", false, false, true);
    for (int i = 0; i < 50; ++i) {
        const std::string next = Sound::GetOneOf("pop", false, false, true);
        EXPECT_NE(last, next);
        last = next;
    }
}

TEST_F(VariantTest, ASingleVariantIsAlwaysTheChoice) {
    // The only variant is numbered 2, not 1, and it is chosen in both modes because nothing else
    // exists.
    Register({{"solo2", "blip.wav"}});
    for (bool inOrder : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ("solo2", Sound::GetOneOf("solo", inOrder, false, true));
        }
    }
}

TEST_F(VariantTest, VariantsComeFromTheFirstTableHoldingAnyInNumberOrder) {
    Register({{"tick", "blip.wav"}, {"pop21", "blip.wav"}});
    Register({{"pop20", "blip.wav"}, {"pop2", "blip.wav"}, {"pop10", "blip.wav"}});
    Register({{"pop1", "blip.wav"}});
    // Only the second table's variants appear. They come in numeric order 2, 10, 20 rather than
    // text order, and the fourth call wraps back to pop2. pop21 and pop1, from the other tables,
    // never come up.
    for (const char* expected : {"pop2", "pop10", "pop20", "pop2"}) {
        EXPECT_EQ(expected, Sound::GetOneOf("pop", true, false, true));
    }
    // A group with no numbered entries yields an empty name.
    EXPECT_EQ("", Sound::GetOneOf("tick", true, false, true));
}

TEST_F(VariantTest, PlayingAVariantPlaysItsSampleWithTheGroupNameAsCueText) {
    const Sound::SoundTable table = RegisterOneAndThree("pop", true);
    RecordingListener listener;

    // Each play returns the channel it used, here 0 to 3 in turn. ChunkOn confirms which sample
    // went to that channel.
    EXPECT_EQ(0, Sound::PlayInOrder("pop", -1, &listener, -1, 1, false, true));
    EXPECT_EQ(table.at("pop1")->GetChunk(), ChunkOn(0));
    EXPECT_EQ(1, Sound::PlayInOrder("pop", -1, &listener, -1, 1, false, true));
    EXPECT_EQ(table.at("pop3")->GetChunk(), ChunkOn(1));
    // With the script at 0 and pop3 played last, the random pick moves to pop1. The 6 and 4 passed
    // here come back as the listener's first state change.
    EXPECT_EQ(2, Sound::PlayOneOf("pop", -1, &listener, 6, 4, false));
    EXPECT_EQ(table.at("pop1")->GetChunk(), ChunkOn(2));
    // The true argument restarts the order, so pop1 plays again instead of pop3.
    EXPECT_EQ(3, Sound::PlayInOrder("pop", -1, &listener, -1, 1, true, true));
    EXPECT_EQ(table.at("pop1")->GetChunk(), ChunkOn(3));

    Channel::StopAll();
    // Stopping all channels ends four sounds, yet the listener holds only three cues, each
    // carrying the group name rather than the variant's name.
    EXPECT_EQ(4, Channel::CheckSoundEndCues());
    ASSERT_EQ(3u, listener.cues.size());
    for (const auto& cue : listener.cues) {
        EXPECT_EQ("pop", cue.text);
    }
    EXPECT_EQ(std::make_pair(6, 4), listener.stateChanges.at(0));
}

}  // namespace
