#pragma once
// A 4 x 4 matrix in column-major order (m[column * 4 + row]), as GL expects it.
#include "ve/math/AffineTransform.h"

namespace ve {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 fromAffine(const AffineTransform& t);
    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scaling(float x, float y, float z = 1);
    // Maps the box (left..right, bottom..top, near..far) to GL's clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float near, float far);

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec2 transformPoint(Vec2 p) const;
    // The 2-D part (x, y and translation), dropping z.
    AffineTransform toAffine() const;
    Mat4 inverseAffine() const;
};

} // namespace ve
