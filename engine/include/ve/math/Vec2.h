/*
 * A small value type whose operators return new vectors; the compound assignments are built on
 * them, and the length and angle helpers on the component arithmetic.
 */
#pragma once
// A point or vector in design points.
#include <cmath>

namespace ve {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught here; normalized checks before it divides.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where lengths are only compared.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector: (1, 0) with (0, 1) gives 1, which
    // gives angleTo its sign.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const
    {
        float l = length();
        // A zero vector has no direction and comes back as zero instead of dividing by zero.
        return l > 0 ? *this / l : Vec2{};
    }
    // Angle of the vector from the +x axis, radians, counter-clockwise.
    float angle() const { return std::atan2(y, x); }
    // Signed angle from this vector to the other, radians.
    float angleTo(Vec2 o) const { return std::atan2(cross(o), dot(o)); }
    // Counter-clockwise with y up: (1, 0) turned by π/2 becomes about (0, 1).
    Vec2 rotated(float radians) const
    {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // t is not clamped: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

inline constexpr Vec2 operator*(float s, Vec2 v)
{
    return v * s;
}

} // namespace ve
