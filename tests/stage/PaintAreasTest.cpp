#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "PaintAreas.h"
#include "Rectangle.h"

namespace {

// The areas a box overlaps, found by testing every one, as PaintAreas must find them.
std::vector<uint32_t> EveryOverlapped(const PaintAreas& areas, const PaintAreas::Box& box) {
    std::vector<uint32_t> found;
    for (size_t k = 0; k < areas.Entries().size(); ++k) {
        if (PaintAreas::Overlap(box, areas.Entries()[k])) {
            found.push_back(static_cast<uint32_t>(k));
        }
    }
    return found;
}

std::string Describe(const PaintAreas::Box& box) {
    return "box " + std::to_string(box.left) + "," + std::to_string(box.top) + " - " +
           std::to_string(box.right) + "," + std::to_string(box.bottom);
}

// Checks both queries against testing every area; the index may decline (-1) but never answer
// wrong.
void ExpectSameAsTestingEveryArea(const PaintAreas& areas, const PaintAreas::Box& box) {
    const std::vector<uint32_t> expected = EveryOverlapped(areas, box);
    EXPECT_EQ(areas.AnyOverlaps(box), !expected.empty()) << Describe(box);
    uint32_t found[64];
    const int count = areas.Overlapping(box, found, 64);
    if (count >= 0) {
        EXPECT_EQ(std::vector<uint32_t>(found, found + count), expected) << Describe(box);
    }
}

class PaintAreasTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (Rectangle* rect : _rects) {
            delete rect;
        }
    }
    void Add(int x, int y, int w, int h) {
        _rects.push_back(new Rectangle(static_cast<Sint16>(x), static_cast<Sint16>(y),
                                       static_cast<Sint16>(w), static_cast<Sint16>(h)));
    }

    std::list<Rectangle*> _rects;
    PaintAreas _areas;
};

TEST_F(PaintAreasTest, FindsTheAreasABoxOverlapsInTheirOrder) {
    // A row of 40 x 40 areas 50 pixels apart, enough of them for the grid, with an empty one, a
    // null entry and one far off the screen among them.
    for (int k = 0; k < 14; ++k) {
        Add(k * 50, (k % 3) * 70, 40, 40);
    }
    Add(300, 300, 0, 25);
    _rects.push_back(nullptr);
    Add(-30000, 30000, 20, 20);
    _areas.Collect(_rects);
    ASSERT_EQ(_areas.Entries().size(), 16u);
    EXPECT_EQ(_areas.CollectedFrom(), 17u);

    struct Case {
        const char* what;
        PaintAreas::Box box;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"inside one area", {105, 145, 110, 150}, {2}},
        {"across two neighbours", {130, 0, 160, 200}, {2, 3}},
        {"touching an edge only", {40, 0, 50, 40}, {}},
        {"overlapping two areas by one pixel each", {39, 39, 51, 71}, {0, 1}},
        {"in the gap between rows", {0, 41, 700, 69}, {}},
        {"over an empty area", {290, 290, 340, 340}, {}},
        {"far off the screen, where one area lies", {-30010, 30010, -29990, 30030}, {15}},
        {"left of everything", {-500, 0, -100, 100}, {}},
        {"an empty box", {INT_MIN, 0, INT_MIN, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EveryOverlapped(_areas, c.box), c.expected) << c.what;
        ExpectSameAsTestingEveryArea(_areas, c.box);
    }
}

TEST_F(PaintAreasTest, AgreesWithTestingEveryAreaForScatteredAreasAndBoxes) {
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        for (Rectangle* rect : _rects) {
            delete rect;
        }
        _rects.clear();
        // From a handful of areas (no grid) to many, small and large, some off the screen.
        const int count = 1 + round * 3;
        std::uniform_int_distribution<int> place(-200, 1000), size(0, 300);
        for (int k = 0; k < count; ++k) {
            Add(place(random), place(random), size(random), size(random));
        }
        _areas.Collect(_rects);
        for (int query = 0; query < 200; ++query) {
            const int left = place(random), top = place(random);
            ExpectSameAsTestingEveryArea(
                _areas, {left, top, left + 1 + size(random) / 3, top + 1 + size(random) / 3});
        }
        ExpectSameAsTestingEveryArea(_areas, {-1000, -1000, 3000, 3000});
    }
}

TEST_F(PaintAreasTest, ACollectAfterTheAreasChangedFindsTheNewOnes) {
    for (int k = 0; k < 12; ++k) {
        Add(k * 60, 0, 50, 50);
    }
    _areas.Collect(_rects);
    const PaintAreas::Box box{600, 100, 650, 150};
    EXPECT_FALSE(_areas.AnyOverlaps(box));
    // The same records, one of them moved under the box.
    _rects.back()->Set(610, 110, 10, 10);
    _areas.Collect(_rects);
    EXPECT_TRUE(_areas.AnyOverlaps(box));
    ExpectSameAsTestingEveryArea(_areas, box);
}

}  // namespace
