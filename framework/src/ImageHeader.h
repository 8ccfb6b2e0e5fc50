#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The width and height an image file declares, read from its header without decoding it, so an
// image too large to hold (a small file declaring a huge picture) is refused before SDL_image
// allocates its pixels.
class ImageHeader {
public:
    // SDL 1.2 keeps a surface's row length in 16 bits: at 4 bytes a pixel no row may pass 16,383
    // pixels. The pixel count bounds the memory one decoded image takes (128 MiB at 32 bits).
    static constexpr int kMaxSide = 16383;
    static constexpr std::int64_t kMaxPixels = 32 * 1024 * 1024;

    // Reads the declared size of a PNG, BMP, GIF, JPEG, PCX, PNM or XPM image (TGA, which has no
    // signature, when typeName says so). False when the header is not one of these or is cut.
    static bool ReadSize(const std::uint8_t* data, std::size_t size, const std::string& typeName,
                         std::int64_t& width, std::int64_t& height);

    // False for files on which SDL_image's decoders crash or never end: an XPM file whose pixel
    // rows are cut short or use characters its colour table does not define, a GIF file with an
    // extension before its first image or that image's data cut short or of a code size
    // its decoder cannot hold, a BMP file of a depth SDL does not know, a PCX file whose
    // bytes per line is 0 or reads as negative, and a PNG file whose chunks run past its end
    // or stop before its IEND chunk. True for any other file.
    static bool SafeToDecode(const std::uint8_t* data, std::size_t size);

    // Whether an image of that size may be decoded: at least one pixel, and within the limits.
    static bool WithinLimits(std::int64_t width, std::int64_t height);
};
