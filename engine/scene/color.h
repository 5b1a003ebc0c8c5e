// Colours: 8-bit channels for nodes and drawing, floats for particle maths.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/state_archive.h"

namespace engine {

// 0..1 (cascaded opacity) to 0..255, rounded; out-of-range values clamp.
inline uint8_t alphaByte(float a) {
    // Adding 0.5 before the cast, which truncates, gives rounding: 0.5 becomes 127.5 + 0.5 = 128,
    // while 1.0 becomes 255.5 and is cut to 255.
    return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Opaque RGB triple; a default-constructed one is white, so tinting with it by multiplication
// would change nothing.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3&) const = default;

    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Joins a node's colour with an alpha worked out separately, as the draw methods do with
    // alphaByte().
    constexpr Color4(Color3 c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4&) const = default;
    constexpr Color3 rgb() const { return {r, g, b}; }

    // Channels in 0..1, clamped: Color4::fromFloat(0, 0, 0, 0.6f) is black at alpha 153.
    static Color4 fromFloat(float r, float g, float b, float a) {
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
};

// Channels are not clamped here, so sums and steps may leave 0..1 in between; the limit applies
// only in to8(). For example {1.5, 0.5, -1, 1} converts to 255, 128, 0, 255.
struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const ColorF&) const = default;
    Color4 to8() const { return Color4::fromFloat(r, g, b, a); }
};

// The colour comes by non-const reference, so an archive can assign the channels as well as read
// them.
inline void visitPlainState(StateArchive& a, Color3& c) {
    a.field("r", c.r);
    a.field("g", c.g);
    a.field("b", c.b);
}
inline void visitPlainState(StateArchive& a, Color4& c) {
    a.field("r", c.r);
    a.field("g", c.g);
    a.field("b", c.b);
    a.field("a", c.a);
}
inline void visitPlainState(StateArchive& a, ColorF& c) {
    a.field("r", c.r);
    a.field("g", c.g);
    a.field("b", c.b);
    a.field("a", c.a);
}

} // namespace engine
