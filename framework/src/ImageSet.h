#pragma once

#include <memory>
#include <vector>

#include "Debug.h"

class Image;

// An owning list of images offered to games.
class ImageSet : public Debug {
public:
    ImageSet();
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;
    ~ImageSet() override;

    // Appends and takes ownership; a null image or one already held is refused.
    bool AddImage(Image* image);
    bool HasImage(const Image* image) const;
    // The index of the image, or -1.
    int FindImage(const Image* image) const;
    // Removes the image without deleting it; the caller owns it again.
    bool RemoveImage(Image* image);
    // Null for an index outside the list.
    Image* GetImage(int index) const;
    int ImageCount() const;

private:
    std::vector<std::unique_ptr<Image>> _images;
};
