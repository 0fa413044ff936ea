#include "engine/portable/JpegImageDecoder.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// libjpeg's error manager first, so its callbacks find the rest.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
};

// Whatever libjpeg may jump out of lives here, in the caller's frame.
struct JpegRead {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    bool created = false;
    Image* out = nullptr;
    const std::string* name = nullptr;
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    LUMO_LOGW("JpegImageDecoder: %s", message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    // A file that ends early, or whose image data stops at a marker before
    // its last row, decodes with its missing rows grey; it is refused
    // instead. Other warnings leave a usable picture.
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        reinterpret_cast<JpegErrors*>(info->err)->truncated = true;
    }
}

// Every scan of a progressive file goes over the whole picture again: a
// file of thousands of tiny scans would take minutes. libjpeg only warns of
// them, so the scans are counted as it reads them (the same limit as the
// structure check that runs before any decoder).
void onProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > ImageHeaderDecoder::kMaxJpegScans) {
        LUMO_LOGW("JpegImageDecoder: more than %d scans, refused", ImageHeaderDecoder::kMaxJpegScans);
        std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
    }
}

uint8_t cmykChannel(unsigned c, unsigned k, bool inverted) {
    return static_cast<uint8_t>(inverted ? c * k / 255 : (255 - c) * (255 - k) / 255);
}

bool readJpeg(JpegRead& r, std::FILE* file) {
    if (setjmp(r.errors.jump)) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.progress.progress_monitor = onProgress;
    r.info.progress = &r.progress;
    jpeg_stdio_src(&r.info, file);
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) return false;
    const JDIMENSION width = r.info.image_width, height = r.info.image_height;
    if (width == 0 || height == 0 || width > TextureCache::kMaxImageSide || height > TextureCache::kMaxImageSide ||
        static_cast<long long>(width) * height > TextureCache::kMaxImagePixels) {
        LUMO_LOGW("JpegImageDecoder: %s is %ux%u, refused", r.name->c_str(), width, height);
        return false;
    }
    const bool cmyk = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
    r.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&r.info);
    if (r.info.output_width != width || r.info.output_height != height || r.info.output_components != 4) return false;

    r.out->width = static_cast<int>(width);
    r.out->height = static_cast<int>(height);
    r.out->rgba.resize(static_cast<size_t>(width) * height * 4);
    // Adobe's files store CMYK inverted.
    const bool inverted = r.info.saw_Adobe_marker;
    while (r.info.output_scanline < height) {
        JSAMPROW row = r.out->rgba.data() + static_cast<size_t>(r.info.output_scanline) * width * 4;
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1) return false;
        if (!cmyk) continue;
        for (JDIMENSION x = 0; x < width; ++x) {
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            const unsigned k = p[3];
            p[0] = cmykChannel(p[0], k, inverted);
            p[1] = cmykChannel(p[1], k, inverted);
            p[2] = cmykChannel(p[2], k, inverted);
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&r.info);
    if (r.errors.truncated) {
        LUMO_LOGW("JpegImageDecoder: %s ends early, refused", r.name->c_str());
        return false;
    }
    return true;
}

}  // namespace

bool JpegImageDecoder::decode(const std::string& path, Image& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out = Image{};
        return false;
    }
    const bool ok = decodeFile(file, path, out);
    std::fclose(file);
    return ok;
}

bool JpegImageDecoder::decodeFile(std::FILE* file, const std::string& name, Image& out) {
    out = Image{};
    JpegRead read{};
    read.out = &out;
    read.name = &name;
    read.info.err = jpeg_std_error(&read.errors.manager);
    read.errors.manager.error_exit = onError;
    read.errors.manager.emit_message = onMessage;
    const bool ok = readJpeg(read, file);
    if (read.created) jpeg_destroy_decompress(&read.info);
    if (!ok) out = Image{};
    return ok;
}

}  // namespace engine
