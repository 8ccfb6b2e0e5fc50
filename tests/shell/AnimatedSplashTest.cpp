#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AnimatedAppScript.h"
#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberImage.h"
#include "CastMemberText.h"
#include "Framework.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "TestWav.h"

using ShellFiles::Contains;

namespace {

constexpr int kFrameMs = 20;
constexpr int kGiveUpFrames = 3000;
// Frames of the test show: 2 seconds of 100 ms frames.
constexpr int kShowFrames = 20;

bool WriteSheet(const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 160, 90));
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// Sprite 0 fades in at frame 2, the subtitle appears at frame 4, sprite 0 is hidden at frame
// 6 (of its two changes of the same command, "hide" comes later in the key order and replaces
// "fadein,300"), sprite 1 moves at frame 3 and the subtitle changes at frame 8. keyframeExtra adds
// sections.
std::string ShowFile(const std::string& main, const std::string& keyframeExtra) {
    return "[main]\n" + main +
           "[subtitle]\nfontsize=14\nfont=" + ShellFiles::FontPath("DejaVuSans.ttf") +
           "\npos=20,200\ncol=255,255,255\nshadowcol=0,0,0\njustify=0\nwidth=300\n"
           "fontstyle=0\n"
           "[animations]\nnum=2\n"
           "anim0img=gfx/star.bmp\nanim0frames=4\nanim0pos=10,10\nanim0visible=0\n"
           "anim1img=gfx/star.bmp\nanim1frames=4\nanim1pos=0,0\nanim1pri=6\n"
           "[frame00002-00000]\nfadein,500=0\n"
           "[frame00003-00001]\n50,60,200=3\n"
           "[frame00004]\nHello=96\n"
           "[frame00006-00000]\nhide=0\nfadein,300=0\n"
           "[frame00008-00001]\nBye=96\n" +
           keyframeExtra;
}

const std::string kMain = "background=gfx/back.bmp\nseconds=2\nframemillis=100\n";

bool WriteShowFolder(const std::string& showFile) {
    if (!ShellFiles::WriteGameFolder() ||
        !ShellFiles::WriteGameSettings("checkcpu=0\nallowwebupdater=0\n")) {
        return false;
    }
    mkdir("gfx", 0755);
    return WriteSheet("gfx/back.bmp", 64, 48) && WriteSheet("gfx/star.bmp", 40, 10) &&
           TestFolders::WriteFile("cfg/splash.cfg",
                                  "[background]\nimg=gfx/back.bmp\nfadetime=100\n") &&
           TestFolders::WriteFile("cfg/menu.cfg", "[background]\nimg=gfx/back.bmp\n") &&
           TestFolders::WriteFile("cfg/splashanim.cfg", showFile);
}

// What one frame of the loop showed.
struct Sample {
    int state;
    int frame;
    bool star0Visible;
    int star0Alpha;
    int star1X;
    int star1Y;
    std::string subtitle;
    // The mixer after the frame.
    bool musicPlaying;
    Mix_Fading musicFading;
    int channelsPlaying;
    size_t soundsCached;
};

class RecordingSplash : public AnimatedAppScript {
public:
    using AnimatedAppScript::AnimatedAppScript;

    void DoState(int state) override {
        states.push_back(state);
        AnimatedAppScript::DoState(state);
    }

    size_t SoundsCached() const { return _sounds.size(); }

    std::vector<int> states;
};

// Plays the splash on the real frame loop; presses Space once the show reaches skipAtFrame (0:
// never) and quits once the shell has reached state 6.
class SplashGame : public Framework {
public:
    explicit SplashGame(int skipAtFrame) : _skipAtFrame(skipAtFrame) {}

    bool OnInit(int argc, char** argv) override {
        if (!Framework::OnInit(argc, argv)) {
            return false;
        }
        script = std::make_unique<RecordingSplash>(this, GetAnimationManager()->GetGameTime());
        // The show's traces (replaced changes, skipped ones) are wanted in the log.
        script->SetLogLevel(2);
        GetAnimationManager()->SetScript(script.get());
        return true;
    }

    void DoIt() override {
        clock.Advance(kFrameMs);
        Framework::DoIt();
        Record();
        if (++_frames > kGiveUpFrames || _handedOver) {
            Application::Quit(0);
            return;
        }
        if (_skipAtFrame > 0 && !_skipped && script->GetCurrentFrame() >= _skipAtFrame) {
            SDL_Event event{};
            event.type = SDL_KEYUP;
            event.key.type = SDL_KEYUP;
            event.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&event);
            _skipped = true;
        }
    }

    std::unique_ptr<RecordingSplash> script;
    std::vector<Sample> samples;
    TestClock clock;

private:
    void Record() {
        _handedOver =
            std::find(script->states.begin(), script->states.end(), 6) != script->states.end();
        const std::vector<CastMemberImage*>& sprites = script->GetSprites();
        if (sprites.size() < 2) {
            return;
        }
        CastMemberText* subtitle = script->GetSubtitle();
        samples.push_back({script->GetState(), script->GetCurrentFrame(), sprites[0]->IsVisible(),
                           sprites[0]->GetAlpha(), sprites[1]->GetX(), sprites[1]->GetY(),
                           subtitle ? subtitle->GetText() : "", Mix_PlayingMusic() != 0,
                           Mix_FadingMusic(), Mix_Playing(-1), script->SoundsCached()});
    }

    int _skipAtFrame;
    bool _skipped = false;
    int _frames = 0;
    bool _handedOver = false;
};

// The first sample showing the frame, or null.
const Sample* AtFrame(const std::vector<Sample>& samples, int frame) {
    for (const Sample& sample : samples) {
        if (sample.frame == frame) {
            return &sample;
        }
    }
    return nullptr;
}

std::vector<int> WithoutRepeats(const std::vector<int>& states) {
    std::vector<int> result;
    for (int state : states) {
        if (result.empty() || result.back() != state) {
            result.push_back(state);
        }
    }
    return result;
}

}  // namespace

TEST(AnimatedSplash, TheShowPlaysItsKeyframesFrameByFrameAndHandsOverToTheMenu) {
    // Keys of frame 10, sprite 0, written at other widths: "show" replaces "hide".
    ASSERT_TRUE(WriteShowFolder(ShowFile(kMain, "[frame010-0]\nhide=0\n[frame10]\nshow=0\n")));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SplashGame(0);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    RecordingSplash& script = *game->script;

    EXPECT_EQ(WithoutRepeats(script.states), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(std::count(script.states.begin(), script.states.end(), 3), kShowFrames);
    EXPECT_EQ(script.GetCurrentFrame(), kShowFrames);
    EXPECT_FALSE(AnimatedAppScript::PlayingSplash());

    const Sample* frame1 = AtFrame(game->samples, 1);
    const Sample* frame2 = AtFrame(game->samples, 2);
    const Sample* frame3 = AtFrame(game->samples, 3);
    const Sample* frame5 = AtFrame(game->samples, 5);
    const Sample* frame7 = AtFrame(game->samples, 7);
    const Sample* frame9 = AtFrame(game->samples, 9);
    const Sample* frame11 = AtFrame(game->samples, 11);
    ASSERT_TRUE(frame1 && frame2 && frame3 && frame5 && frame7 && frame9 && frame11);
    // Hidden until frame 2, then fading in from 0.
    EXPECT_FALSE(frame1->star0Visible);
    EXPECT_TRUE(frame2->star0Visible);
    EXPECT_LT(frame2->star0Alpha, 128);
    EXPECT_TRUE(frame5->star0Visible);
    EXPECT_GT(frame5->star0Alpha, frame2->star0Alpha);
    EXPECT_FALSE(frame7->star0Visible);
    EXPECT_TRUE(frame11->star0Visible);
    // Sprite 1 starts moving at frame 3 and arrives within 200 ms.
    EXPECT_EQ(frame2->star1X, 0);
    EXPECT_EQ(frame5->star1X, 50);
    EXPECT_EQ(frame5->star1Y, 60);
    // The subtitle appears at frame 4 and changes at frame 8.
    EXPECT_EQ(frame3->subtitle, "");
    EXPECT_EQ(frame5->subtitle, "Hello");
    EXPECT_EQ(frame9->subtitle, "Bye");
    // The show's background is the cast's.
    ASSERT_NE(script.GetCast(), nullptr);
    EXPECT_NE(script.GetCast()->GetBackground(), nullptr);

    // The earlier of two changes for the same sprite and command goes, from the file too.
    EXPECT_TRUE(Contains(ShellFiles::Log(), "DELETING DUPLICATE FRAME!! 0"));
    game->script.reset();
    delete game;
    SpriteRunnerConfigFile file("cfg/splashanim.cfg");
    EXPECT_FALSE(file.ValueExists("frame00006-00000", "fadein,300"));
    EXPECT_TRUE(file.ValueExists("frame00006-00000", "hide"));
    EXPECT_FALSE(file.ValueExists("frame010-0", "hide"));
    EXPECT_TRUE(file.ValueExists("frame10", "show"));
}

// Music and sounds named by keyframes start on their frames: the music by name (and fades out
// on "fadeout"), sounds loaded once by name and played with their loops.
TEST(AnimatedSplash, KeyframesStartMusicAndSoundsOnTheirFrames) {
    ASSERT_TRUE(WriteShowFolder(ShowFile(kMain,
                                         "[frame00002-00000]\nsnd/tune.wav=94\n"
                                         "[frame00003-00001]\nsnd/beep.wav,1=98\n"
                                         "[frame00005-00000]\nsnd/beep.wav=98\n"
                                         "[frame00007-00001]\nfadeout,400=94\n"
                                         "[frame00009-00001]\nsnd/missing.wav=98\n")));
    mkdir("snd", 0755);
    ASSERT_TRUE(TestWav::WriteTone("snd/tune.wav", 4000, 330));
    ASSERT_TRUE(TestWav::WriteTone("snd/beep.wav", 4000, 880));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SplashGame(0);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);

    const Sample* frame1 = AtFrame(game->samples, 1);
    const Sample* frame2 = AtFrame(game->samples, 2);
    const Sample* frame3 = AtFrame(game->samples, 3);
    const Sample* frame5 = AtFrame(game->samples, 5);
    const Sample* frame7 = AtFrame(game->samples, 7);
    const Sample* frame9 = AtFrame(game->samples, 9);
    ASSERT_TRUE(frame1 && frame2 && frame3 && frame5 && frame7 && frame9);
    EXPECT_FALSE(frame1->musicPlaying);
    EXPECT_TRUE(frame2->musicPlaying);
    EXPECT_EQ(frame2->musicFading, MIX_NO_FADING);
    EXPECT_EQ(frame2->channelsPlaying, 0);
    EXPECT_EQ(frame3->channelsPlaying, 1);
    EXPECT_EQ(frame3->soundsCached, 1u);
    // The same sound again: a second channel, no second copy of the sound.
    EXPECT_EQ(frame5->channelsPlaying, 2);
    EXPECT_EQ(frame5->soundsCached, 1u);
    EXPECT_EQ(frame7->musicFading, MIX_FADING_OUT);
    // A sound that cannot load leaves the show going to its end.
    EXPECT_EQ(game->script->GetCurrentFrame(), kShowFrames);
    EXPECT_EQ(WithoutRepeats(game->script->states), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    game->script.reset();
    delete game;
}

TEST(AnimatedSplash, ReleasingSpaceSkipsTheRestOfTheShow) {
    ASSERT_TRUE(WriteShowFolder(ShowFile(kMain, "")));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SplashGame(5);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    RecordingSplash& script = *game->script;

    EXPECT_EQ(WithoutRepeats(script.states), (std::vector<int>{0, 1, 2, 3, 5, 4, 6}));
    EXPECT_LT(script.GetCurrentFrame(), 8);
    EXPECT_EQ(game->samples.back().subtitle, "Hello");
    game->script.reset();
    delete game;
}

// Files the show cannot play as written end safely: a log line and the hand-over to the menu.
struct BrokenShow {
    const char* what;
    std::string main;
    std::string extra;
    std::vector<int> states;
    const char* logged;
};

void PrintTo(const BrokenShow& show, std::ostream* out) {
    *out << show.what;
}

class AnimatedSplashBroken : public testing::TestWithParam<BrokenShow> {};

TEST_P(AnimatedSplashBroken, EndsSafelyWithALogLine) {
    const BrokenShow& c = GetParam();
    ASSERT_TRUE(WriteShowFolder(ShowFile(c.main, c.extra)));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SplashGame(0);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_EQ(WithoutRepeats(game->script->states), c.states);
    EXPECT_TRUE(Contains(ShellFiles::Log(), c.logged));
    game->script.reset();
    delete game;
}

INSTANTIATE_TEST_SUITE_P(
    Shows, AnimatedSplashBroken,
    testing::Values(
        BrokenShow{
            "NoBackground", "background=0\nseconds=2\nframemillis=100\n", "", {0, 1, 2, 4, 6}, ""},
        BrokenShow{"FrameTimeZero",
                   "background=gfx/back.bmp\nseconds=1\nframemillis=0\n",
                   "",
                   {0, 1, 2, 3, 4, 6},
                   "framemillis"},
        BrokenShow{"FramesLongerThanASecond",
                   "background=gfx/back.bmp\nseconds=2\nframemillis=1500\n",
                   "",
                   {0, 1, 2, 3, 4, 6},
                   ""},
        BrokenShow{"ShortArguments",
                   kMain,
                   "[frame00001-00001]\n50=3\n2=4\n7=5\n8=6\n1=7\n[frame00001]\n2=97\n",
                   {0, 1, 2, 3, 4, 6},
                   "Keyframe command 3 needs 3 parts"},
        BrokenShow{"NegativeFramesAndMissingSprites",
                   kMain,
                   "[frame00001-00000]\n-3,2,9=8\n[frame00002-00007]\nshow=0\n",
                   {0, 1, 2, 3, 4, 6},
                   "names sprite 7"}),
    [](const testing::TestParamInfo<BrokenShow>& info) { return std::string(info.param.what); });
