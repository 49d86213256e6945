/*
 * Synthesises short percussion hits one frame at a time, from sines, oscillators and filtered
 * noise under steep envelopes. drumKit picks a renderer by the note's number; that renderer sizes
 * its own buffer, fills it and returns it. Phases and filter states are local to a call, so the
 * shared Rng is the one thing carried between hits. An extra random draw in one hit therefore
 * shifts the noise of whatever uses that generator next.
 */
#include "drums.hpp"

#include <cmath>

#include "envelope.hpp"
#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

namespace {
Mono buffer(double seconds)
{
    return Mono(framesFor(seconds), 0.0f);
}
double timeOf(std::size_t i)
{
    return static_cast<double>(i) / kSampleRate;
}
} // namespace

Mono kick(float velocity, Rng& rng)
{
    Mono out = buffer(0.4);
    double phase = 0.0;
    OnePole click(3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch starts at 158 Hz and drops towards 48 Hz; after 0.03 s it is about 88 Hz (48 +
        // 110 * 0.37).
        const double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
        const double body = std::sin(kTwoPi * phase) * strike(t, 0.002, 0.12);
        const double tick = click.lowpass(static_cast<float>(rng.bipolar())) * strike(t, 0.0005, 0.004);
        out[i] = static_cast<float>((body + 0.5 * tick) * velocity);
        // Phase is summed frame by frame because the pitch moves; multiplying the current hz by t
        // would bend the pitch by the wrong amount.
        phase += hz / kSampleRate;
    }
    // About 4% of the body is still sounding at 0.4 s, so the end is faded to avoid a click.
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono snare(float velocity, Rng& rng)
{
    Mono out = buffer(0.25);
    Svf crisp(5000.0, 0.6);
    Oscillator tone(Wave::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The noise above 5 kHz decays more slowly than the drum tone (0.06 s against 0.04 s), so
        // the hit ends on its rattle.
        const double noise = crisp.process(static_cast<float>(rng.bipolar())).high * strike(t, 0.001, 0.06);
        const double body = tone.next(190.0 - 30.0 * t) * strike(t, 0.001, 0.04);
        out[i] = static_cast<float>((0.8 * noise + 0.5 * body) * velocity);
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono hat(float velocity, Rng& rng, double decaySeconds)
{
    // Five time constants let the hit fall below 1% before the cut: 0.135 s for a decay of 0.025,
    // 0.61 s for 0.12.
    Mono out = buffer(decaySeconds * 5.0 + 0.01);
    Svf bright(8000.0, 0.7);
    // Six detuned square partials give the metallic ring that noise alone lacks.
    constexpr double kPartials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Oscillator metal[] = {Oscillator(Wave::Square), Oscillator(Wave::Square), Oscillator(Wave::Square),
                          Oscillator(Wave::Square), Oscillator(Wave::Square), Oscillator(Wave::Square)};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        double ring = 0.0;
        for (int k = 0; k < 6; ++k) {
            ring += metal[k].next(kPartials[k] * 1.7);
        }
        // Dividing by 12 averages the six partials and halves the result, giving the ring the same
        // 0.5 weight as the noise.
        const double x = 0.5 * rng.bipolar() + ring / 12.0;
        out[i] =
            static_cast<float>(bright.process(static_cast<float>(x)).high * strike(t, 0.0005, decaySeconds) * velocity);
    }
    fadeEdges(out, 0.0, 0.005);
    return out;
}

Mono shaker(float velocity, Rng& rng)
{
    Mono out = buffer(0.09);
    Svf band(6500.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The bump is back at zero by 0.08 s, inside the 0.09 s buffer, so no edge fade is needed.
        // Squaring it below narrows the swell: a level of 0.5 becomes 0.25.
        const double env = bump(t, 0.0, 0.08);
        out[i] = static_cast<float>(band.process(static_cast<float>(rng.bipolar())).peak * env * env * velocity);
    }
    return out;
}

Mono clap(float velocity, Rng& rng)
{
    Mono out = buffer(0.22);
    Svf band(1300.0, 1.1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Several hands a few milliseconds apart, then the room.
        double env = 0.0;
        for (double start : {0.0, 0.009, 0.017}) {
            // Taking the larger level instead of the sum keeps overlapping claps from piling up.
            // When the second starts at 9 ms, the first is down to about 0.12. A clap that has not
            // started yet counts as zero, since strike returns 0 for negative times.
            env = std::max(env, strike(t - start, 0.0005, 0.004));
        }
        env = std::max(env, 0.6 * strike(t - 0.025, 0.0005, 0.045));
        out[i] = static_cast<float>(band.process(static_cast<float>(rng.bipolar())).peak * env * velocity);
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono rim(float velocity, Rng& rng)
{
    Mono out = buffer(0.08);
    Svf click(5000.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Both pitches are fixed, so the sines can be read straight from t without a running
        // phase.
        const double ring = std::sin(kTwoPi * 1700.0 * t) * strike(t, 0.0003, 0.02) +
                            0.5 * std::sin(kTwoPi * 820.0 * t) * strike(t, 0.0003, 0.012);
        const double tick = click.process(static_cast<float>(rng.bipolar())).band * strike(t, 0.0002, 0.002);
        out[i] = static_cast<float>((0.7 * ring + 0.8 * tick) * velocity);
    }
    fadeEdges(out, 0.0, 0.01);
    return out;
}

Mono woodBlock(float velocity, Rng&)
{
    Mono out = buffer(0.12);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double v = std::sin(kTwoPi * 1050.0 * t) * strike(t, 0.0005, 0.03) +
                         0.4 * std::sin(kTwoPi * 2730.0 * t) * strike(t, 0.0005, 0.01);
        out[i] = static_cast<float>(v * velocity);
    }
    fadeEdges(out, 0.0, 0.01);
    return out;
}

Mono conga(float velocity, Rng& rng)
{
    Mono out = buffer(0.3);
    OnePole slap(2500.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // A small, quick drop from 390 Hz to 330 Hz gives the skin its slap; as in the kick, the
        // moving pitch needs a summed phase.
        const double hz = 330.0 + 60.0 * std::exp(-t / 0.01);
        const double body = std::sin(kTwoPi * phase) * strike(t, 0.001, 0.09);
        const double skin = slap.lowpass(static_cast<float>(rng.bipolar())) * strike(t, 0.0005, 0.006);
        out[i] = static_cast<float>((body + 0.6 * skin) * velocity);
        phase += hz / kSampleRate;
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono triangleHit(float velocity, Rng&)
{
    Mono out = buffer(0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The upper partials carry a faster decay on top of the shared 0.3 s one, so the ring
        // grows purer as it fades. Together they peak at no more than 1.8, which the 0.5 below
        // brings to 0.9.
        const double v = std::sin(kTwoPi * 2637.0 * t) + 0.5 * std::sin(kTwoPi * 5290.0 * t) * std::exp(-t / 0.15) +
                         0.3 * std::sin(kTwoPi * 7930.0 * t) * std::exp(-t / 0.08);
        out[i] = static_cast<float>(v * strike(t, 0.001, 0.3) * 0.5 * velocity);
    }
    fadeEdges(out, 0.0, 0.05);
    return out;
}

// Only the number and velocity matter here: pitch in hz and gate are ignored, so a hit rings for
// its own length however short the note. A number outside the kit yields an empty buffer, which
// callers must accept.
Mono drumKit(const NoteEvent& note, Rng& rng)
{
    const float v = note.velocity;
    switch (note.midi) {
    case kKick: return kick(v, rng);
    case kRim: return rim(v, rng);
    case kSnare: return snare(v, rng);
    case kClap: return clap(v, rng);
    case kClosedHat: return hat(v, rng, 0.025);
    case kOpenHat: return hat(v, rng, 0.12);
    case kConga: return conga(v, rng);
    case kShaker: return shaker(v, rng);
    case kWoodBlock: return woodBlock(v, rng);
    case kTriangleHit: return triangleHit(v, rng);
    default: return {};
    }
}

} // namespace velmora::soundgen
