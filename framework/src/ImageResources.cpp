/*
 * Keeps one registered instance in _self and offers statics that forward to the AssetManager base
 * through it. Each static but Find first calls Available. When no instance is registered,
 * Available reports a failed assertion and the call returns null or 0, or does nothing. LoadAsset
 * is the base's loading hook: the ConfigFile builds the sheet and the new wrapper is cached under
 * its name.
 */
#include "ImageResources.h"

#include "ConfigFile.h"
#include "ImageResource.h"
#include "ImageResourceAsset.h"

namespace {

const char* const kSource = "framework/src/ImageResources";

}  // namespace

ImageResources* ImageResources::_self = nullptr;

ImageResources::ImageResources(const std::string& fileName, const std::string& section, bool silent)
    : AssetManager(fileName, section, silent) {
    SetName("ImageResources");
    // A second instance logs the fault and stays unregistered, so the statics keep using the first
    // one.
    if (_self) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: _self == NULL");
        return;
    }
    _self = this;
}

ImageResources::~ImageResources() {
    // Only the registered instance clears _self, so destroying an unregistered second instance
    // leaves the first one reachable.
    if (_self == this) {
        _self = nullptr;
    }
}

Asset* ImageResources::LoadAsset(ConfigFile* file, const std::string& section,
                                 const std::string& name) {
    // The cache is checked before the file is used, so a cached sheet is returned even when file
    // is null.
    if (Asset* loaded = GetAsset(name)) {
        return loaded;
    }
    ImageResource* sheet = file ? file->NewImageResource(section, name) : nullptr;
    if (!sheet) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "p->GetData() - no image resource %s in section %s of %s", name.c_str(),
                 section.c_str(), file ? file->GetFileName().c_str() : "(no file)");
        return nullptr;
    }
    auto* asset = new ImageResourceAsset(sheet);
    // _assets keys the wrappers by name; the ImageResourceAsset deletes the sheet when it is
    // deleted itself.
    _assets[name] = asset;
    return asset;
}

// The statics need the instance; without it they report the fault and do nothing.
bool ImageResources::Available(const char* operation) {
    if (_self) {
        return true;
    }
    // With no instance to log through, a temporary Debug object reports the fault.
    Debug reporter("ImageResources");
    reporter.DebugSet(kSource, __LINE__);
    reporter.DebugVar(-1, "Assertion failed: _self - ImageResources::%s", operation);
    return false;
}

ImageResource* ImageResources::Get(const std::string& name) {
    if (!Available("Get")) {
        return nullptr;
    }
    auto* sheet = static_cast<ImageResource*>(_self->GetData(name));
    if (!sheet) {
        _self->DebugSet(kSource, __LINE__);
        _self->DebugVar(-1, "ir - image resource %s is not available", name.c_str());
    }
    return sheet;
}

void ImageResources::Load(const std::string& section) {
    if (Available("Load")) {
        _self->LoadAssets(section);
    }
}

ImageResource* ImageResources::LoadOne(const std::string& section, const std::string& name) {
    if (!Available("LoadOne")) {
        return nullptr;
    }
    Asset* asset = _self->LoadOneAsset(section, name);
    return asset ? static_cast<ImageResource*>(asset->GetData()) : nullptr;
}

void ImageResources::Lock(const std::string& name) {
    // An empty name is rejected before Available, so it does nothing and logs nothing.
    if (!name.empty() && Available("Lock")) {
        _self->LockAsset(name);
    }
}

void ImageResources::Unlock(const std::string& name) {
    if (!name.empty() && Available("Unlock")) {
        _self->UnlockAsset(name);
    }
}

void ImageResources::Purge(const std::string& section) {
    if (Available("Purge")) {
        _self->PurgeAssets(section);
    }
}

int ImageResources::ReferenceCount(const std::string& name) {
    return Available("ReferenceCount") ? _self->ReferenceCountAsset(name) : 0;
}

void ImageResources::DebugDump() {
    if (Available("DebugDump")) {
        _self->DebugDumpAssets();
    }
}

ImageResource* ImageResources::Find(const std::string& name) {
    // Find skips Available, so a missing instance gives null without any report.
    Asset* asset = _self ? _self->GetAsset(name) : nullptr;
    return asset ? static_cast<ImageResource*>(asset->GetData()) : nullptr;
}
