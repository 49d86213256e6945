#pragma once
// Four floats handled as one, for the loop that places thousands of sprite quads a frame (their corners, boxes
// and batch bounds): the compilers' vector extension, which becomes short-vector instructions on every target
// and is the same single-precision arithmetic as scalar code, element by element.
#include <cstdint>
#include <cstring>

namespace ve {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

inline Float4 loadFloat4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeFloat4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Elements 0 and 1 (Half 0) or 2 and 3 (Half 1) stored at p.
template <int Half> inline void storeHalf(float* p, Float4 v)
{
    using Float2 = float __attribute__((vector_size(8)));
    const Float2 half = __builtin_shufflevector(v, v, 2 * Half, 2 * Half + 1);
    std::memcpy(p, &half, sizeof half);
}

// Element by element, as std::min and std::max pick.
inline Float4 min4(Float4 a, Float4 b)
{
    return b < a ? b : a;
}

inline Float4 max4(Float4 a, Float4 b)
{
    return a < b ? b : a;
}

// Whether any element of a comparison's result is true.
inline bool anyOf(Int4 mask)
{
    std::uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    return (half[0] | half[1]) != 0;
}

} // namespace ve
