#include <cmath>

#include "effect_kit.hpp"
#include "effects.hpp"
#include "envelope.hpp"
#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

namespace {

/// Running liquid: a splashy band of noise whose level and colour drift, sprinkled with rising bubbles.
Mono stream(Rng& rng, std::size_t frames, double bubblesPerSecond, double colourHz, bool loop)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    Mono low = noise(frames, rng);
    Mono high = noise(frames, rng);
    bandLoop(low, colourHz, 0.8);
    bandLoop(high, colourHz * 3.2, 1.4);
    const Mono drift = wobbleLoop(frames, rng, 4.0);
    Mono out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = static_cast<float>((0.8 * low[i] + 0.35 * high[i]) * (0.8 + 0.2 * drift[i]));
    }
    for (int n = 0; n < static_cast<int>(bubblesPerSecond * length); ++n) {
        const double hz = rng.range(450.0, 1400.0);
        const double rise = rng.range(1.3, 1.8);
        const double tau = rng.range(0.01, 0.03);
        const double at = rng.range(0.0, length);
        const double gain = rng.range(0.15, 0.45);
        place(out, chirp(hz, hz * rise, 0.02, tau, 0.08), at, gain, loop);
    }
    return out;
}

} // namespace

Mono juicerPower(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // A chunky rocker switch (press and latch) and the little beep of the juicer's electronics.
    place(out, impact({{1900.0, 0.012, 0.45}, {4300.0, 0.006, 0.25}, {650.0, 0.02, 0.3}}, 0.08, rng, 0.4), kOnset, 1.0,
          false);
    place(out, impact({{2500.0, 0.01, 0.35}, {900.0, 0.015, 0.25}}, 0.06, rng, 0.3), 0.028, 0.8, false);
    Mono beep(framesFor(0.11), 0.0f);
    for (std::size_t i = 0; i < beep.size(); ++i) {
        const double t = secondsAt(i);
        beep[i] = static_cast<float>((std::sin(kTwoPi * 1046.5 * t) + 0.3 * std::sin(kTwoPi * 2093.0 * t)) *
                                     bump(t, 0.0, 0.11));
    }
    place(out, beep, 0.07, 0.35, false);
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono juicerSpinLoop(Rng& rng, std::size_t frames)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    // Whole cycles per loop for the motor, its whine and the blades, so the loop has no seam.
    const double motor = std::round(175.0 * length) / length;
    const double blades = std::round(16.0 * length) / length;
    const double whine = std::round(2350.0 * length) / length;
    Mono whoosh = noise(frames, rng);
    bandLoop(whoosh, 1300.0, 0.8);
    Mono out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        double hum = 0.0;
        for (int k = 1; k <= 12; ++k) {
            hum += std::sin(kTwoPi * k * motor * t) / std::sqrt(k * 2.0);
        }
        const double chop = 0.65 + 0.35 * std::sin(kTwoPi * blades * t);
        out[i] = static_cast<float>(0.28 * hum + 0.8 * whoosh[i] * chop + 0.04 * std::sin(kTwoPi * whine * t));
    }
    // Fruit pieces knock against the jar as they are whirled round.
    for (int n = 0; n < static_cast<int>(7 * length); ++n) {
        const double hz = rng.range(170.0, 320.0);
        const double at = rng.range(0.0, length);
        const double gain = rng.range(0.25, 0.55);
        place(out, impact({{hz, 0.025, 0.6}, {hz * 2.3, 0.012, 0.25}}, 0.1, rng, 0.25, 1500.0), at, gain, true);
    }
    return out;
}

Mono tapSwitch(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // The tap lever clicks and squeaks a little as it turns.
    place(out, impact({{2600.0, 0.008, 0.5}, {1200.0, 0.012, 0.3}}, 0.05, rng, 0.4), kOnset, 1.0, false);
    Mono squeak(framesFor(0.22), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < squeak.size(); ++i) {
        const double t = secondsAt(i);
        const double hz = (1250.0 + 1700.0 * t) * (1.0 + 0.02 * std::sin(kTwoPi * 38.0 * t));
        squeak[i] =
            static_cast<float>((std::sin(kTwoPi * phase) + 0.35 * std::sin(2.0 * kTwoPi * phase)) * bump(t, 0.0, 0.22));
        phase += hz / kSampleRate;
    }
    place(out, squeak, 0.035, 0.45, false);
    place(out, impact({{2100.0, 0.007, 0.4}}, 0.04, rng, 0.3), 0.26, 0.5, false);
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono juiceRunsOut(Rng& rng, std::size_t frames)
{
    Mono out = stream(rng, frames, 26.0, 750.0, false);
    const double length = static_cast<double>(frames) / kSampleRate;
    // The first splash into the empty cup, then the stream thins away.
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double env = std::min(1.0, t / 0.05) * (t > length - 0.6 ? (length - t) / 0.6 : 1.0);
        out[i] *= static_cast<float>(std::max(0.0, env));
    }
    place(out, grain(rng, 1200.0, 0.7, 0.05, 0.2), 0.01, 0.8, false);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

Mono lidClose(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // A plastic lid drops into place and bounces twice.
    const auto knock = [&rng](double scale) {
        return impact({{520.0 * scale, 0.05, 0.5},
                       {1260.0 * scale, 0.03, 0.35},
                       {2380.0 * scale, 0.018, 0.2},
                       {3900.0 * scale, 0.009, 0.1}},
                      0.25, rng, 0.35, 3000.0);
    };
    place(out, knock(1.0), kOnset, 1.0, false);
    place(out, knock(1.03), 0.065, 0.35, false);
    place(out, knock(1.05), 0.105, 0.15, false);
    fadeEdges(out, 0.0, 0.03);
    return out;
}

Mono pourLoop(Rng& rng, std::size_t frames)
{
    Mono out = stream(rng, frames, 22.0, 620.0, true);
    // The liquid gathering in the jar rings low under the stream.
    Mono body = noise(frames, rng);
    bandLoop(body, 260.0, 3.0);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] += 0.6f * body[i];
    }
    return out;
}

Mono sugarLoop(Rng& rng, std::size_t frames)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    // Crystals trickling: a dense patter of tiny bright grains over a faint hiss.
    Mono out = noise(frames, rng);
    highLoop(out, 4000.0);
    for (float& s : out) {
        s *= 0.06f;
    }
    for (int n = 0; n < static_cast<int>(420 * length); ++n) {
        const double hz = rng.range(2500.0, 7000.0);
        const double tau = rng.range(0.0005, 0.0014);
        const double at = rng.range(0.0, length);
        const double gain = rng.range(0.35, 0.8);
        place(out, grain(rng, hz, 2.5, tau, 0.006), at, gain, true);
    }
    // Nothing up where MP3 coding would cut it away.
    lowLoop(out, 10000.0);
    return out;
}

} // namespace velmora::soundgen
