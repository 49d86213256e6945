/*
 * Does 4x4 matrix arithmetic on values stored column by column: element (row, col) is m[col * 4 +
 * row], so the translation sits in m[12] to m[14]. The builders write only some elements and count
 * on a default Mat4 being the identity for the rest.
 */
#include "ve/math/Mat4.h"

namespace ve {

Mat4 Mat4::fromAffine(const AffineTransform& t)
{
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::translation(float x, float y, float z)
{
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z)
{
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// With l = 0 and r = 800, m[0] is 0.0025 and m[12] is -1, so x = 0 lands on -1 and x = 800 on 1.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f)
{
    Mat4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// The right-hand matrix acts first: translation(10, 0, 0) * scaling(2, 2, 2) takes x = 3 to 16.
Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

bool Mat4::operator==(const Mat4& o) const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}

Vec3 Mat4::transformPoint(Vec3 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec2 Mat4::transformPoint(Vec2 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

AffineTransform Mat4::toAffine() const
{
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

Mat4 Mat4::inverseAffine() const
{
    // Inverts z apart from x and y, so terms that mix them are dropped.
    Mat4 r = fromAffine(toAffine().inverse());
    r.m[10] = m[10] != 0 ? 1 / m[10] : 1;
    r.m[14] = -m[14] * r.m[10];
    return r;
}

} // namespace ve
