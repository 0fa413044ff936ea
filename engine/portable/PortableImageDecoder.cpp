/*
 * Picks the decoder for an image by its first bytes: decode opens and closes the file, and
 * decodeFile reads the signature and passes the same open file on.
 */
#include "engine/portable/PortableImageDecoder.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/portable/JpegImageDecoder.h"
#include "engine/portable/PngImageDecoder.h"

namespace engine {

bool PortableImageDecoder::decode(const std::string& path, Image& out) {
    out = Image{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        LUMO_LOGW("PortableImageDecoder: cannot open %s", path.c_str());
        return false;
    }
    const bool ok = decodeFile(file, path, out);
    std::fclose(file);
    return ok;
}

bool PortableImageDecoder::decodeFile(std::FILE* file, const std::string& name, Image& out) {
    out = Image{};
    unsigned char signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof(signature), file);
    // The chosen decoder expects the file at its start, so the bytes just read are given back.
    std::rewind(file);
    if (got == 8 && std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0) {
        return PngImageDecoder::decodeFile(file, name, out);
    }
    // Three bytes settle a JPEG, so a short read is accepted here, while PNG needs all eight.
    if (got >= 3 && signature[0] == 0xFF && signature[1] == 0xD8 && signature[2] == 0xFF) {
        return JpegImageDecoder::decodeFile(file, name, out);
    }
    LUMO_LOGW("PortableImageDecoder: %s is neither PNG nor JPEG", name.c_str());
    return false;
}

}  // namespace engine
