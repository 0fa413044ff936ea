#include "engine/render/ImageWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool ImageWriter::savePng(const Image& image, const std::string& path, std::string* error) {
    const size_t need = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                        static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    if (need == 0 || image.rgba.size() < need) {
        if (error) *error = "empty image";
        return false;
    }
    // SDL only reads the pixels here, although the call takes them non-const.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
