#pragma once

#include <string>

#include "AssetManager.h"

class ImageResource;

// The process-wide cache of named frame sheets, defined by the sections of one configuration
// file: sheets are loaded by name on first use, locked by the sprites that show them and freed
// in bulk by section.
//
// The statics act on the single instance. Used before it exists (or after it is gone) they
// report the fault and answer null or 0; an empty name does nothing.
class ImageResources : public AssetManager {
public:
    // The application object makes it from "cfg/images.cfg", section "images". A second
    // instance is reported and does not replace the first.
    ImageResources(const std::string& fileName, const std::string& section, bool silent = false);
    ~ImageResources() override;

    // The loaded asset, or a new one holding the sheet the configuration file describes; null
    // (reported) when it describes none.
    Asset* LoadAsset(ConfigFile* file, const std::string& section,
                     const std::string& name) override;

    // The sheet of that name, loaded from the default section on first use; null (reported)
    // when the configuration cannot make it. The cache keeps the sheet.
    static ImageResource* Get(const std::string& name);
    // Loads every sheet of the section.
    static void Load(const std::string& section);
    // Loads the sheet and frees every other unused sheet of the section.
    static ImageResource* LoadOne(const std::string& section, const std::string& name);
    static void Lock(const std::string& name);
    static void Unlock(const std::string& name);
    static void Purge(const std::string& section);
    static int ReferenceCount(const std::string& name);
    static void DebugDump();
    // The sheet of that name when it is loaded; never loads, null without the cache.
    static ImageResource* Find(const std::string& name);
    static bool Exists() { return _self != nullptr; }

private:
    static bool Available(const char* operation);

    static ImageResources* _self;
};
