#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMember.h"
#include "ReferenceMerge.h"
#include "StageFixture.h"
#include "TestClock.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

std::string Show(const Rectangle& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + ")";
}

std::vector<std::string> Show(const std::list<Rectangle*>& rects) {
    std::vector<std::string> shown;
    for (const Rectangle* r : rects) {
        shown.push_back(Show(*r));
    }
    return shown;
}

std::list<Rectangle*> NewList(const std::vector<Rectangle>& rects) {
    std::list<Rectangle*> list;
    for (const Rectangle& r : rects) {
        list.push_back(new Rectangle(r));
    }
    return list;
}

void DeleteList(std::list<Rectangle*>& list) {
    for (Rectangle* r : list) {
        delete r;
    }
    list.clear();
}

TEST(DirtyRectMergeTest, TouchingAndOverlappingRectanglesBecomeOneBox) {
    struct Case {
        const char* what;
        std::vector<Rectangle> input;
        std::vector<std::string> merged;
    };
    const std::vector<Case> cases = {
        {"a third touching only the union of two overlapping ones joins on the "
         "second pass",
         {{15, 0, 5, 3}, {0, 0, 10, 10}, {5, 5, 10, 10}},
         {"(0,0,20,15)"}},
        {"apart by one pixel stay apart",
         {{0, 0, 10, 10}, {11, 0, 10, 10}},
         {"(0,0,10,10)", "(11,0,10,10)"}},
        {"touching along an edge merge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {"(0,0,20,10)"}},
        {"touching at a corner merge", {{0, 0, 10, 10}, {10, 10, 5, 5}}, {"(0,0,15,15)"}},
        {"a chain listed backwards collapses",
         {{60, 0, 10, 10},
          {40, 0, 10, 10},
          {20, 0, 10, 10},
          {0, 0, 10, 10},
          {10, 0, 10, 1},
          {30, 0, 10, 1},
          {50, 0, 10, 1}},
         {"(0,0,70,10)"}},
        {"the survivors keep their order",
         {{500, 500, 5, 5}, {0, 0, 10, 10}, {300, 0, 5, 5}, {5, 5, 10, 10}},
         {"(500,500,5,5)", "(0,0,15,15)", "(300,0,5,5)"}},
        {"off the top-left edge", {{-20, -20, 30, 30}, {5, 5, 10, 10}}, {"(-20,-20,35,35)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::list<Rectangle*> rects = NewList(c.input);
        AnimationManager::MergeDirtyRects(rects);
        EXPECT_EQ(Show(rects), c.merged);
        DeleteList(rects);
    }
}

// The one-sweep merge must give the very rectangles the repeated passes give, in the same order and
// kept in the same records.
TEST(DirtyRectMergeTest, GivesTheSameRectanglesAsRepeatedPasses) {
    std::mt19937 random(20240607);
    for (int round = 0; round < 500; ++round) {
        // Every seventh round has hundreds of rectangles, as a full screen of sprites gives.
        const int count = round % 7 == 6 ? 250 + round : 1 + round % 150;
        const int maxSize = round % 3 == 0 ? 12 : (round % 3 == 1 ? 60 : 200);
        // Every fifth round spreads the rectangles over nearly the whole 16-bit range (not the
        // crowded ones: merged boxes wider than 16 bits wrap, and no frame has such areas).
        const bool far = round % 5 == 4 && count <= 150;
        const int reach = far ? 30000 : 0;
        // Odd rounds give each rectangle a follower a few pixels away, as a moving member gives
        // its old and new place.
        const bool followers = round % 2 == 1;
        std::uniform_int_distribution<int> step(-5, 5);
        std::vector<Rectangle> input;
        for (int i = 0; i < count; ++i) {
            std::uniform_int_distribution<int> x(-40 - reach, kWidth + reach),
                y(-40 - reach, kHeight + reach), w(1, far ? maxSize * 20 : maxSize),
                h(1, far ? maxSize * 20 : maxSize);
            input.emplace_back(x(random), y(random), w(random), h(random));
            if (followers) {
                Rectangle follower = input.back();
                follower.Offset(step(random), step(random));
                input.push_back(follower);
            }
        }
        std::list<Rectangle*> fast = NewList(input);
        std::list<Rectangle*> passes = NewList(input);
        const std::vector<Rectangle*> fastRecords(fast.begin(), fast.end());
        const std::vector<Rectangle*> passRecords(passes.begin(), passes.end());
        AnimationManager::MergeDirtyRects(fast);
        MergeByPasses(passes);
        ASSERT_EQ(Show(fast), Show(passes)) << "round " << round;
        auto fastIt = fast.begin();
        for (Rectangle* survivor : passes) {
            const auto index =
                std::find(passRecords.begin(), passRecords.end(), survivor) - passRecords.begin();
            ASSERT_EQ(*fastIt, fastRecords[static_cast<size_t>(index)]) << "round " << round;
            ++fastIt;
        }
        for (auto a = fast.begin(); a != fast.end(); ++a) {
            for (auto b = std::next(a); b != fast.end(); ++b) {
                ASSERT_FALSE((*a)->QuickIntersects(**b)) << "round " << round;
            }
        }
        DeleteList(fast);
        DeleteList(passes);
    }
}

// Paints a block of one colour at the member's alpha, so that what lies under it shows through and
// a wrong painting order or a stale area changes the pixels.
class BlendedMember : public CastMember {
public:
    BlendedMember(Cast* cast, int x, int y, int w, int h, int priority, Color color)
        : CastMember(cast, x, y, priority) {
        _block =
            SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        SDL_FillRect(_block, nullptr,
                     SDL_MapRGB(_block->format, color.GetR(), color.GetG(), color.GetB()));
        SetDimensions(w, h);
    }
    ~BlendedMember() override { SDL_FreeSurface(_block); }

    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        SDL_SetAlpha(_block, GetAlpha() < 255 ? SDL_SRCALPHA : 0, static_cast<Uint8>(GetAlpha()));
        canvas->Blit(_block, GetX(), GetY());
        canvas->SetClipRect(clip);
    }
    // Like the picture kinds, a new alpha shows at once.
    void SetAlpha(int alpha) override {
        CastMember::SetAlpha(alpha);
        Repaint();
    }

private:
    SDL_Surface* _block;
};

// A full-screen picture whose every pixel differs from its neighbours, standing in for the
// background: an area painted at the wrong place cannot go unnoticed.
class PatternMember : public CastMember {
public:
    PatternMember(Cast* cast, int priority) : CastMember(cast, 0, 0, priority) {
        _picture = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 32, 0x00FF0000, 0x0000FF00,
                                        0x000000FF, 0);
        auto* pixels = static_cast<Uint32*>(_picture->pixels);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels[y * _picture->pitch / 4 + x] =
                    SDL_MapRGB(_picture->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                               static_cast<Uint8>((x * 7) ^ (y * 13)));
            }
        }
        SetDimensions(kWidth, kHeight);
    }
    ~PatternMember() override { SDL_FreeSurface(_picture); }

    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        canvas->Blit(_picture, 0, 0);
        canvas->SetClipRect(clip);
    }

private:
    SDL_Surface* _picture;
};

// Keeps the areas each frame presents.
class RecordingManager : public AnimationManager {
public:
    using AnimationManager::AnimationManager;
    void UpdateRects() override {
        Record(GetDirtyRects());
        AnimationManager::UpdateRects();
    }
    bool Flip() override {
        Record(GetPaintCanvas()->GetDirtyRects());
        return AnimationManager::Flip();
    }
    std::vector<std::vector<std::string>> presented;

private:
    void Record(const std::list<Rectangle*>& rects) { presented.push_back(Show(rects)); }
};

// An 800x600x32 screen under the dummy driver with a recording manager over it; the members belong
// to the manager's default cast, which deletes them.
class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(_screen, nullptr) << SDL_GetError();
        _manager = std::make_unique<RecordingManager>(nullptr, _screen, false);
        _cast = _manager->GetCast();
    }
    void TearDown() override {
        _manager.reset();
        SDL_Quit();
    }

    void Frame(Uint32 ms = 20) {
        _clock.Advance(ms);
        _manager->DoIt();
    }

    // Red, green and blue of a screen pixel as "r,g,b".
    std::string ScreenPixel(int x, int y) {
        const Color c = _manager->GetPixel(x, y);
        return Rgb(c.GetR(), c.GetG(), c.GetB());
    }
    static std::string Rgb(int r, int g, int b) {
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }

    TestClock _clock{10000};
    SDL_Surface* _screen = nullptr;
    std::unique_ptr<RecordingManager> _manager;
    Cast* _cast = nullptr;
};

TEST_F(PaintingTest, AFrameRepaintsOnlyTheMergedAreasOfTheMembersThatMoved) {
    auto* a = new PaintedMember(_cast, 100, 100, 32, 32, 5, Color(255, 0, 0));
    auto* b = new PaintedMember(_cast, 400, 300, 32, 32, 5, Color(0, 0, 255));
    Frame();  // the first frame paints the whole screen
    ASSERT_EQ(_manager->presented.back(), std::vector<std::string>{"(0,0,800,600)"});
    const Color marker(1, 2, 3);
    const int outside[][2] = {{0, 0}, {99, 100}, {142, 100}, {300, 300}, {432, 330}, {799, 599}};
    for (const auto& p : outside) {
        _manager->SetPixel(p[0], p[1], marker);
    }
    a->Move(110, 100, false);
    b->Move(400, 320, false);
    Frame();
    EXPECT_EQ(_manager->presented.back(),
              (std::vector<std::string>{"(100,100,42,32)", "(400,300,32,52)"}));
    for (const auto& p : outside) {
        EXPECT_EQ(ScreenPixel(p[0], p[1]), Rgb(1, 2, 3)) << p[0] << "," << p[1];
    }
    EXPECT_EQ(ScreenPixel(110, 100), Rgb(255, 0, 0));
    EXPECT_EQ(ScreenPixel(141, 131), Rgb(255, 0, 0));
    EXPECT_EQ(ScreenPixel(400, 351), Rgb(0, 0, 255));
    // Nothing changed: nothing is painted or presented.
    Frame();
    EXPECT_TRUE(_manager->presented.back().empty());
}

TEST_F(PaintingTest, AreasThatTouchAnywhereInTheListMergeIntoOne) {
    auto* a = new PaintedMember(_cast, 100, 100, 32, 32, 5, Color(255, 0, 0));
    auto* b = new PaintedMember(_cast, 200, 100, 32, 32, 5, Color(0, 0, 255));
    Frame();
    // Queued: a's old and new area (merged on arrival), b's old area, b's new area; b's new area
    // touches a's, not the one queued just before it.
    a->Move(120, 100, false);
    b->Move(150, 110, false);
    Frame();
    EXPECT_EQ(_manager->presented.back(),
              (std::vector<std::string>{"(100,100,82,42)", "(200,100,32,32)"}));
    EXPECT_EQ(ScreenPixel(150, 110), Rgb(0, 0, 255));
    EXPECT_EQ(ScreenPixel(149, 110), Rgb(255, 0, 0));
}

TEST_F(PaintingTest, OverlappingMembersArePaintedFromTheLargestPriorityNumberToTheSmallest) {
    auto* front = new PaintedMember(_cast, 100, 100, 40, 40, 2, Color(255, 0, 0));
    auto* back = new PaintedMember(_cast, 120, 120, 40, 40, 7, Color(0, 0, 255));
    Frame();
    EXPECT_EQ(ScreenPixel(130, 130), Rgb(255, 0, 0));
    EXPECT_EQ(ScreenPixel(150, 150), Rgb(0, 0, 255));
    // Moving the back member repaints the overlap, and the front one stays in front.
    back->Move(119, 120, false);
    Frame();
    EXPECT_EQ(ScreenPixel(130, 130), Rgb(255, 0, 0));
    front->SetPriority(9, false);
    Frame();
    EXPECT_EQ(ScreenPixel(130, 130), Rgb(0, 0, 255));
}

TEST_F(PaintingTest, AMemberThatOnlyMarksItselfDirtyIsRepainted) {
    new PaintedMember(_cast, 0, 0, kWidth, kHeight, 100, Color(0, 0, 0));
    auto* member = new BlendedMember(_cast, 100, 100, 40, 40, 5, Color(255, 255, 255));
    Frame();
    ASSERT_EQ(ScreenPixel(110, 110), Rgb(255, 255, 255));
    // A new look without a queued area: the dirty flag alone must bring the member's area in.
    member->CastMember::SetAlpha(0);
    member->MarkDirty();
    Frame();
    EXPECT_EQ(_manager->presented.back(), std::vector<std::string>{"(100,100,40,40)"});
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(0, 0, 0));
}

TEST_F(PaintingTest, WithDoubleBufferingAChangedAreaIsPresentedOnTwoFrames) {
    struct Case {
        bool doubleBuffered;
        std::vector<std::vector<std::string>> presented;
    };
    const std::vector<std::string> area = {"(100,100,42,32)"};
    const Case cases[] = {
        {false, {area, {}, {}}},
        {true, {area, area, {}}},
    };
    auto* member = new PaintedMember(_cast, 100, 100, 32, 32, 5, Color(255, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubleBuffered ? "double buffered" : "single buffered");
        _manager->SetMinimumVideoMemory(0);
        _manager->SetScreenMode(c.doubleBuffered);
        for (int i = 0; i < 5; ++i) {
            Frame();
        }
        member->Move(member->GetX() == 100 ? 110 : 100, 100, false);
        _manager->presented.clear();
        Frame();
        Frame();
        Frame();
        EXPECT_EQ(_manager->presented, c.presented);
    }
}

// The reference picture: every visible member painted from scratch over the whole screen, from the
// back to the front, with the screen fade laid over the members it covers.
class ExactPaintingTest : public PaintingTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PaintingTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (GetParam()) {
            // The dummy driver reports no video memory; let full screen double-buffer anyway.
            _manager->SetMinimumVideoMemory(0);
            _manager->SetScreenMode(true);
            _manager->DoIt();
            ASSERT_NE(_manager->GetPaintCanvas(), _manager.get());
        }
        const SDL_PixelFormat* f = _screen->format;
        _reference = std::make_unique<Canvas>(SDL_CreateRGBSurface(
            SDL_SWSURFACE, kWidth, kHeight, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask));
    }
    void TearDown() override {
        _reference.reset();
        PaintingTest::TearDown();
    }

    void PaintReference(int fadePriority) {
        _reference->Clear(Color(0, 0, 0));
        Rectangle whole(0, 0, kWidth, kHeight);
        const bool fading = _manager->GetMasterAlpha() < 255;
        bool fadeLaid = false;
        const std::vector<CastMember*>& members = _cast->GetCastMembers();
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (fading && !fadeLaid && (*it)->GetPriority() < fadePriority) {
                _reference->Blit(&whole, _manager->GetFadeCanvas(), &whole);
                fadeLaid = true;
            }
            if ((*it)->IsVisible()) {
                (*it)->Paint(_reference.get(), &whole);
            }
        }
        if (fading && !fadeLaid) {
            _reference->Blit(&whole, _manager->GetFadeCanvas(), &whole);
        }
    }

    // The first row and column where the screen differs from the reference, or "".
    std::string FirstDifference() {
        SDL_Surface* expected = _reference->GetSurface();
        // Alpha blits may set the unused top byte; only the colour counts.
        const Uint32 colour =
            _screen->format->Rmask | _screen->format->Gmask | _screen->format->Bmask;
        for (int y = 0; y < kHeight; ++y) {
            const auto* got = static_cast<const Uint32*>(_screen->pixels) + y * _screen->pitch / 4;
            const auto* want =
                static_cast<const Uint32*>(expected->pixels) + y * expected->pitch / 4;
            for (int x = 0; x < kWidth; ++x) {
                if ((got[x] ^ want[x]) & colour) {
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        return "";
    }

    std::unique_ptr<Canvas> _reference;
};

// Members move across every screen edge, fade, appear, disappear, join and leave the cast and
// change places in the painting order; frame after frame the screen painted through the dirty areas
// equals the scene painted from scratch.
TEST_P(ExactPaintingTest, DirtyFramesEqualTheSceneRepaintedFromScratch) {
    const int fadePriority = 4;
    _manager->SetFadePriority(fadePriority);
    new PatternMember(_cast, 1000);
    auto* leftEdge = new BlendedMember(_cast, -20, 100, 48, 40, 10, Color(255, 0, 0));
    auto* rightEdge = new BlendedMember(_cast, 760, 250, 64, 30, 8, Color(0, 255, 0));
    auto* topEdge = new BlendedMember(_cast, 300, -15, 40, 40, 6, Color(0, 0, 255));
    auto* corner = new BlendedMember(_cast, 780, 585, 40, 40, 9, Color(255, 255, 0));
    auto* fader = new BlendedMember(_cast, 120, 110, 80, 60, 7, Color(0, 255, 255));
    auto* blinker = new BlendedMember(_cast, 500, 400, 30, 30, 3, Color(255, 0, 255));
    auto* overlay = new BlendedMember(_cast, 200, 200, 50, 50, 2, Color(255, 255, 255));
    overlay->SetAlpha(160);
    leftEdge->MoveTo(260, 140, 700, false, 0);
    rightEdge->SetAlpha(200);
    CastMember* newcomer = nullptr;
    for (int frame = 0; frame < 60; ++frame) {
        switch (frame) {
            case 5:
                fader->SetAlpha(120);
                topEdge->MoveTo(310, 560, 600, false, 0);
                break;
            case 9:
                blinker->Hide();
                break;
            case 12:
                newcomer = new BlendedMember(_cast, 150, 120, 40, 40, 5, Color(128, 64, 32));
                break;
            case 15:
                blinker->Show();
                corner->Move(790, 590, false);
                break;
            case 20:
                fader->SetPriority(4, false);
                rightEdge->MoveTo(-30, 500, 500, false, 0);
                break;
            case 24:
                _cast->SafeDelete(newcomer);
                newcomer = nullptr;
                overlay->MoveTo(-25, -25, 300, false, 0);
                break;
            case 30:
                _manager->FadeTo(90, 200, nullptr);
                break;
            case 42:
                _manager->FadeIn(100, nullptr);
                break;
            case 48:
                fader->DeleteOnRemovedFromCast(true);
                fader->SetCast(nullptr);
                fader = nullptr;
                break;
            default:
                break;
        }
        if (frame > 30 && frame < 45 && frame % 2 == 0) {
            blinker->Move(blinker->GetX() + 7, blinker->GetY() - 3, false);
        }
        if (fader && frame > 5 && frame < 40) {
            fader->SetAlpha(120 + frame * 3);
        }
        Frame(23);
        PaintReference(fadePriority);
        ASSERT_EQ(FirstDifference(), "") << "frame " << frame;
    }
    // The scene was painted through partial areas, not by repainting the screen every frame.
    int partialFrames = 0;
    for (const auto& areas : _manager->presented) {
        if (areas != std::vector<std::string>{"(0,0,800,600)"}) {
            ++partialFrames;
        }
    }
    EXPECT_GT(partialFrames, 30);
}

// A crowd of translucent and opaque members of many sizes, moving every frame and leaving the
// screen at its edges: enough areas a frame for the members to find theirs through the area
// index, and members painted twice or left out would show as blended too often or not at all.
TEST_P(ExactPaintingTest, ACrowdOfMovingMembersPaintsLikeTheSceneFromScratch) {
    new PatternMember(_cast, 1000);
    struct Mover {
        CastMember* member;
        int dx;
        int dy;
    };
    std::vector<Mover> movers;
    std::mt19937 random(99);
    std::uniform_int_distribution<int> x(-40, kWidth), y(-40, kHeight), size(4, 30), step(-6, 6),
        priority(1, 50), channel(0, 255);
    for (int k = 0; k < 120; ++k) {
        const Color colour(channel(random), channel(random), channel(random));
        auto* member = new BlendedMember(_cast, x(random), y(random), size(random), size(random),
                                         priority(random), colour);
        if (k % 3 != 0) {
            member->SetAlpha(60 + k);
        }
        movers.push_back({member, step(random), step(random)});
    }
    size_t mostAreas = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (Mover& mover : movers) {
            mover.member->Move(mover.member->GetX() + mover.dx, mover.member->GetY() + mover.dy,
                               false);
        }
        Frame(23);
        mostAreas = std::max(mostAreas, _manager->presented.back().size());
        PaintReference(0);
        ASSERT_EQ(FirstDifference(), "") << "frame " << frame;
    }
    EXPECT_GT(mostAreas, 12u);
}

INSTANTIATE_TEST_SUITE_P(Buffering, ExactPaintingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DoubleBufferedFullScreen" : "Windowed";
                         });

}  // namespace
