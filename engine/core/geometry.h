// Points, sizes, rectangles and 2D affine transforms, in points with y up.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Equality is exact, component by component, with no tolerance: values that differ by rounding
    // are unequal, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The edges are derived from origin and size, and nothing here normalizes them, so sizes must not
// be negative. A width of -5 would put maxX below minX, and containsPoint would then reject every
// point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that only touch along an edge or at a corner intersect:
    // the game's overlap tests rely on it.
    constexpr bool intersectsRect(const Rect& r) const {
        // The comparisons are strict so that touching counts: for {0,0,10,10} and {10,0,5,5} the
        // test 10 < 10 is false, no separating side is found, and they intersect.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    Rect unionWith(const Rect& r) const;
    constexpr bool operator==(const Rect&) const = default;
};

// Empty rectangles take part like others: {0,0,0,0} joined with {5,5,2,2} gives {0,0,7,7}. An
// accumulation should therefore start from the first real rectangle, not from a default one.
inline Rect Rect::unionWith(const Rect& r) const {
    float x0 = std::fmin(minX(), r.minX()), y0 = std::fmin(minY(), r.minY());
    float x1 = std::fmax(maxX(), r.maxX()), y1 = std::fmax(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation in degrees, clockwise as seen on screen (y up).
    static AffineTransform rotation(float degrees);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after other: result(p) = this(other(p))
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation(10,0) * scaling(2,2) sends (1,0) to (12,0), while the swapped
        // product moves first and gives (22,0).
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const;
    Rect applyRect(const Rect& r) const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

inline AffineTransform AffineTransform::rotation(float degrees) {
    // The matrix below turns counterclockwise for a positive angle, so the sign is flipped here.
    // With 90 degrees, (0,1) goes to about (1,0), a clockwise turn.
    float r = -degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

inline AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0,1), has no inverse. The identity
    // comes back instead of a division by zero, so callers get no sign of failure.
    if (det == 0) return identity();
    float id = 1.0f / det;
    // The translation has to be undone through the inverted linear part, not just negated. For
    // scale 2 with tx = 10, det is 4 and the new tx is -20 / 4 = -5, so 12 maps back to 6 - 5 = 1.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

// Gives the axis-aligned box around the four transformed corners, so a rotated rectangle yields a
// box larger than itself, and applying the inverse need not restore the original.
inline Rect AffineTransform::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    // Starting from a real corner, not from zero, keeps the origin out of the box. Taking minima
    // and maxima also keeps sizes positive under mirroring: scaling(-1,1) turns {1,0,2,1} into
    // {-3,0,2,1}.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
