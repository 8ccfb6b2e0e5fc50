#pragma once

#include "Asset.h"

class ImageResource;

// The asset that owns one cached frame sheet.
class ImageResourceAsset : public Asset {
public:
    explicit ImageResourceAsset(ImageResource* sheet);
    ~ImageResourceAsset() override;
    // Deletes the sheet and forgets it.
    void Delete() override;

    ImageResource* GetImageResource() const;
};
