/*
 * Keeps the images in a vector of unique_ptr, so the set deletes whatever it still holds when
 * destroyed. Membership is checked by pointer identity with a linear scan, and RemoveImage
 * releases ownership before erasing.
 */
#include "ImageSet.h"

#include "Image.h"

namespace {
const char* const kSource = "framework/src/ImageSet";
}

ImageSet::ImageSet() : Debug("Image Set") {}

ImageSet::~ImageSet() = default;

bool ImageSet::AddImage(Image* image) {
    if (!image || HasImage(image)) {
        // Holding an image twice would delete it twice.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, image ? "AddImage refused: the image is already in the set"
                           : "AddImage refused: no image");
        return false;
    }
    _images.emplace_back(image);
    return true;
}

bool ImageSet::HasImage(const Image* image) const {
    return FindImage(image) >= 0;
}

int ImageSet::FindImage(const Image* image) const {
    for (size_t i = 0; i < _images.size(); ++i) {
        if (_images[i].get() == image) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ImageSet::RemoveImage(Image* image) {
    const int index = FindImage(image);
    if (index < 0) {
        return false;
    }
    // Releasing first hands the pointer back to the caller; erasing alone would delete the image.
    _images[static_cast<size_t>(index)].release();
    _images.erase(_images.begin() + index);
    return true;
}

Image* ImageSet::GetImage(int index) const {
    // Both negative and too-large indexes return null.
    if (index < 0 || index >= ImageCount()) {
        return nullptr;
    }
    return _images[static_cast<size_t>(index)].get();
}

int ImageSet::ImageCount() const {
    return static_cast<int>(_images.size());
}
