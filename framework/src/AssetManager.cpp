/*
 * Keeps loaded assets in a map by name and loads missing ones through the virtual LoadAsset, which
 * subclasses provide. Lock and unlock raise and lower an asset's reference count. PurgeAssets
 * frees every purgeable, unlocked asset named in a section of the manager's own configuration
 * file. LoadOneAsset ties these together: it loads one asset and purges its section around it.
 */
#include "AssetManager.h"

#include "Asset.h"
#include "ConfigFile.h"

namespace {

const char* const kSource = "framework/src/AssetManager";

}  // namespace

AssetManager::AssetManager(const std::string& fileName, const std::string& section, bool silent)
    : Debug("AssetManager"),
      _config(std::make_unique<ConfigFile>(fileName, false, false, false, silent)),
      _defaultSection(section) {}

AssetManager::~AssetManager() {
    AssetManager::DeleteAll();
}

void AssetManager::DeleteAll() {
    for (auto& [name, asset] : _assets) {
        delete asset;
    }
    _assets.clear();
}

// Loads from the default section only on a miss. A name that still cannot be loaded gives null,
// and the load is tried again on the next call.
void* AssetManager::GetData(const std::string& name) {
    Asset* asset = GetAsset(name);
    if (!asset) {
        asset = LoadAsset(_config.get(), _defaultSection, name);
    }
    return asset ? asset->GetData() : nullptr;
}

void AssetManager::LoadAssets(ConfigFile* file, const std::string& section) {
    if (!file) {
        return;
    }
    // Names already loaded are skipped, so a second call loads nothing new.
    for (const std::string& name : file->GetKeysInSection(section)) {
        if (!GetAsset(name)) {
            LoadAsset(file, section, name);
        }
    }
}

void AssetManager::LoadAssets(const std::string& section) {
    LoadAssets(_config.get(), section);
}

Asset* AssetManager::GetAsset(const std::string& name) {
    const auto found = _assets.find(name);
    return found == _assets.end() ? nullptr : found->second;
}

Asset* AssetManager::LoadAsset(ConfigFile*, const std::string&, const std::string&) {
    DebugSet(kSource, __LINE__);
    DebugVar(-1, "AssetMananger::LoadAsset() virtual function call");
    DebugFlush();
    return nullptr;
}

Asset* AssetManager::LoadOneAsset(const std::string& section, const std::string& name) {
    Asset* asset = LoadAsset(_config.get(), section, name);
    // Locking the new asset first keeps the purge from freeing the asset just loaded; it is
    // unlocked again afterwards.
    LockAsset(name);
    PurgeAssets(section);
    UnlockAsset(name);
    return asset;
}

void AssetManager::LockAsset(const std::string& name) {
    if (name.empty()) {
        return;
    }
    if (Asset* asset = GetAsset(name)) {
        asset->Increment();
    } else {
        DebugOut("Attempt to lock asset that has not been loaded, " + name);
    }
}

void AssetManager::UnlockAsset(const std::string& name) {
    if (name.empty()) {
        return;
    }
    if (Asset* asset = GetAsset(name)) {
        asset->Decrement();
    }
}

int AssetManager::ReferenceCountAsset(const std::string& name) {
    Asset* asset = GetAsset(name);
    return asset ? asset->ReferenceCount() : 0;
}

void AssetManager::PurgeAssets(const std::string& section) {
    DebugVar(1, "Number of assets before purge= %d", AssetCount());
    // Only names listed in this section of the manager's own file are considered, so an asset
    // loaded from another ConfigFile is purged only when its name appears there.
    for (const std::string& name : _config->GetKeysInSection(section)) {
        const auto found = _assets.find(name);
        if (found == _assets.end()) {
            continue;
        }
        Asset* asset = found->second;
        if (asset->IsPurgable() && !asset->IsUsed()) {
            // The data is released through Delete, then the map entry is erased, then the object
            // is deleted, so the map never holds a freed pointer.
            asset->Delete();
            _assets.erase(found);
            delete asset;
        }
    }
    DebugVar(1, "Number of assets after purge= %d", AssetCount());
}

void AssetManager::DebugDumpAssets() {
    DebugOut("List of loaded assets: ");
    for (const auto& [name, asset] : _assets) {
        DebugVar(0, "--%s--", name.c_str());
    }
    DebugOut("End list of loaded assets.");
    DebugFlush();
}
