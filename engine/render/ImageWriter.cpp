#include "engine/render/ImageWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileUtils.h"

namespace engine {

namespace {

// An SDL stream that appends to a string, so the PNG is made in memory and
// written to its file in one checked step.
struct MemoryOutput {
    static SDL_RWops* open(std::string& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(buffer(self).size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            // Only "where am I" is needed: the encoder writes front to back.
            return offset == 0 && whence != RW_SEEK_SET ? static_cast<Sint64>(buffer(self).size()) : -1;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            buffer(self).append(static_cast<const char*>(data), size * count);
            return count;
        };
        rw->close = [](SDL_RWops* self) -> int {
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
    static std::string& buffer(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
};

}  // namespace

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
    std::string png;
    SDL_RWops* out = MemoryOutput::open(png);
    const bool encoded = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        if (error) *error = std::string("cannot encode the PNG: ") + IMG_GetError();
        return false;
    }
    // Written whole or not at all: a full disk fails here, not silently.
    errno = 0;
    if (!FileUtils::getInstance()->writeStringToFile(png, path)) {
        if (error) *error = errno ? std::strerror(errno) : "not a file that can be replaced";
        return false;
    }
    return true;
}

}  // namespace engine
