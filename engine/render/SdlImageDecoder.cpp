#include "engine/render/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/Log.h"

namespace engine {

SdlImageDecoder::SdlImageDecoder() {
    // Loads the codec libraries once, on the thread that installs the decoder.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

bool SdlImageDecoder::decode(const std::string& path, Image& out) {
    // SDL_image shows a JPEG cut short with its missing rows grey, and
    // decodes one of thousands of scans for minutes: the structure check
    // refuses both first.
    Image header;
    std::string reason;
    if (!ImageHeaderDecoder::readHeader(path, header, &reason)) {
        LUMO_LOGW("SdlImageDecoder: %s refused: it %s", path.c_str(), reason.c_str());
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        LUMO_LOGW("SdlImageDecoder: cannot decode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        LUMO_LOGW("SdlImageDecoder: %s is %dx%d, refused", path.c_str(), loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return false;
    }
    // RGBA32 is R, G, B, A in memory order on every host. Converted straight
    // into the image's buffer: a full-screen picture is then in memory twice
    // at most (file format and RGBA), not three times.
    out.width = loaded->w;
    out.height = loaded->h;
    const size_t row = static_cast<size_t>(loaded->w) * 4;
    out.rgba.resize(row * static_cast<size_t>(loaded->h));
    bool converted = false;
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded) &&
        SDL_LockSurface(loaded) == 0) {
        converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                      loaded->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                      static_cast<int>(row)) == 0;
        SDL_UnlockSurface(loaded);
    }
    if (!converted) {
        // Palette images and colour keys (which become alpha) need SDL's
        // surface conversion, through a surface of its own.
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
            SDL_LockSurface(rgba);
            const auto* src = static_cast<const uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                            src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            converted = true;
        }
    }
    SDL_FreeSurface(loaded);
    if (!converted) {
        LUMO_LOGW("SdlImageDecoder: cannot convert %s: %s", path.c_str(), SDL_GetError());
        out = Image{};
        return false;
    }
    return true;
}

}  // namespace engine
