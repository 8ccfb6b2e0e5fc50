/*
 * Tests CastMemberImage on the fixture's cached sheets strip4, strip10 and single. The cells are
 * 10x10: strip4 has 4 of them, and the strip10 tests use frames up to 9. A sprite locks its sheet
 * in ImageResources, and SafeDelete releases it only when the next frame runs. The timed tests
 * call Animate with chosen times. Each sets a start time, starts a loop, cycle or blink, then
 * samples GetFrame with FramesAt. Other tests check painting with the key colour, hit tests, cues,
 * shadow alpha, clamping of drags and clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application.h"
#include "CastMemberImage.h"
#include "Image.h"
#include "ImageResource.h"
#include "ImageResources.h"
#include "SpriteFixture.h"

using SpritePictures::FrameColor;

namespace {

// Records the cues a sprite raises for its own listener.
class CueRecorder : public CueListener {
public:
    // Each cue is stored as a pair of code and value, in the order raised.
    void Cue(CastMember*, int code, int value) override { cues.push_back({code, value}); }
    std::vector<std::pair<int, int>> cues;
};

class ImageSpriteTest : public SpriteTest {
protected:
    CastMemberImage* Sprite(const std::string& sheet, int x = 100, int y = 100) {
        // The last argument false means the sprite does not adopt the sheet's picture, unlike the
        // adopting sprite tested below.
        return new CastMemberImage(_cast.get(), sheet, x, y, 5, false);
    }
    // The frame shown after animating at each time.
    static std::vector<int> FramesAt(CastMemberImage* sprite, const std::vector<unsigned>& times) {
        std::vector<int> frames;
        for (unsigned t : times) {
            sprite->Animate(t);
            frames.push_back(sprite->GetFrame());
        }
        return frames;
    }
};

TEST_F(ImageSpriteTest, ASpriteOnACachedSheetLocksItAndUnlocksItWhenDeleted) {
    CastMemberImage* sprite = Sprite("strip4");
    EXPECT_EQ(ImageResources::ReferenceCount("strip4"), 1);
    EXPECT_EQ(sprite->GetClassMemberType(), 1);
    EXPECT_EQ(sprite->GetW(), 10);
    EXPECT_EQ(sprite->GetH(), 10);
    EXPECT_EQ(sprite->GetNumFrames(), 4);
    sprite->SetImageResource("strip10");
    // Switching sheets releases the old lock at once and takes a lock on the new sheet.
    EXPECT_EQ(ImageResources::ReferenceCount("strip4"), 0);
    EXPECT_EQ(ImageResources::ReferenceCount("strip10"), 1);
    // SafeDelete keeps the lock until the next frame runs, which is why RunFrame comes before the
    // count is checked.
    _cast->SafeDelete(sprite);
    RunFrame(20);
    EXPECT_EQ(ImageResources::ReferenceCount("strip10"), 0);
}

TEST_F(ImageSpriteTest, ASpriteAdoptingItsPictureNeverLetsItDeleteACachedSheet) {
    auto* adopting = new CastMemberImage(_cast.get(), "strip4", 10, 10, 5, true);
    _cast->SafeDelete(adopting);
    RunFrame(20);
    ImageResource* sheet = ImageResources::Find("strip4");
    ASSERT_NE(sheet, nullptr);
    // The sheet stays in the cache after the adopting sprite is gone, marked so that its picture
    // may not be deleted, and a new sprite still paints from it.
    EXPECT_FALSE(sheet->AllowImageDelete());
    Sprite("strip4", 100, 100)->SetFrame(1, 0);
    RunFrame(40);
    EXPECT_TRUE(SameColor(PixelAt(105, 105), FrameColor(1)));
}

TEST_F(ImageSpriteTest, AMissingSheetKeepsThePictureShownAndIsReported) {
    CastMemberImage* sprite = Sprite("strip4");
    sprite->SetImageResource("nosuchsheet");
    // The failed switch keeps strip4, along with its four frames and its lock.
    EXPECT_EQ(sprite->GetNumFrames(), 4);
    EXPECT_EQ(ImageResources::ReferenceCount("strip4"), 1);
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(), "nosuchsheet"));
}

TEST_F(ImageSpriteTest, PaintsItsFrameAtItsPlaceWithTheKeyColourTransparent) {
    CastMemberImage* sprite = Sprite("strip4", 100, 100);
    sprite->SetFrame(2, 0);
    RunFrame(20);
    EXPECT_TRUE(SameColor(PixelAt(105, 105), FrameColor(2)));
    // The key colour sits in the cell's top-left pixel, and x 110 is one past the 10-pixel width.
    EXPECT_TRUE(SameColor(PixelAt(100, 100), Color(0, 0, 0))) << "the key pixel is not drawn";
    EXPECT_TRUE(SameColor(PixelAt(110, 105), Color(0, 0, 0)));
}

TEST_F(ImageSpriteTest, AScaledSpriteKeepsItsCentre) {
    CastMemberImage* sprite = Sprite("single", 100, 100);
    sprite->SetScale(2.0f, 2.0f);
    EXPECT_EQ(sprite->GetScaledWidth(), 20);
    // The 10x10 picture becomes 20x20 around its centre 105,105, so it spans 95..114.
    EXPECT_EQ(sprite->GetScaledX(), 95);
    EXPECT_EQ(sprite->GetScaledY(), 95);
    RunFrame(20);
    EXPECT_TRUE(SameColor(PixelAt(96, 113), FrameColor(0)));
    EXPECT_TRUE(SameColor(PixelAt(94, 105), Color(0, 0, 0)));
}

TEST_F(ImageSpriteTest, LoopRunsItsPassesWithTheDelayBetweenThemAndEndsOnTheFirstCell) {
    // The fixture clock is set but the sprite only follows the times passed to Animate.
    _clock.Set(10000);
    CastMemberImage* sprite = Sprite("strip4");
    sprite->Animate(1000);
    sprite->Loop(100, 2, 0, 500);
    EXPECT_TRUE(sprite->GetLooping());
    // First pass 1, 2, 3, 0 every 100 ms; then 500 ms more before the second pass.
    EXPECT_EQ(FramesAt(sprite, {1099, 1100, 1200, 1300, 1400, 1899, 1999, 2000, 2100, 2200, 2300}),
              (std::vector<int>{0, 1, 2, 3, 0, 0, 0, 1, 2, 3, 0}));
    EXPECT_FALSE(sprite->GetLooping());
    EXPECT_EQ(sprite->GetFrame(), 0);
}

TEST_F(ImageSpriteTest, APauseShiftsTheLoopAndTheCycleByItsLength) {
    CastMemberImage* looping = Sprite("strip4");
    CastMemberImage* cycling = Sprite("strip10");
    looping->Animate(1000);
    cycling->Animate(1000);
    looping->Loop(100);
    cycling->Cycle(1000, 1, CycleForward, CycleStopLast, 0);
    // A 500 ms pause moves the loop's first step from 1100 to 1600. It also moves the 1000 ms
    // cycle to 1500..2500, so 2000 is halfway and gives cell 5 of 10.
    looping->AdjustPauseTimes(500);
    cycling->AdjustPauseTimes(500);
    EXPECT_EQ(FramesAt(looping, {1100, 1599, 1600}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(FramesAt(cycling, {1500, 2000}), (std::vector<int>{0, 5}));
}

TEST_F(ImageSpriteTest, MirroringMovesTheKeyPixelAndTheHitArea) {
    CastMemberImage* sprite = Sprite("strip4", 100, 100);
    sprite->MirrorHorizontal(true);
    // Mirrored left to right, the key pixel moves to 109,100, so 100,100 becomes a hit.
    EXPECT_TRUE(sprite->OnPixel(100, 100));
    EXPECT_FALSE(sprite->OnPixel(109, 100));
    sprite->MirrorVertical(true);
    // Mirrored both ways, the key pixel is at 109,109.
    EXPECT_FALSE(sprite->OnPixel(109, 109));
    EXPECT_TRUE(sprite->OnPixel(109, 100));
}

TEST_F(ImageSpriteTest, LoopOnASingleFrameChangesNothing) {
    CastMemberImage* sprite = Sprite("single");
    sprite->Loop(100);
    EXPECT_FALSE(sprite->GetLooping());
}

TEST_F(ImageSpriteTest, AFrameSequenceIsReadAsWrittenAndLoopedFromItsSecondEntry) {
    struct Case {
        const char* text;
        const char* frames;
    };
    // An "a-b" entry means frame b repeated a times, so "2-3" gives 3,3.
    const Case cases[] = {
        {"0,1,2-3,1", "0,1,3,3,1"},
        {"2-5,1", "5,5,1"},
        {"7", "7"},
        {"", "None"},
        {"0-4,2", "2"},  // a count below 1 is reported and left out
    };
    CastMemberImage* sprite = Sprite("strip10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sprite->NewFrameSequence(std::string(c.text));
        EXPECT_EQ(sprite->GetFrameSequenceString(), c.frames);
    }
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(), "count > 0"));

    sprite->NewFrameSequence(std::string("2-5,1"));
    sprite->Animate(1000);
    sprite->Loop(10);
    // The sequence is 5,5,1, and the first 10 ms step goes to its second entry, giving 5,1 and
    // then 5,5,1 again.
    EXPECT_EQ(FramesAt(sprite, {1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080}),
              (std::vector<int>{5, 1, 5, 5, 1, 5, 5, 1}));
}

TEST_F(ImageSpriteTest, CyclesMapTimeToFramesAndCueOneFrameAfterTheStopFrameShows) {
    struct Case {
        const char* what;
        int startFrame;
        CycleType type;
        std::vector<unsigned> times;
        std::vector<int> frames;
    };
    // Forward over 1000 ms and ten cells, each cell lasts 100 ms, so 1550 gives 5 and 1999 gives
    // 9.
    const Case cases[] = {
        {"forward from 0", 0, CycleForward, {1000, 1100, 1550, 1999, 2000}, {0, 1, 5, 9, 9}},
        // Eight steps backward over 1000 ms: 2, 1, 0, 9, 8, 7, 6, 5, then the stop frame.
        {"backward from 2",
         2,
         CycleBackward,
         {1000, 1125, 1250, 1375, 1500, 1625, 1750, 1875, 2000},
         {2, 1, 0, 9, 8, 7, 6, 5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastMemberImage* sprite = Sprite("strip10");
        CueRecorder recorder;
        sprite->SetCueListener(&recorder);
        sprite->SetFrame(c.startFrame, 0);
        sprite->Animate(1000);
        // The cue is requested before the cycle starts, and it comes as code 12.
        sprite->SetCycleCue();
        sprite->Cycle(1000, 1, c.type, CycleStopLast, 0);
        EXPECT_EQ(FramesAt(sprite, c.times), c.frames);
        EXPECT_TRUE(recorder.cues.empty()) << "the cue comes one step after the stop frame";
        sprite->Animate(2020);
        ASSERT_EQ(recorder.cues.size(), 1u);
        EXPECT_EQ(recorder.cues[0].first, 12);
        EXPECT_EQ(sprite->GetFrame(), 9);
        // A later step raises no second cue.
        sprite->Animate(2040);
        EXPECT_EQ(recorder.cues.size(), 1u);
        _cast->SafeDelete(sprite);
    }
}

TEST_F(ImageSpriteTest, ACycleWithoutDurationOrLoopsIsRefusedWithALogLine) {
    CastMemberImage* sprite = Sprite("strip10");
    sprite->Cycle(0, 1, CycleForward, CycleStopLast, 0);
    // Both calls are refused and leave the sprite on frame 0, and each refusal writes its
    // condition to the log.
    sprite->Cycle(100, 0, CycleForward, CycleStopLast, 0);
    sprite->Animate(1000);
    EXPECT_EQ(sprite->GetFrame(), 0);
    const std::string log = TestFolders::LogText();
    EXPECT_TRUE(TestFolders::Contains(log, "_cycleDuration > 0"));
    EXPECT_TRUE(TestFolders::Contains(log, "loops >= 1"));
}

TEST_F(ImageSpriteTest, AKeyColouredPixelIsAMissOnlyWithPerPixelAccuracy) {
    CastMemberImage* sprite = Sprite("strip4", 100, 100);
    EXPECT_TRUE(sprite->OnPixel(105, 105));
    EXPECT_FALSE(sprite->OnPixel(100, 100));
    EXPECT_FALSE(sprite->OnPixel(110, 105)) << "outside";
    sprite->UsePerPixelAccuracy(false);
    // Without per-pixel accuracy the whole 10x10 box counts, key pixel included.
    EXPECT_TRUE(sprite->OnPixel(100, 100));
}

TEST_F(ImageSpriteTest, TheShadowOpacityIsTheSpriteAlphaTimesTheShadowAlpha) {
    struct Case {
        int spriteAlpha;
        int shadowAlpha;
        int expected;
    };
    // The expected alpha is sprite alpha times shadow alpha over 255, so 128 * 128 / 255 = 64.25,
    // which gives 64.
    const Case cases[] = {{255, 255, 255}, {128, 128, 64}};
    for (const Case& c : cases) {
        CastMemberImage* sprite = Sprite("strip4");
        sprite->SetDropShadow(3, 3, Color(0, 0, 0), c.shadowAlpha);
        sprite->SetAlpha(c.spriteAlpha);
        sprite->CheckDropShadow();
        Canvas* frame = sprite->GetImage()->GetCanvas();
        ASSERT_NE(frame->GetDropShadow(), nullptr);
        // The combined alpha is read from the shadow of the current frame's canvas after
        // CheckDropShadow.
        EXPECT_EQ(frame->GetDropShadowAlpha(), c.expected);
        _cast->SafeDelete(sprite);
    }
}

TEST_F(ImageSpriteTest, DraggingOutsideTheScreenIsPushedBackInside) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
        bool result;
    };
    const Case cases[] = {
        {-7, 50, 0, 50, false},    {50, -3, 50, 0, false}, {795, 50, 790, 50, false},
        {790, 50, 790, 50, false},  // touching the right edge counts as corrected
        {50, 50, 50, 50, true},
    };
    CastMemberImage* sprite = Sprite("strip4");
    for (const Case& c : cases) {
        sprite->Move(c.x, c.y, false);
        EXPECT_EQ(sprite->Dragged(nullptr), c.result) << c.x << "," << c.y;
        EXPECT_EQ(sprite->GetX(), c.expectedX);
        EXPECT_EQ(sprite->GetY(), c.expectedY);
    }
}

TEST_F(ImageSpriteTest, AClickIsReportedToTheButtonListenerWithTheSpriteId) {
    CastMemberImage* sprite = Sprite("strip4", 100, 100);
    RecordingButtonListener listener;
    sprite->SetID(42);
    sprite->SetButtonListener(&listener);
    RunFrame(20);
    _cast->MouseDown(105, 105, 1);
    _cast->MouseUp(105, 105, 1);
    ASSERT_EQ(listener.clicks.size(), 1u);
    // The click reports the identifier from SetID together with the mouse button 1.
    EXPECT_EQ(listener.clicks[0], std::make_pair(42, 1));
}

TEST_F(ImageSpriteTest, APrivateCopyLeavesTheGivenImageWithItsOwner) {
    ImageResource* sheet = ImageResources::Get("strip4");
    ASSERT_NE(sheet, nullptr);
    Image original(sheet, 3, 0, false);
    auto* sprite = new CastMemberImage(_cast.get(), &original, 10, 10, 5, false);
    // The sprite keeps its own copy of the image, which carries the given frame 3.
    EXPECT_NE(sprite->GetImage(), &original);
    EXPECT_EQ(sprite->GetFrame(), 3);
    _cast->SafeDelete(sprite);
    RunFrame(20);
    // After the sprite is deleted the original keeps its frame and canvas.
    EXPECT_EQ(original.GetFrame(), 3);
    EXPECT_NE(original.GetCanvas(), nullptr);
}

}  // namespace
