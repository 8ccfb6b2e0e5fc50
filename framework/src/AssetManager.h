#pragma once

#include <map>
#include <memory>
#include <string>

#include "Debug.h"

class Asset;
class ConfigFile;

// A named map of reference-counted assets, loaded on demand from the sections of one
// configuration file and freed in bulk by section when no user holds them.
class AssetManager : public Debug {
public:
    // Opens the configuration file that defines the assets; silent is passed on to it (a
    // missing file is then not reported).
    AssetManager(const std::string& fileName, const std::string& section, bool silent = false);
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;
    ~AssetManager() override;

    // Deletes every asset, used or not, and empties the map.
    virtual void DeleteAll();
    // The asset's data, loading it from the default section first when needed; null when it
    // cannot be loaded.
    virtual void* GetData(const std::string& name);
    // Loads every key of the section of file that is not loaded yet, in the file's key order.
    virtual void LoadAssets(ConfigFile* file, const std::string& section);
    virtual void LoadAssets(const std::string& section);
    // The loaded asset of that name, or null; never loads.
    virtual Asset* GetAsset(const std::string& name);
    // Creates the asset; subclasses know how. The base only reports that it was reached.
    virtual Asset* LoadAsset(ConfigFile* file, const std::string& section, const std::string& name);
    // Loads the named asset and frees every other unused purgeable asset of the section.
    virtual Asset* LoadOneAsset(const std::string& section, const std::string& name);

    void LockAsset(const std::string& name);
    void UnlockAsset(const std::string& name);
    // 0 for a name that is not loaded.
    int ReferenceCountAsset(const std::string& name);
    // Frees the unused purgeable assets named by the keys of the section.
    void PurgeAssets(const std::string& section);
    void DebugDumpAssets();

    int AssetCount() const { return static_cast<int>(_assets.size()); }
    ConfigFile* GetConfigFile() { return _config.get(); }
    const std::string& GetDefaultSection() const { return _defaultSection; }

protected:
    std::map<std::string, Asset*> _assets;
    std::unique_ptr<ConfigFile> _config;
    std::string _defaultSection;
};
