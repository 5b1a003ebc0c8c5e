// Base64 encoding for tests and benchmarks that build map data in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Packs three bytes at a time into 24 bits and writes them as four letters, padding a shorter last
// group with '='; empty input gives "".
inline std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs under two bytes.
    for (; i + 2 < in.size(); i += 3) {
        uint32_t n = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        for (int k = 3; k >= 0; --k) out += abc[(n >> (6 * k)) & 63];
    }
    // One byte left: 0x4D gives "TQ==".
    if (i + 1 == in.size()) {
        uint32_t n = in[i] << 16;
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left: the third letter's low two bits are zero, so 0x4D 0x61 gives "TWE=".
        uint32_t n = (in[i] << 16) | (in[i + 1] << 8);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += abc[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace testsupport
