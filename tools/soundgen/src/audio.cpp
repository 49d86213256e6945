/*
 * Mixes mono buffers into one another, fades them and packs them as Audio. Offsets count samples,
 * and mixing never lengthens the destination. Sums are not limited to [-1, 1], so levels have to
 * be settled afterwards.
 */
#include "audio.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::soundgen {

std::size_t framesFor(double seconds)
{
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

void addWrapped(Mono& dst, const Mono& src, std::ptrdiff_t offset, float gain)
{
    const auto n = static_cast<std::ptrdiff_t>(dst.size());
    if (n == 0) {
        return;
    }
    // The remainder keeps the sign of offset in C++, so n is added: -3 with n 10 gives 7.
    std::ptrdiff_t at = ((offset % n) + n) % n;
    for (float s : src) {
        dst[static_cast<std::size_t>(at)] += s * gain;
        if (++at == n) {
            at = 0;
        }
    }
}

void addClipped(Mono& dst, const Mono& src, std::ptrdiff_t offset, float gain)
{
    const auto n = static_cast<std::ptrdiff_t>(dst.size());
    const auto m = static_cast<std::ptrdiff_t>(src.size());
    // A negative offset skips the start of src: with -5, sample 5 lands on dst 0.
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, -offset); i < m && offset + i < n; ++i) {
        dst[static_cast<std::size_t>(offset + i)] += src[static_cast<std::size_t>(i)] * gain;
    }
}

void fadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t n = buffer.size();
    // Capped at the buffer's length; on a short buffer the fades overlap and multiply. Zero length
    // skips the loop, so nothing divides by zero.
    const std::size_t in = std::min(n, framesFor(fadeInSeconds));
    const std::size_t out = std::min(n, framesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        buffer[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / out));
    }
}

Audio monoAudio(Mono samples)
{
    return Audio{1, std::move(samples)};
}

Audio stereoAudio(const Mono& left, const Mono& right)
{
    Audio a{2, {}};
    // The longer channel loses its surplus samples.
    const std::size_t n = std::min(left.size(), right.size());
    a.samples.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        a.samples[2 * i] = left[i];
        a.samples[2 * i + 1] = right[i];
    }
    return a;
}

} // namespace velmora::soundgen
