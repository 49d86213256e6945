// Sample buffers shared by every synthesiser in the sound generator.
#pragma once

#include <cstddef>
#include <vector>

namespace velmora::soundgen {

inline constexpr int kSampleRate = 44100;

/// One channel of samples in [-1, 1].
using Mono = std::vector<float>;

/// Interleaved samples with their channel count; what gets normalised and encoded.
struct Audio {
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

/// Number of frames in `seconds`, rounded to the nearest frame.
std::size_t framesFor(double seconds);

/// Time of frame `i`, in seconds.
inline double secondsAt(std::size_t i)
{
    return static_cast<double>(i) / kSampleRate;
}

/// Adds `src` into `dst` starting at `offset`; what runs past the end comes round to the start, so a loop keeps
/// the tails of its last notes at its beginning.
void addWrapped(Mono& dst, const Mono& src, std::ptrdiff_t offset, float gain = 1.0f);

/// Adds `src` into `dst` starting at `offset`; what runs past either end is dropped (for one-shot sounds).
void addClipped(Mono& dst, const Mono& src, std::ptrdiff_t offset, float gain = 1.0f);

/// Short raised-cosine fades at both ends, so a one-shot never starts or stops on a jump.
void fadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds);

Audio monoAudio(Mono samples);
Audio stereoAudio(const Mono& left, const Mono& right);

} // namespace velmora::soundgen
