// Internal: UTF-8 decoding for text layout. Promises nothing to callers
// outside the runtime rooms.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::detail {

// Decodes the code point at s[i] and advances i. Malformed bytes decode as
// U+FFFD one byte at a time, so layout never stalls on bad text.
inline uint32_t nextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) { ++i; return b; }
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) { ++i; return 0xFFFD; }
    uint32_t cp = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

} // namespace engine::detail
