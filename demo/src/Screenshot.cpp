/*
 * Saves a surface as an 8-bit RGB PNG. The surface is blitted into a 24-bit software surface whose
 * masks put the bytes in red, green, blue order in memory on either byte order. Its rows are then
 * copied into one buffer without the pitch padding, and libpng's simplified API writes that buffer
 * to the file.
 */
#include "Screenshot.h"

#include <png.h>

#include <vector>

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        return false;
    }
    // Whatever the screen's depth, the pixels are read back through SDL's own conversion.
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, 24,
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
                                            0xFF0000, 0x00FF00, 0x0000FF,
#else
                                            0x0000FF, 0x00FF00, 0xFF0000,
#endif
                                            0);
    if (!rgb) {
        return false;
    }
    SDL_BlitSurface(surface, nullptr, rgb, nullptr);
    std::vector<unsigned char> pixels(static_cast<size_t>(rgb->w) * rgb->h * 3);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch;
        std::copy(row, row + rgb->w * 3, pixels.begin() + static_cast<size_t>(y) * rgb->w * 3);
    }
    SDL_UnlockSurface(rgb);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    // The pixels already sit in the vector, so the surface can go before writing; a row stride of
    // 0 tells libpng the rows are packed at width times 3 bytes, as the copy above made them.
    SDL_FreeSurface(rgb);
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}
