/*
 * Tests the asset cache through a manager that loads each config key's value as a text asset and
 * records every load and every release. Each test can therefore check which names a call loaded,
 * in what order, and which texts a purge or DeleteAll freed. The fixture tests share one config
 * with two sections. The last tests use the base Asset and AssetManager directly and check their
 * log output.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Asset.h"
#include "AssetManager.h"
#include "CanvasTestSupport.h"
#include "ConfigFile.h"
#include "TestFolders.h"

namespace {

// Text assets that record their release, so a test sees exactly what a purge freed.
class TextAsset : public Asset {
public:
    // The text becomes the asset's data. released is the owning manager's list and receives the
    // text on each Delete.
    TextAsset(const std::string& text, std::vector<std::string>* released)
        : Asset(new std::string(text)), _released(released) {}
    // If the manager has already deleted this asset, _data is null and the text is not recorded a
    // second time.
    ~TextAsset() override { TextAsset::Delete(); }
    void Delete() override {
        if (auto* text = static_cast<std::string*>(_data)) {
            _released->push_back(*text);
            delete text;
            _data = nullptr;
        }
    }

private:
    // Not owned: it points into the TextAssets that made the asset, which is why that manager
    // frees its assets before its members.
    std::vector<std::string>* _released;
};

// Loads each key's value as a text asset.
class TextAssets : public AssetManager {
public:
    TextAssets(const std::string& file, const std::string& section) : AssetManager(file, section) {}
    // The assets report into this object's members: release them while those still exist.
    ~TextAssets() override { DeleteAll(); }
    Asset* LoadAsset(ConfigFile* file, const std::string& section,
                     const std::string& name) override {
        // A name that is already loaded is returned as it is, so a repeated request neither
        // allocates again nor adds to loads.
        if (Asset* loaded = GetAsset(name)) {
            return loaded;
        }
        // Because the default is empty, a missing key and a key with an empty value look alike:
        // both return nullptr.
        const std::string value = file->Value(section, name, std::string());
        if (value.empty()) {
            return nullptr;
        }
        loads.push_back(name);
        auto* asset = new TextAsset(value, &released);
        // The asset goes straight into the base's map, where GetAsset, purges and DeleteAll find
        // it.
        _assets[name] = asset;
        return asset;
    }

    std::vector<std::string> loads;
    std::vector<std::string> released;
};

// Uses GetData, which loads on demand from the default section, and turns a missing asset into
// "(none)" so tests can compare strings.
std::string Text(AssetManager& manager, const std::string& name) {
    auto* text = static_cast<std::string*>(manager.GetData(name));
    return text ? *text : "(none)";
}

// Two sections: "menu" holds a, b and c; "game" holds d and also names b.
class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _file = TestFolders::Work() + "/assets.cfg";
        // The menu keys are written c, a, b, so loading in key order (a, b, c) can be told apart
        // from file order.
        ASSERT_TRUE(TestFolders::WriteFile(_file,
                                           "[menu]\nc=gamma\na=alpha\nb=beta\n"
                                           "[game]\nd=delta\nb=beta\n"));
        _assets = std::make_unique<TextAssets>(_file, "menu");
    }

    std::string _file;
    std::unique_ptr<TextAssets> _assets;
};

TEST_F(AssetManagerTest, GetDataLoadsFromTheDefaultSectionOnce) {
    // GetAsset only looks up a name, so nothing is loaded before the first GetData.
    EXPECT_EQ(_assets->GetAsset("a"), nullptr);
    EXPECT_EQ(Text(*_assets, "a"), "alpha");
    EXPECT_EQ(Text(*_assets, "a"), "alpha");
    EXPECT_EQ(_assets->loads, std::vector<std::string>{"a"});
    // d is defined only in another section.
    EXPECT_EQ(Text(*_assets, "d"), "(none)");
}

TEST_F(AssetManagerTest, LoadAssetsTakesTheSectionInKeyOrderAndSkipsLoadedOnes) {
    Text(*_assets, "b");
    // b is already cached, so only a and c are loaded here, and they come after it.
    _assets->LoadAssets("menu");
    EXPECT_EQ(_assets->loads, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(_assets->AssetCount(), 3);
}

TEST_F(AssetManagerTest, APurgeFreesOnlyUnusedPurgeableAssetsTheSectionNames) {
    _assets->LoadAssets("menu");
    _assets->LoadAssets("game");
    _assets->LockAsset("a");
    _assets->GetAsset("c")->SetPurgable(false);

    _assets->PurgeAssets("menu");

    // b is unused and named by "menu"; d belongs to "game" only.
    EXPECT_EQ(_assets->released, std::vector<std::string>{"beta"});
    EXPECT_NE(_assets->GetAsset("a"), nullptr);
    EXPECT_NE(_assets->GetAsset("c"), nullptr);
    EXPECT_NE(_assets->GetAsset("d"), nullptr);

    // With its count back at zero, a is unused and the next purge frees it.
    _assets->UnlockAsset("a");
    _assets->PurgeAssets("menu");
    EXPECT_EQ(_assets->GetAsset("a"), nullptr);
    EXPECT_NE(_assets->GetAsset("c"), nullptr) << "a non-purgeable asset survives every purge";
}

TEST_F(AssetManagerTest, LoadOneAssetKeepsTheNamedAssetAndFreesTheRestOfItsSection) {
    // a is loaded first so the test can see LoadOneAsset free the section's other loaded names.
    Text(*_assets, "a");
    Asset* b = _assets->LoadOneAsset("menu", "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(_assets->GetAsset("b"), b);
    EXPECT_EQ(_assets->GetAsset("a"), nullptr);
    EXPECT_EQ(b->ReferenceCount(), 0) << "the temporary lock is released again";
}

TEST_F(AssetManagerTest, DeleteAllReleasesLockedAssetsToo) {
    _assets->LoadAssets("menu");
    _assets->LockAsset("a");
    // Locks are ignored here: all three assets are freed and the map is emptied.
    _assets->DeleteAll();
    EXPECT_EQ(_assets->AssetCount(), 0);
    EXPECT_EQ(_assets->released.size(), 3u);
}

TEST_F(AssetManagerTest, LockingOrUnlockingAnUnloadedNameChangesNothing) {
    _assets->LockAsset("ghost");
    _assets->UnlockAsset("ghost");
    // An empty name must not produce the unloaded-name message, which the last expectation checks.
    _assets->LockAsset("");
    EXPECT_EQ(_assets->AssetCount(), 0);
    EXPECT_EQ(_assets->ReferenceCountAsset("ghost"), 0);
    const std::string log = CanvasPictures::Log();
    EXPECT_NE(log.find("Attempt to lock asset that has not been loaded, ghost"), std::string::npos);
    EXPECT_EQ(log.find("Attempt to lock asset that has not been loaded, \n"), std::string::npos);
}

TEST_F(AssetManagerTest, DumpListsTheNamesInOrder) {
    _assets->LoadAssets("menu");
    _assets->DebugDumpAssets();
    const std::string log = CanvasPictures::Log();
    // Each name is searched from the header onward, so output from earlier tests cannot satisfy
    // the order check.
    const size_t start = log.find("List of loaded assets: ");
    const size_t a = log.find("--a--", start);
    const size_t b = log.find("--b--", start);
    const size_t c = log.find("--c--", start);
    const size_t end = log.find("End list of loaded assets.", start);
    ASSERT_NE(start, std::string::npos);
    EXPECT_TRUE(a < b && b < c && c < end);
}

TEST(AssetTest, CountsUsers) {
    Asset asset;
    EXPECT_FALSE(asset.IsUsed());
    asset.Increment();
    asset.Increment();
    asset.Decrement();
    EXPECT_TRUE(asset.IsUsed());
    EXPECT_EQ(asset.ReferenceCount(), 1);
    EXPECT_TRUE(asset.IsPurgable());
}

// A stray unlock must not leave a debt that makes the next lock look like no lock at all.
TEST(AssetTest, AnUnlockBelowZeroIsReportedAndDoesNotCancelTheNextLock) {
    Asset asset;
    // The count stays at 0 rather than going to -1, and the failed check is logged with its source
    // path.
    asset.Decrement();
    EXPECT_EQ(asset.ReferenceCount(), 0);
    asset.Increment();
    EXPECT_TRUE(asset.IsUsed());
    const std::string log = CanvasPictures::Log();
    EXPECT_NE(log.find("_referenceCount >= 0"), std::string::npos);
    EXPECT_NE(log.find("framework/src/Asset"), std::string::npos);
}

TEST(AssetTest, TheBaseDeleteReportsAndFreesTheMemory) {
    Asset asset(::operator new(64));
    asset.Delete();
    EXPECT_EQ(asset.GetData(), nullptr);
    EXPECT_NE(CanvasPictures::Log().find("Asset::Delete() virtual function call"),
              std::string::npos);
}

TEST(AssetTest, TheBaseManagerLoadsNothingAndSaysSo) {
    const std::string file = TestFolders::Work() + "/plain.cfg";
    ASSERT_TRUE(TestFolders::WriteFile(file, "[s]\nx=1\n"));
    // The base LoadAsset loads nothing, so x is not found even though the file defines it.
    AssetManager manager(file, "s");
    EXPECT_EQ(manager.GetData("x"), nullptr);
    EXPECT_EQ(manager.AssetCount(), 0);
    EXPECT_NE(CanvasPictures::Log().find("AssetMananger::LoadAsset() virtual function call"),
              std::string::npos);
}

}  // namespace
