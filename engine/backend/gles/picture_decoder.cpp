#include "engine/backend/gles/picture_decoder.h"

#include <png.h>
#include <setjmp.h>

#include <cstdio>
#include <cstring>
// libjpeg's header expects FILE and size_t declared first.
#include <jpeglib.h>

namespace engine::gles {
namespace {

constexpr int kMaxSide = 1 << 14;
// 64 MB of RGBA: far above any picture of the game, far below what a damaged
// header could make us allocate.
constexpr long long kMaxPixels = 4096LL * 4096;

bool sizeAllowed(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

Picture decodePng(std::span<const uint8_t> bytes, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Picture out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("PNG: ") + image.message;
        return out;
    }
    if (!sizeAllowed(image.width, image.height)) {
        if (error) *error = "PNG: " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels is too large";
        png_image_free(&image);
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return out;
}

struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, e->message);
    longjmp(e->jump, 1);
}

// Warnings (level -1) mean damaged data, which libjpeg would paper over
// with grey; a damaged picture is refused instead. Trace messages are ignored.
void onJpegMessage(j_common_ptr info, int level) {
    if (level < 0) onJpegError(info);
}

// Fills `out` and `row`, which belong to the caller: after the error jump
// only objects outside this frame are touched, so none is read stale.
bool readJpeg(std::span<const uint8_t> bytes, Picture& out, std::vector<uint8_t>& row, JpegError& err,
              jpeg_decompress_struct& info) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked before decompression starts: it allocates by the header's size.
    if (!sizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(err.message, sizeof err.message, "%ux%u pixels is too large", info.image_width, info.image_height);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    if (!sizeAllowed(w, h) || info.output_components != 3) {
        std::snprintf(err.message, sizeof err.message, "%dx%d pixels cannot be shown", w, h);
        return false;
    }
    row.resize(static_cast<size_t>(w) * 3);
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        uint8_t* dst = &out.rgba[info.output_scanline * static_cast<size_t>(w) * 4];
        jpeg_read_scanlines(&info, rows, 1);
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    out.width = w;
    out.height = h;
    return true;
}

Picture decodeJpeg(std::span<const uint8_t> bytes, std::string* error) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.base.emit_message = onJpegMessage;
    err.message[0] = 0;
    Picture out;
    std::vector<uint8_t> row;
    const bool ok = readJpeg(bytes, out, row, err, info);
    jpeg_destroy_decompress(&info);
    if (ok) return out;
    if (error) *error = std::string("JPEG: ") + err.message;
    return {};
}

} // namespace

Picture decodePicture(std::span<const uint8_t> bytes, std::string* error) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) return decodePng(bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes, error);
    if (error) *error = "neither a PNG nor a JPEG picture";
    return {};
}

} // namespace engine::gles
