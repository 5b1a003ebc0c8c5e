// Picture sizes from file headers, so layout and hit tests work without
// decoding pixels or a GPU.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/assets/texture_cache.h"

namespace engine {

namespace {

// Big-endian reads. Each byte is widened to unsigned first, because shifting a promoted int by 24
// could reach its sign bit.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

constexpr uint32_t kMaxSide = 1u << 16;

std::optional<Size> pngSize(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature, the IHDR chunk's length and type, and then width and height take exactly 24
    // bytes.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    uint32_t w = be32(&b[16]), h = be32(&b[20]);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return Size(float(w), float(h));
}

bool isStartOfFrame(uint8_t m) {
    // The three excluded codes lie in the same range but mark tables or a reserved segment, not a
    // frame.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<Size> jpegSize(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    // Walks the segments from just after the start marker. With FF E0 at 2 and a length of 16, i
    // moves to 4 and then to 20, the next marker.
    size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;            // end or scan: no frame header
        if (i + 2 > b.size()) return std::nullopt;
        // The length counts its own two bytes, so anything below 2 is malformed.
        uint32_t len = be16(&b[i]);
        if (len < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (i + 7 > b.size()) return std::nullopt;
            // After the length come one precision byte, then height before width.
            uint32_t h = be16(&b[i + 3]), w = be16(&b[i + 5]);
            if (w == 0 || h == 0) return std::nullopt;
            return Size(float(w), float(h));
        }
        i += len;
    }
    return std::nullopt;
}

} // namespace

std::optional<Size> imageSizeFromHeader(std::span<const uint8_t> bytes) {
    if (auto s = pngSize(bytes)) return s;
    return jpegSize(bytes);
}

} // namespace engine
