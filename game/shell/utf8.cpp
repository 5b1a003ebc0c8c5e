#include "game/shell/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

int leadLength(unsigned char b) {
    if (b >= 0xFE) return 1;
    if (b >= 0xFC) return 6;
    if (b >= 0xF8) return 5;
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// Byte length of the character at offset pos of a text of len bytes; never
// steps past the end, so a truncated sequence cannot run over the terminator.
size_t charBytes(const char* text, size_t pos, size_t len) {
    size_t n = static_cast<size_t>(leadLength(static_cast<unsigned char>(text[pos])));
    return std::min(n, len - pos);
}

} // namespace

int getUtf8Length(const char* text) {
    if (!text) return 0;
    size_t len = std::strlen(text);
    int count = 0;
    for (size_t pos = 0; pos < len; pos += charBytes(text, pos, len)) ++count;
    return count;
}

const char* subUtfString(const char* text, int start, int end) {
    static char* buffer = new char[1024];
    if (!text) return nullptr;
    int count = getUtf8Length(text);
    if (start < 0) start = 0;
    if (start >= count) return nullptr;
    size_t len = std::strlen(text);
    size_t pos = 0;
    for (int i = 0; i < start; ++i) pos += charBytes(text, pos, len);
    size_t from = pos;
    int stop = std::min(end, count);
    for (int i = start; i < stop; ++i) {
        size_t n = charBytes(text, pos, len);
        if (pos + n - from > 1023) break;
        pos += n;
    }
    std::memcpy(buffer, text + from, pos - from);
    buffer[pos - from] = '\0';
    return buffer;
}
