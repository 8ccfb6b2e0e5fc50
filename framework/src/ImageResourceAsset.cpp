/*
 * Holds one ImageResource as the Asset's data. Delete frees it and nulls the pointer, so a later
 * Delete deletes null.
 */
#include "ImageResourceAsset.h"

#include "ImageResource.h"

ImageResourceAsset::ImageResourceAsset(ImageResource* sheet) : Asset(sheet) {}

ImageResourceAsset::~ImageResourceAsset() {
    ImageResourceAsset::Delete();
}

void ImageResourceAsset::Delete() {
    delete GetImageResource();
    _data = nullptr;
}

ImageResource* ImageResourceAsset::GetImageResource() const {
    return static_cast<ImageResource*>(_data);
}
