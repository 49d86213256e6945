/*
 * Measures how loud a sound is and scales it to a target level. The normaliser applies a gain,
 * bends the peaks, measures the result with the gated RMS and corrects the gain by the error it
 * finds. The decibel conversion decides when that loop is close enough to stop.
 */
#include "loudness.hpp"

#include <algorithm>
#include <cmath>

namespace velmora::soundgen {

namespace {
constexpr double kKnee = 0.6;

float softLimit(float x)
{
    const double a = std::fabs(x);
    if (a <= kKnee) {
        return x;
    }
    const double room = kPeakCeiling - kKnee;
    // The slope of tanh is one at the knee, so the curve leaves the straight part without a corner
    // and flattens towards the ceiling: 0.85 becomes 0.6 + 0.25 * tanh(1), about 0.79.
    const double bent = kKnee + room * std::tanh((a - kKnee) / room);
    return static_cast<float>(x < 0.0f ? -bent : bent);
}
} // namespace

double peak(const Audio& audio)
{
    double p = 0.0;
    for (float s : audio.samples) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return p;
}

double gatedRms(const Audio& audio)
{
    const std::size_t block = framesFor(0.05) * static_cast<std::size_t>(audio.channels);
    std::vector<double> powers;
    for (std::size_t start = 0; start < audio.samples.size(); start += block) {
        const std::size_t end = std::min(audio.samples.size(), start + block);
        // A short last block still counts, weighed like the others; a sound shorter than one block is one block.
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
        }
        powers.push_back(sum / static_cast<double>(end - start));
    }
    if (powers.empty()) {
        return 0.0;
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0.0;
    std::size_t count = 0;
    for (double p : powers) {
        // These are powers, so 20 dB is a factor of 100. The loudest block passes its own test,
        // which keeps `count` above zero even for silence.
        if (p >= loudest * 0.01) {
            sum += p;
            ++count;
        }
    }
    return std::sqrt(sum / static_cast<double>(count));
}

double toDecibels(double linear)
{
    // The floor makes silence read as -180 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(linear, 1e-9));
}

void normalise(Audio& audio, double target)
{
    const std::vector<float> source = audio.samples;
    double gain = 1.0;
    const double first = gatedRms(audio);
    if (first <= 0.0) {
        return;
    }
    gain = target / first;
    // Bending the peaks takes a little loudness away; a few rounds find the gain that lands on the target.
    for (int round = 0; round < 6; ++round) {
        // Each round bends the untouched copy, so the limiting never piles up from one round to
        // the next.
        for (std::size_t i = 0; i < source.size(); ++i) {
            audio.samples[i] = softLimit(static_cast<float>(source[i] * gain));
        }
        const double now = gatedRms(audio);
        if (std::fabs(toDecibels(now / target)) < 0.05) {
            break;
        }
        gain *= target / now;
    }
}

} // namespace velmora::soundgen
