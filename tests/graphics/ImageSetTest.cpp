/*
 * Checks that ImageSet keeps Image pointers in the order they were added, finds them by pointer
 * (giving -1 for a stranger) and returns null for any index outside 0 to count - 1. Images still
 * in the set at the end of a test are left to it, while a removed image is wrapped in a unique_ptr
 * by the test, so removal hands the image back to the caller. Null and repeated adds are refused,
 * and the repeat is logged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Image.h"
#include "ImageSet.h"

using namespace CanvasPictures;

namespace {

// An image over a canvas of its own, so that deleting it frees something real.
Image* NewImage(int w) {
    // Each image gets a w x 1 surface, so its width tells images apart after they leave the set.
    return new Image(new Canvas(NewSurface32(w, 1)), Rectangle(0, 0, static_cast<Sint16>(w), 1));
}

}  // namespace

TEST(ImageSetTest, HoldsImagesInOrderAndFindsThem) {
    ImageSet set;
    Image* first = NewImage(1);
    Image* second = NewImage(2);
    EXPECT_TRUE(set.AddImage(first));
    EXPECT_TRUE(set.AddImage(second));
    EXPECT_EQ(set.ImageCount(), 2);
    EXPECT_EQ(set.FindImage(second), 1);
    EXPECT_TRUE(set.HasImage(first));
    EXPECT_EQ(set.GetImage(0), first);
    EXPECT_EQ(set.GetImage(2), nullptr);
    EXPECT_EQ(set.GetImage(-1), nullptr);

    // Never added to the set, so the test owns and deletes it.
    std::unique_ptr<Image> stranger(NewImage(3));
    EXPECT_EQ(set.FindImage(stranger.get()), -1);
    EXPECT_FALSE(set.RemoveImage(stranger.get()));
}

TEST(ImageSetTest, RemovedImageBelongsToTheCallerAgain) {
    ImageSet set;
    Image* kept = NewImage(1);
    Image* removed = NewImage(5);
    set.AddImage(kept);
    set.AddImage(removed);
    ASSERT_TRUE(set.RemoveImage(removed));
    EXPECT_EQ(set.ImageCount(), 1);
    EXPECT_EQ(set.FindImage(kept), 0);
    // Still alive after removal; the caller deletes it.
    std::unique_ptr<Image> owned(removed);
    EXPECT_EQ(owned->GetSurfaceW(), 5);
}

TEST(ImageSetTest, RefusesNullAndImagesItAlreadyHolds) {
    ImageSet set;
    Image* image = NewImage(1);
    EXPECT_FALSE(set.AddImage(nullptr));
    EXPECT_TRUE(set.AddImage(image));
    // Adding the same pointer a second time is refused and the count stays at 1.
    EXPECT_FALSE(set.AddImage(image));
    EXPECT_EQ(set.ImageCount(), 1);
    EXPECT_NE(Log().find("AddImage refused: the image is already in the set"), std::string::npos);
}
