/*
 * Moves pictures between PNG files and Image, whose pixels are tightly packed RGBA bytes, using a
 * temporary SDL surface each way.
 */
#include "engine/sdl/sdl_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

Result<Image> loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return fail("could not load image " + path + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is finished with whether or not the conversion worked, so it is freed before the
    // check.
    SDL_FreeSurface(loaded);
    if (!rgba) return fail("could not convert image " + path + ": " + SDL_GetError());
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

Status savePng(const Image& image, const std::string& path) {
    // The surface borrows the image's pixels, so freeing it leaves them alone; the const_cast is
    // only for SDL's signature.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail("could not wrap pixels for " + path + ": " + SDL_GetError());
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return fail("could not write " + path + ": " + IMG_GetError());
    return {};
}

}  // namespace engine
