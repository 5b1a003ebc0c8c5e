// PNG and JPEG pictures decoded to RGBA bytes, with libpng and libjpeg (both
// build with the NDK). Portable: no GL, no SDL. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::gles {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // straight (not premultiplied) alpha, rows top to bottom
    bool empty() const { return width <= 0 || height <= 0; }
};

// The picture in `bytes` (PNG or JPEG, told apart by their signatures). An
// empty picture and the reason in *error for anything else, a damaged file,
// or one larger than 16384 pixels a side or 4096 x 4096 pixels in all.
Picture decodePicture(std::span<const uint8_t> bytes, std::string* error);

} // namespace engine::gles
