/*
 * Synthesises short sung syllables by adding up sine harmonics weighted by vowel resonances.
 * giggle() only builds a list of syllables; speak() mixes such a list into one mono buffer through
 * sing(), then fades the buffer's edges. All randomness comes from the caller's generator, so the
 * order and length of the syllables affect the random values that later ones receive.
 */
#include "voice.hpp"

#include <algorithm>
#include <cmath>

#include "envelope.hpp"
#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

namespace {

constexpr double kTopHz = 7500.0;
constexpr std::array<double, 3> kBandwidths{140.0, 200.0, 280.0};
constexpr std::array<double, 3> kOpenGains{1.0, 0.8, 0.5};
constexpr std::array<double, 3> kHummedGains{1.0, 0.06, 0.02};

// Runs through three points placed at u = 0, 0.5 and 1. For u = 0.75 it mixes the second and third
// points halfway.
template <class T> T along(const std::array<T, 3>& points, double u, T (*mix)(const T&, const T&, double))
{
    return u < 0.5 ? mix(points[0], points[1], u * 2.0) : mix(points[1], points[2], u * 2.0 - 1.0);
}

double mixPitch(const double& a, const double& b, double u)
{
    // Equal steps of u give equal musical intervals: halfway from 400 to 450 Hz is about 424 Hz,
    // not 425. Both pitches must be above zero.
    return a * std::pow(b / a, u);
}

Vowel mixVowel(const Vowel& a, const Vowel& b, double u)
{
    // Smoothstep: the vowel moves slowly near each point and fastest between them, so its path has
    // no corner at the middle point.
    const double s = u * u * (3.0 - 2.0 * u);
    return {a.f1 + (b.f1 - a.f1) * s, a.f2 + (b.f2 - a.f2) * s, a.f3 + (b.f3 - a.f3) * s};
}

/// How strongly the vocal tract passes frequency `hz`.
double resonance(const Vowel& v, double hz, const std::array<double, 3>& gains)
{
    const std::array<double, 3> centres{v.f1, v.f2, v.f3};
    // A small floor keeps harmonics far from every resonance faintly present.
    double sum = 0.004;
    for (std::size_t j = 0; j < 3; ++j) {
        // Distance in half bandwidths: 70 Hz off the first centre gives d = 1, which halves that
        // resonance's gain.
        const double d = (hz - centres[j]) / (0.5 * kBandwidths[j]);
        sum += gains[j] / (1.0 + d * d);
    }
    return sum;
}

// Adds one syllable to what is already in the buffer, so overlapping syllables mix; whatever runs
// past the buffer's end is cut off.
void sing(Mono& out, const Syllable& s, Rng& rng)
{
    const std::size_t first = framesFor(s.start);
    // The voice enters at 70 percent of the aspiration, while the breath below is still sounding,
    // so the two overlap.
    const std::size_t voiceStart = framesFor(s.start + s.aspiration * 0.7);
    const std::size_t last = std::min(out.size(), framesFor(s.start + s.aspiration + s.length));
    const double voicedLength = s.start + s.aspiration + s.length - secondsAt(voiceStart);
    const auto& gains = s.hummed ? kHummedGains : kOpenGains;
    Svf breathLow(s.vowels[0].f2, 2.0), breathHigh(s.vowels[0].f3, 2.5);
    Oscillator tremble(Wave::Sine, rng.uniform());
    double phase = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = secondsAt(i);
        double v = 0.0;
        if (i >= voiceStart) {
            const double local = t - secondsAt(voiceStart);
            const double u = std::clamp(local / voicedLength, 0.0, 1.0);
            const double f0 = along(s.pitch, u, mixPitch) * (1.0 + 0.012 * tremble.next(6.5));
            const Vowel shape = along(s.vowels, u, mixVowel);
            // Rises over 12 ms and falls over the last 40 ms; the smallest of the three terms
            // wins.
            const double env = std::min({1.0, local / 0.012, (voicedLength - local) / 0.04});
            // Stops below kTopHz: at 400 Hz the last harmonic is the 18th, at 7200 Hz.
            for (int k = 1; k * f0 < kTopHz; ++k) {
                v += std::sin(kTwoPi * phase * k) * resonance(shape, k * f0, gains) / std::pow(k, 0.8);
            }
            v *= std::max(0.0, env) * 0.9;
            // Accumulating the phase keeps the wave continuous while the pitch glides. Dropping
            // whole cycles is harmless because every harmonic number is an integer.
            phase += f0 / kSampleRate;
            phase -= std::floor(phase);
        }
        if (s.aspiration > 0.0 && !s.hummed) {
            const double h = bump(t, s.start, s.aspiration * 1.6);
            const auto x = static_cast<float>(rng.bipolar());
            v += 0.35 * h * (breathLow.process(x).peak + 0.7 * breathHigh.process(x).peak);
        }
        out[i] += static_cast<float>(v * s.loudness);
    }
}

} // namespace

Mono speak(const std::vector<Syllable>& syllables, std::size_t frames, Rng& rng)
{
    Mono out(frames, 0.0f);
    for (const Syllable& s : syllables) {
        sing(out, s, rng);
    }
    // Runs once on the finished mix, so it also softens a syllable cut off by the buffer's end.
    fadeEdges(out, 0.001, 0.01);
    return out;
}

std::vector<Syllable> giggle(double start, int count, double pitch, double gap, const Vowel& vowel)
{
    std::vector<Syllable> out;
    for (int n = 0; n < count; ++n) {
        // Each pitch is 7 percent below the last: from 500 Hz the third syllable is based on about
        // 432 Hz.
        const double p = pitch * std::pow(0.93, n);
        Syllable s;
        s.start = start + gap * n;
        // Voice and aspiration together take 0.85 of the gap, which leaves a short silence before
        // the next syllable.
        s.length = gap * 0.55;
        s.pitch = {p * 1.05, p * 1.18, p * 1.02};
        s.vowels = {vowel, vowel, vowel::kEh};
        s.aspiration = gap * 0.3;
        // Drops by 0.08 a syllable, so it stays above zero for up to 13 syllables.
        s.loudness = 1.0 - 0.08 * n;
        out.push_back(s);
    }
    return out;
}

} // namespace velmora::soundgen
