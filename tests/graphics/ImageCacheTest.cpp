/*
 * Tests ImageResources, a cache of sprite sheets named in a sectioned config file, and how Cast
 * holds a background taken from it. The fixture starts SDL video, moves into the work folder and
 * writes two bitmaps and the config. Constructing ImageResources registers the single instance
 * that all its static calls work through, and once it is gone they report and answer null or 0.
 * Get loads and caches without locking, Lock and Unlock count references, and only Purge frees the
 * unlocked sheets of a section. CachedBackgroundTest adds an AnimationManager and a Cast and
 * paints the background into a black 12 x 6 canvas read back as letter rows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Cast.h"
#include "Image.h"
#include "ImageResource.h"
#include "ImageResources.h"
#include "TestFolders.h"

using namespace CanvasPictures;

namespace {

using Rows = std::vector<std::string>;

// Two 4 x 4 cells: red on the left, blue on the right.
const Rows kTwoCells = {
    "rrrrbbbb",
    "rrrrbbbb",
    "rrrrbbbb",
    "rrrrbbbb",
};

void WriteBmp(const std::string& path, const Rows& rows) {
    // The canvas is as wide as the first row and as tall as the number of rows; Draw turns each
    // letter into a pixel colour.
    Canvas canvas(NewSurface32(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    Draw(canvas, rows);
    ASSERT_EQ(SDL_SaveBMP(canvas.GetSurface(), path.c_str()), 0) << SDL_GetError();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Works in the test's own folder with the registry "cfg/images.cfg" as the application loads
// it: its default section "images" and a second section "menu".
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        Canvas::SetDefaultPixelFormat(screen->format);

        // getcwd with a null buffer allocates the result, which is freed with free; "." stands in
        // if it fails.
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        // The relative paths in the config resolve against this folder, and TearDown returns to
        // the previous one.
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        std::filesystem::create_directories("cfg");
        std::filesystem::create_directories("gfx");
        WriteBmp("gfx/buttons.bmp", kTwoCells);
        WriteBmp("gfx/title.bmp", {"gg", "gg"});
        // The numbers after a file set how the sheet is cut into frames: buttons has two frames,
        // lost names a missing file, and broken gives 0 columns, which the "cols >= 1" report
        // checks.
        ASSERT_TRUE(TestFolders::WriteFile("cfg/images.cfg",
                                           "[images]\n"
                                           "buttons=gfx/buttons.bmp,2,1\n"
                                           "backdrop=gfx/buttons.bmp,2\n"
                                           "lost=gfx/none.bmp\n"
                                           "broken=gfx/buttons.bmp,0\n"
                                           "[menu]\n"
                                           "title=gfx/title.bmp\n"));
        // "images" is the default section.
        _cache = std::make_unique<ImageResources>("cfg/images.cfg", "images");
    }

    void TearDown() override {
        // The cache goes first, so its sheets are released while SDL still runs.
        _cache.reset();
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::unique_ptr<ImageResources> _cache;
    std::string _previousFolder;
};

TEST_F(ImageCacheTest, TheSameSheetRequestedByTwoSpritesIsLoadedOnce) {
    ImageResource* sheet = ImageResources::Get("buttons");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetNumFrames(), 2);
    {
        // Both images take frames from the same cached sheet; row 0 of the second frame is all
        // blue, so it is the right-hand cell.
        Image left(ImageResources::Get("buttons"), 0, 0, false);
        Image right(ImageResources::Get("buttons"), 1, 0, false);
        EXPECT_EQ(left.GetResource(), sheet);
        EXPECT_EQ(right.GetResource(), sheet);
        EXPECT_EQ(Picture(*right.GetCanvas())[0], "bbbb");
    }
    // The images are gone, yet the sheet stays cached, unlocked and valid.
    EXPECT_EQ(_cache->AssetCount(), 1);
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0) << "getting is not locking";
    // The images that showed it never delete a cached sheet.
    EXPECT_EQ(ImageResources::Find("buttons"), sheet);
    EXPECT_TRUE(sheet->IsValid());
}

TEST_F(ImageCacheTest, ASheetLockedTwiceIsFreedAtThePurgeAfterTheSecondUnlock) {
    // At this log level Purge reports the asset counts before and after, checked at the end.
    _cache->SetLogLevel(2);
    ImageResources::Get("buttons");
    ImageResources::Lock("buttons");
    ImageResources::Lock("buttons");
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 2);

    // A purge frees only sheets whose count is 0; at counts 2 and then 1 the sheet survives.
    ImageResources::Purge("images");
    EXPECT_NE(ImageResources::Find("buttons"), nullptr);
    ImageResources::Unlock("buttons");
    ImageResources::Purge("images");
    EXPECT_NE(ImageResources::Find("buttons"), nullptr);
    ImageResources::Unlock("buttons");
    EXPECT_NE(ImageResources::Find("buttons"), nullptr) << "unlocking alone frees nothing";

    ImageResources::Purge("images");
    EXPECT_EQ(ImageResources::Find("buttons"), nullptr);
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Number of assets before purge= 1"));
    EXPECT_TRUE(Contains(log, "Number of assets after purge= 0"));
}

TEST_F(ImageCacheTest, LoadOneKeepsTheNamedSheetAndFreesTheOtherUnusedOnes) {
    ImageResources::Get("backdrop");
    // LoadOne keeps the named sheet and purges the unlocked others of the section, so backdrop
    // goes.
    ImageResource* buttons = ImageResources::LoadOne("images", "buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(ImageResources::Find("buttons"), buttons);
    EXPECT_EQ(ImageResources::Find("backdrop"), nullptr);
}

TEST_F(ImageCacheTest, ASheetOfAnotherSectionOutlivesPurgesOfTheDefaultSection) {
    // Sheets of the menu section survive purges of images and go only when menu itself is purged.
    ImageResources::Load("menu");
    ImageResource* title = ImageResources::Find("title");
    ASSERT_NE(title, nullptr);
    ImageResources::Purge("images");
    EXPECT_EQ(ImageResources::Get("title"), title);
    ImageResources::Purge("menu");
    EXPECT_EQ(ImageResources::Find("title"), nullptr);
}

TEST_F(ImageCacheTest, LoadingASectionSkipsEntriesThatMakeNoSheet) {
    // lost and broken make no sheet and are passed over, leaving two assets.
    ImageResources::Load("images");
    EXPECT_NE(ImageResources::Find("buttons"), nullptr);
    EXPECT_NE(ImageResources::Find("backdrop"), nullptr);
    EXPECT_EQ(_cache->AssetCount(), 2);
}

TEST_F(ImageCacheTest, ANameThatMakesNoSheetIsReportedAndGivesNull) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // Each reason is the failed check's text as it appears in the log.
    const Case cases[] = {
        {"nosuch", "ir - image resource nosuch"},
        {"lost", "ir->_valid"},
        {"broken", "cols >= 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageResources::Get(c.name), nullptr);
        // Locking a name that made no sheet adds no reference.
        ImageResources::Lock(c.name);
        EXPECT_EQ(ImageResources::ReferenceCount(c.name), 0);
        const std::string log = Log();
        EXPECT_TRUE(Contains(log, c.reason));
        EXPECT_TRUE(Contains(log, std::string("p->GetData() - no image resource ") + c.name));
        EXPECT_TRUE(Contains(log, "framework/src/ImageResources"));
    }
    EXPECT_EQ(_cache->AssetCount(), 0);
}

TEST_F(ImageCacheTest, WithoutTheCacheTheStaticsReportAndAnswerNothing) {
    // Dropping the cache unregisters it; every static then logs the _self assertion and returns
    // null, 0 or nothing.
    _cache.reset();
    EXPECT_EQ(ImageResources::Get("buttons"), nullptr);
    EXPECT_EQ(ImageResources::LoadOne("images", "buttons"), nullptr);
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
    ImageResources::Lock("buttons");
    ImageResources::Unlock("buttons");
    ImageResources::Load("images");
    ImageResources::Purge("images");
    EXPECT_EQ(ImageResources::Find("buttons"), nullptr);
    EXPECT_TRUE(Contains(Log(), "Assertion failed: _self - ImageResources::Get"));
}

TEST_F(ImageCacheTest, ASecondCacheIsReportedAndLeavesTheFirstInCharge) {
    ImageResource* sheet = ImageResources::Get("buttons");
    {
        // The second instance is reported and never becomes the one the statics use; destroying it
        // leaves the first one registered.
        ImageResources second("cfg/images.cfg", "images");
        EXPECT_EQ(ImageResources::Get("buttons"), sheet);
    }
    EXPECT_EQ(ImageResources::Get("buttons"), sheet);
    EXPECT_TRUE(Contains(Log(), "Assertion failed: _self == NULL"));
}

// A picture handed to the cast by pointer that reports its own destruction.
class WatchedImage : public Image {
public:
    // Loads straight from the file rather than through the cache, and its destructor raises the
    // flag it was given.
    WatchedImage(const std::string& file, bool* destroyed) : Image(file), _destroyed(destroyed) {}
    ~WatchedImage() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

// A cast over the screen and a black canvas that its background is painted into.
class CachedBackgroundTest : public ImageCacheTest {
protected:
    void SetUp() override {
        ImageCacheTest::SetUp();
        _manager = std::make_unique<AnimationManager>(nullptr, SDL_GetVideoSurface(), false);
        _cast = std::make_unique<Cast>(_manager.get(), _manager->GetFadeCanvas());
        _paint = std::make_unique<Canvas>(NewSurface32(12, 6));
        // Twelve black pixels in each of six rows.
        Draw(*_paint, Rows(6, std::string(12, 'k')));
    }
    void TearDown() override {
        _cast.reset();
        _manager.reset();
        _paint.reset();
        ImageCacheTest::TearDown();
    }

    Rows PaintedRows() {
        Rectangle whole(0, 0, 12, 6);
        // PaintBackground draws over what the canvas holds and leaves uncovered pixels unchanged.
        _cast->PaintBackground(_paint.get(), &whole);
        return Picture(*_paint);
    }

    std::unique_ptr<AnimationManager> _manager;
    std::unique_ptr<Cast> _cast;
    std::unique_ptr<Canvas> _paint;
};

TEST_F(CachedBackgroundTest, PaintsFrameZeroOfTheCachedSheetWhileHoldingALock) {
    // Setting a background by name locks its sheet, and only frame 0 (the 4 x 4 red cell) is
    // painted at the top left.
    _cast->SetBackground("buttons");
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 1);
    EXPECT_EQ(PaintedRows(), (Rows{
                                 "rrrrkkkkkkkk",
                                 "rrrrkkkkkkkk",
                                 "rrrrkkkkkkkk",
                                 "rrrrkkkkkkkk",
                                 "kkkkkkkkkkkk",
                                 "kkkkkkkkkkkk",
                             }));
    ImageResources::Purge("images");
    ASSERT_NE(ImageResources::Find("buttons"), nullptr) << "a purge keeps the cast's sheet";

    // With an offset of 2 the frame is drawn two rows lower and the rest is filled with the given
    // green: rows 0 and 1 are all green, and rows 2 to 5 start with red.
    _cast->SetBackgroundOffset(2, Color(0, 255, 0));
    const Rows shifted = PaintedRows();
    EXPECT_EQ(shifted[0], "gggggggggggg");
    EXPECT_EQ(shifted[1], "gggggggggggg");
    EXPECT_EQ(shifted[2], "rrrrgggggggg");
    EXPECT_EQ(shifted[5], "rrrrgggggggg");
}

TEST_F(CachedBackgroundTest, AZoomedBackgroundIsPaintedFromItsEnlargedCopy) {
    _cast->SetBackground("buttons");
    _cast->ZoomBackground(2.0f, 0, 0);
    const Rows zoomed = PaintedRows();
    // Only parts of rows 1 and 5 are checked, where the doubled frame must be red.
    EXPECT_EQ(zoomed[1].substr(0, 7), "rrrrrrr");
    EXPECT_EQ(zoomed[5].substr(1, 6), "rrrrrr");
    _cast->ZoomBackground(1.0f, 0, 0);
    // The canvas is blackened again because painting does not clear it; at zoom 1 row 5 lies below
    // the 4-row frame.
    Draw(*_paint, Rows(6, std::string(12, 'k')));
    EXPECT_EQ(PaintedRows()[5], "kkkkkkkkkkkk");
}

TEST_F(CachedBackgroundTest, ChangingOrDeletingTheBackgroundReleasesTheLock) {
    _cast->SetBackground("buttons");
    // Switching to another name releases the lock on the previous sheet.
    _cast->SetBackground("backdrop");
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
    EXPECT_EQ(ImageResources::ReferenceCount("backdrop"), 1);

    _cast->DeleteBackground();
    EXPECT_EQ(ImageResources::ReferenceCount("backdrop"), 0);
    EXPECT_EQ(PaintedRows()[0], "kkkkkkkkkkkk");
    ImageResources::Purge("images");
    // With no lock left the purge frees both sheets.
    EXPECT_EQ(_cache->AssetCount(), 0);
}

TEST_F(CachedBackgroundTest, AnUnknownNameLeavesNoBackgroundAndNoLock) {
    _cast->SetBackground("buttons");
    // An unknown name still releases the previous sheet and leaves no background.
    _cast->SetBackground("nosuch");
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
    EXPECT_EQ(PaintedRows()[0], "kkkkkkkkkkkk");
    _cast->DeleteBackground();
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
}

TEST_F(CachedBackgroundTest, APictureHandedOverByPointerStaysWithItsOwner) {
    bool destroyed = false;
    auto picture = std::make_unique<WatchedImage>("gfx/title.bmp", &destroyed);
    // A picture given by pointer stays owned by the caller: neither replacing it nor deleting the
    // background destroys it.
    _cast->SetBackground(picture.get());
    _cast->SetBackground("buttons");
    EXPECT_FALSE(destroyed);
    _cast->DeleteBackground();
    _cast->SetBackground(picture.get());
    _cast->DeleteBackground();
    EXPECT_FALSE(destroyed);
    picture.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(CachedBackgroundTest, DestroyingTheCastReleasesABackgroundBuiltFromAName) {
    _cast->SetBackground("buttons");
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 1);
    // The cast's destructor releases the lock held for a background set by name.
    _cast.reset();
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
}

TEST_F(CachedBackgroundTest, APictureHandedOverReplacesAndReleasesOneBuiltFromAName) {
    bool destroyed = false;
    auto picture = std::make_unique<WatchedImage>("gfx/title.bmp", &destroyed);
    _cast->SetBackground("buttons");
    // Handing over a picture releases the lock held for the named sheet, and destroying the cast
    // still leaves the picture alive.
    _cast->SetBackground(picture.get());
    EXPECT_EQ(ImageResources::ReferenceCount("buttons"), 0);
    _cast.reset();
    EXPECT_FALSE(destroyed);
}

}  // namespace
