// Feeds arbitrary bytes to image loading as a plain picture (which writes its scrambled twin on
// first use) or as the scrambled twin itself, cut into a frame sheet of the grid the input
// asks for, with frames cut from it. A plain picture and the twin it left must load alike.
//
// The whole input is the picture, so that any picture dropped into the corpus is a seed. Its
// type is the one its first bytes announce (TGA when none does); its last byte chooses the rest:
//   bits 0-1  columns - 1                 bit 4  the bytes are stored as the scrambled twin,
//   bits 2-3  rows - 1                           not as the plain picture
//   bit 5     the sheet keeps its per-pixel alpha      bit 6  the sheet is transparent

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Canvas.h"
#include "FuzzSupport.h"
#include "ImageHeader.h"
#include "ImageResource.h"

using FuzzSupport::Require;

namespace {

constexpr std::int64_t kMostPixels = 1 << 20;

// The type whose signature the bytes start with.
const char* TypeOf(const std::string& bytes) {
    struct Signature {
        const char* start;
        const char* type;
    };
    static const Signature kSignatures[] = {
        {"\x89PNG", "png"}, {"BM", "bmp"}, {"GIF8", "gif"},   {"\xff\xd8", "jpg"},
        {"\x0a", "pcx"},    {"P", "pnm"},  {"/* XPM", "xpm"},
    };
    for (const Signature& signature : kSignatures) {
        if (bytes.compare(0, std::string(signature.start).size(), signature.start) == 0) {
            return signature.type;
        }
    }
    return "tga";
}

// The twin flips the lowest bit of every byte.
std::string Scrambled(std::string bytes) {
    for (char& byte : bytes) {
        byte = static_cast<char>(byte ^ 1);
    }
    return bytes;
}

void CutFrames(ImageResource& sheet) {
    int column = 0;
    int row = 0;
    Canvas* frame = sheet.GetNewFrame(column, row);
    if (!frame) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        sheet.NextFrame(frame, column, row);
    }
    column = sheet.GetNumFrames() - 1;
    row = sheet.GetNumRows() - 1;
    sheet.SetFrame(frame, column, row, true, true);
    column = -1;
    row = 1 << 20;
    sheet.SetFrame(frame, column, row, false, true);
    if (frame != &sheet) {
        delete frame;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("image");
    FuzzSupport::StartStage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int setting = data[size - 1];
    const int columns = 1 + (setting & 3);
    const int rows = 1 + ((setting >> 2) & 3);
    const bool asTwin = setting & 16;
    SDL_PixelFormat* format = (setting & 32) ? PER_PIXEL_FORMAT : nullptr;
    const bool transparent = setting & 64;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string name = std::string("picture.") + TypeOf(bytes);

    // Pictures within the library's limits but of millions of pixels only take time to decode
    // and convert; larger ones are refused from their header, which is fuzzed all the same.
    std::int64_t declaredW = 0;
    std::int64_t declaredH = 0;
    if (ImageHeader::ReadSize(data, size, TypeOf(bytes) == std::string("tga") ? "tga" : "",
                              declaredW, declaredH) &&
        ImageHeader::WithinLimits(declaredW, declaredH) && declaredW * declaredH > kMostPixels) {
        return 0;
    }
    std::remove(name.c_str());
    std::remove((name + "e").c_str());
    if (asTwin) {
        Require(FuzzSupport::WriteText(name + "e", Scrambled(bytes)), "cannot write the input");
    } else {
        Require(FuzzSupport::WriteText(name, bytes), "cannot write the input");
    }

    int width = -1;
    int height = -1;
    {
        ImageResource sheet(name, columns, rows, format, transparent);
        if (sheet.IsValid()) {
            width = sheet.GetW();
            height = sheet.GetH();
            CutFrames(sheet);
        }
    }
    if (!asTwin && width >= 0) {
        // The first load left the twin, which now comes first.
        std::remove(name.c_str());
        ImageResource again(name, columns, rows, format, transparent);
        Require(again.IsValid() && again.GetW() == width && again.GetH() == height,
                "the twin a picture left loads differently");
    }
    return 0;
}
