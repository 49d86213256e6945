// Deterministic pseudo-random numbers: every sound seeds its own generator from its name, so a rebuild gives the
// same samples and the same MP3 bytes on every machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::soundgen {

/// 64-bit FNV-1a hash of a name, used as a seed.
constexpr std::uint64_t hashName(std::string_view name)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

/// SplitMix64; small, fast and identical everywhere (std distributions differ between standard libraries).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    /// Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    /// A generator for a sub-part (one note, one grain) that does not disturb this one's sequence much.
    Rng fork() { return Rng(next()); }

private:
    std::uint64_t state_;
};

} // namespace velmora::soundgen
