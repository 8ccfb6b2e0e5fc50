#include "ImageHeader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using Bytes = const std::uint8_t*;

std::int64_t Little16(Bytes at) {
    return at[0] | at[1] << 8;
}

std::int64_t Big16(Bytes at) {
    return at[0] << 8 | at[1];
}

std::int64_t Little32(Bytes at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | at[1] << 8 | at[2] << 16 |
                                     static_cast<std::uint32_t>(at[3]) << 24);
}

std::int64_t Big32(Bytes at) {
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(at[0]) << 24 | at[1] << 16 |
                                     at[2] << 8 | at[3]);
}

bool StartsWith(Bytes data, std::size_t size, const char* signature) {
    const std::size_t length = std::strlen(signature);
    return size >= length && std::memcmp(data, signature, length) == 0;
}

bool Png(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (!StartsWith(data, size, "\x89PNG\r\n\x1a\n") || size < 24 ||
        std::memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    w = Big32(data + 16);
    h = Big32(data + 20);
    return true;
}

bool Bmp(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (!StartsWith(data, size, "BM") || size < 26) {
        return false;
    }
    if (Little32(data + 14) == 12) {  // the old OS/2 header with 16-bit sizes
        w = Little16(data + 18);
        h = Little16(data + 20);
    } else {
        // A negative height marks rows stored top-down.
        w = std::abs(Little32(data + 18));
        h = std::abs(Little32(data + 22));
    }
    return true;
}

// Skips the sub-blocks that start at at, up to and past the empty one; false when the data ends
// first.
bool SkipGifSubBlocks(Bytes data, std::size_t size, std::size_t& at) {
    while (at < size && data[at] != 0) {
        at += data[at] + 1u;
    }
    if (at >= size) {
        return false;
    }
    ++at;
    return true;
}

enum class GifWalk { kImage, kNoImage, kCutShort };

// Walks a GIF file's blocks as SDL_image's decoder does, from the end of the global colour table
// up to the first image descriptor, where at is left: extensions are skipped with their
// sub-blocks (a graphic control extension's first block whatever its length, an empty one
// included, and only then up to the empty block that ends it), and any other byte is passed
// over. kCutShort when an extension runs past the end of the data.
GifWalk WalkToFirstGifImage(Bytes data, std::size_t size, std::size_t& at) {
    at = 13;
    if (data[10] & 0x80) {
        at += 3u << ((data[10] & 0x07) + 1);
    }
    while (at < size && data[at] != 0x3B && data[at] != 0x2C) {
        if (data[at] != 0x21) {
            ++at;
            continue;
        }
        const bool graphicControl = at + 1 < size && data[at + 1] == 0xF9;
        at += 2;
        if (graphicControl && at < size) {
            at += data[at] + 1u;
        }
        if (!SkipGifSubBlocks(data, size, at)) {
            return GifWalk::kCutShort;
        }
    }
    return at < size && data[at] == 0x2C ? GifWalk::kImage : GifWalk::kNoImage;
}

bool IsGif(Bytes data, std::size_t size) {
    return (StartsWith(data, size, "GIF87a") || StartsWith(data, size, "GIF89a")) && size >= 13;
}

// The larger of the logical screen and the first image, which is what SDL_image decodes; an
// empty first image (a side of 0, on which SDL_image's decoder crashes) reads as 0 x 0.
bool Gif(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (!IsGif(data, size)) {
        return false;
    }
    w = Little16(data + 6);
    h = Little16(data + 8);
    std::size_t at = 0;
    if (WalkToFirstGifImage(data, size, at) != GifWalk::kImage || at + 9 > size) {
        return true;
    }
    const std::int64_t imageW = Little16(data + at + 5);
    const std::int64_t imageH = Little16(data + at + 7);
    if (imageW == 0 || imageH == 0) {
        w = 0;
        h = 0;
        return true;
    }
    w = std::max(w, imageW);
    h = std::max(h, imageH);
    return true;
}

bool Jpeg(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (!StartsWith(data, size, "\xFF\xD8")) {
        return false;
    }
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return false;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) {
                return false;
            }
            h = Big16(data + at + 5);
            w = Big16(data + at + 7);
            return true;
        }
        at += 2 + static_cast<std::size_t>(Big16(data + at + 2));
    }
    return false;
}

bool Pcx(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (size < 12 || data[0] != 0x0A || data[2] > 1) {
        return false;
    }
    w = Little16(data + 8) - Little16(data + 4) + 1;
    h = Little16(data + 10) - Little16(data + 6) + 1;
    return true;
}

// One number of a PNM header, read as SDL_image's decoder reads it: blanks and comments (from
// '#' to the end of the line) are skipped, then the first other character counts as a digit
// whatever it is, and the number runs up to the first character that is not a digit, which is
// consumed. False when the data ends first. A number whose size passes the pixel limit either
// way reads as just past it: the decoder's int may have wrapped it to anything.
bool PnmNumber(Bytes data, std::size_t size, std::size_t& at, std::int64_t& number) {
    for (;;) {
        if (at >= size) {
            return false;
        }
        if (data[at] == '#') {
            while (at < size && data[at] != '\r' && data[at] != '\n') {
                ++at;
            }
            continue;
        }
        if (!std::isspace(data[at])) {
            break;
        }
        ++at;
    }
    number = data[at++] - '0';
    for (;;) {
        if (at >= size) {
            return false;
        }
        const std::uint8_t c = data[at++];
        if (!std::isdigit(c)) {
            return true;
        }
        if (number > ImageHeader::kMaxPixels) {
            continue;
        }
        number = number * 10 + (c - '0');
        if (number > ImageHeader::kMaxPixels || number < -ImageHeader::kMaxPixels) {
            number = ImageHeader::kMaxPixels + 1;
        }
    }
}

// "P1" to "P6", then width and height. A header the decoder cannot read, or that gives a side
// of 0 or less, is left to the decoder, which refuses it before allocating anything.
bool Pnm(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    if (size < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6') {
        return false;
    }
    std::size_t at = 2;
    if (!PnmNumber(data, size, at, w) || !PnmNumber(data, size, at, h)) {
        return false;
    }
    return w > 0 && h > 0;
}

// The next string of an XPM file as SDL_image reads it: from the next double quote, up to the
// closing quote or, for a row of pixels (length not 0), exactly length bytes and the three that
// follow them. False when the file ends first.
bool NextXpmString(Bytes data, std::size_t size, std::size_t& at, std::size_t length,
                   std::string& text) {
    while (at < size && data[at] != '"') {
        ++at;
    }
    if (at >= size) {
        return false;
    }
    ++at;
    std::size_t end = at + length;
    if (length == 0) {
        end = at;
        while (end < size && data[end] != '"') {
            ++end;
        }
    }
    // A row is read together with the three bytes after it, in one read that fails whole.
    if (end >= size || (length != 0 && size - end < 3)) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(data + at), end - at);
    at = length == 0 ? end + 1 : end + 3;
    return true;
}

// Width, height, colours and characters a pixel of an XPM file, from its first string.
bool XpmValues(Bytes data, std::size_t size, std::size_t& at, std::int64_t values[4]) {
    std::string text;
    if (!StartsWith(data, size, "/* XPM */") || !NextXpmString(data, size, at, 0, text)) {
        return false;
    }
    const char* next = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        values[i] = std::strtoll(next, &end, 10);
        if (end == next) {
            return false;
        }
        next = end;
    }
    return true;
}

bool Xpm(Bytes data, std::size_t size, std::int64_t& w, std::int64_t& h) {
    std::size_t at = 0;
    std::int64_t values[4];
    if (!XpmValues(data, size, at, values)) {
        return false;
    }
    w = values[0];
    h = values[1];
    return true;
}

bool Tga(Bytes data, std::size_t size, const std::string& typeName, std::int64_t& w,
         std::int64_t& h) {
    std::string type = typeName;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (type != "TGA" || size < 18) {
        return false;
    }
    w = Little16(data + 12);
    h = Little16(data + 14);
    return true;
}

}  // namespace

bool ImageHeader::ReadSize(const std::uint8_t* data, std::size_t size, const std::string& typeName,
                           std::int64_t& width, std::int64_t& height) {
    if (!data) {
        return false;
    }
    return Png(data, size, width, height) || Bmp(data, size, width, height) ||
           Gif(data, size, width, height) || Jpeg(data, size, width, height) ||
           Pcx(data, size, width, height) || Pnm(data, size, width, height) ||
           Xpm(data, size, width, height) || Tga(data, size, typeName, width, height);
}

bool ImageHeader::WithinLimits(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

namespace {

bool XpmPixelsDefined(Bytes data, std::size_t size) {
    std::size_t at = 0;
    std::int64_t values[4];
    if (!XpmValues(data, size, at, values)) {
        return true;  // not an XPM file, or one the decoder refuses by itself
    }
    const std::int64_t w = values[0];
    const std::int64_t h = values[1];
    const std::int64_t colors = values[2];
    const std::int64_t perPixel = values[3];
    if (w <= 0 || h <= 0 || colors <= 0 || perPixel <= 0) {
        return true;  // refused by the decoder
    }
    // Every colour and every pixel takes bytes of the file, so counts beyond its size are lies.
    const auto fileSize = static_cast<std::int64_t>(size);
    if (colors > fileSize || perPixel > fileSize || w > fileSize / perPixel || h > fileSize) {
        return false;
    }
    std::set<std::string> keys;
    std::string text;
    for (std::int64_t i = 0; i < colors; ++i) {
        if (!NextXpmString(data, size, at, 0, text) ||
            text.size() < static_cast<std::size_t>(perPixel)) {
            return false;
        }
        keys.insert(text.substr(0, perPixel));
    }
    const std::size_t rowLength = static_cast<std::size_t>(w * perPixel);
    for (std::int64_t y = 0; y < h; ++y) {
        if (!NextXpmString(data, size, at, rowLength, text)) {
            return false;
        }
        for (std::size_t x = 0; x < rowLength; x += perPixel) {
            if (!keys.count(text.substr(x, perPixel))) {
                return false;
            }
        }
    }
    return true;
}

// Whether every extension before the first image, and the first image's data, end inside the
// file, and that data starts with a code size the decoder can hold. SDL_image reads sub-blocks
// until the empty one, and reading past the end of the data does not stop it: a cut extension
// or cut picture data makes it loop for ever.
bool GifBlocksEnd(Bytes data, std::size_t size) {
    if (!IsGif(data, size)) {
        return true;
    }
    std::size_t at = 0;
    const GifWalk walk = WalkToFirstGifImage(data, size, at);
    if (walk != GifWalk::kImage) {
        return walk == GifWalk::kNoImage;  // without an image the decoder says so by itself
    }
    if (at + 10 > size) {
        return false;
    }
    const std::uint8_t flags = data[at + 9];
    at += 10;
    if (flags & 0x80) {  // the image's own colour table
        at += 3u << ((flags & 0x07) + 1);
    }
    // The decoder's tables hold codes of 12 bits: a larger starting code size writes past them.
    if (at >= size || data[at] < 1 || data[at] > 11) {
        return false;
    }
    ++at;
    return SkipGifSubBlocks(data, size, at);
}

// Whether a BMP file's bits per pixel is one SDL's BMP loader handles. It takes any other
// number for a pixel format as it stands, and the surface it returns then crashes the first
// blit that reads it.
bool BmpDepthKnown(Bytes data, std::size_t size) {
    if (!StartsWith(data, size, "BM") || size < 30) {
        return true;  // not a BMP file, or one too short for SDL to load
    }
    const bool oldHeader = Little32(data + 14) == 12;  // the OS/2 header keeps it at 24
    const std::int64_t depth = Little16(data + (oldHeader ? 24 : 28));
    return depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24 ||
           depth == 32;
}

// Whether a PCX file's bytes per line is a length SDL_image's decoder can use. It reads the
// field as a signed number and asks for a line buffer of that many bytes: from 0x8000 up the
// request wraps to an impossible size, which fails or, in a checked allocator, aborts.
bool PcxLineLengthUsable(Bytes data, std::size_t size) {
    // SDL_image takes a file for PCX only with version 5: a TGA starting with a 10-byte
    // identifier also has 0x0A first.
    if (size < 68 || data[0] != 0x0A || data[1] != 5 || data[2] > 1) {
        return true;  // not a PCX file, or one too short for SDL_image to load
    }
    const std::int64_t bytesPerLine = Little16(data + 66);
    return bytesPerLine > 0 && bytesPerLine < 0x8000;
}

// Whether a PNG file's chunks all end inside the file, up to its closing IEND chunk. SDL_image
// does not check what it reads for libpng, so past the end of the file libpng goes on reading
// the last bytes again: a chunk declaring more data than the file holds has it inflate that
// stale buffer for as long as the length says (minutes for a small file).
bool PngChunksEnd(Bytes data, std::size_t size) {
    if (!StartsWith(data, size, "\x89PNG\r\n\x1a\n")) {
        return true;
    }
    std::size_t at = 8;
    while (at + 8 <= size) {
        const auto length = static_cast<std::uint64_t>(Big32(data + at));
        const bool last = std::memcmp(data + at + 4, "IEND", 4) == 0;
        if (length > size - at - 8 || size - at - 8 - length < 4) {
            return false;  // the chunk's data or its check sum runs past the end
        }
        if (last) {
            return true;
        }
        at += 12 + length;
    }
    return false;
}

}  // namespace

bool ImageHeader::SafeToDecode(const std::uint8_t* data, std::size_t size) {
    return !data ||
           (XpmPixelsDefined(data, size) && GifBlocksEnd(data, size) &&
            BmpDepthKnown(data, size) && PcxLineLengthUsable(data, size) &&
            PngChunksEnd(data, size));
}
