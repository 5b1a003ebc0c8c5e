/*
 * Looks up a key, refuses empty text before touching `out`, and passes numbers to parseMapUInt,
 * which has no way to report bad text.
 */
#include "game/level/map_properties.h"

uint32_t parseMapUInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Takes one sign at most: "+-5" stops at the '-' and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0'); // wraps like the C reader
    // Unsigned subtraction wraps modulo 2^32, so "-2" gives 4294967294.
    return negative ? 0u - value : value;
}

bool mapText(const engine::TMXObject& object, std::string_view key, std::string& out) {
    std::string v = object.value(key);
    if (v.empty()) return false;
    out = std::move(v);
    return true;
}

bool mapUInt(const engine::TMXObject& object, std::string_view key, uint32_t& out) {
    std::string v = object.value(key);
    if (v.empty()) return false;
    // Non-empty text without leading digits, such as "abc", still counts as present: `out` becomes
    // 0 and the default is lost.
    out = parseMapUInt(v);
    return true;
}

bool mapFlag(const engine::TMXObject& object, std::string_view key) {
    return !object.value(key).empty();
}

bool mapFlag(const engine::TMXProperties& properties, std::string_view key) {
    const std::string* v = properties.find(key);
    return v && !v->empty();
}

bool mapUInt(const engine::TMXProperties& properties, std::string_view key, uint32_t& out) {
    const std::string* v = properties.find(key);
    if (!v || v->empty()) return false;
    out = parseMapUInt(*v);
    return true;
}
