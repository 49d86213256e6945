/*
 * Makes the raw material of the effects and mixes it together. Impacts, chirps and grains are
 * short decaying events in buffers of their own, which place adds into a longer sound. The loop
 * filters instead rework a whole buffer in place, running round it twice so that its end meets its
 * start.
 */
#include "effect_kit.hpp"

#include <algorithm>
#include <cmath>

#include "envelope.hpp"
#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

// Mode gains add up unscaled, so the peak depends on the caller's list. One random number is drawn
// per frame, so changing the length also changes the noise of later events.
Mono impact(std::initializer_list<Mode> modes, double seconds, Rng& rng, double tickGain, double tickHz)
{
    Mono out(framesFor(seconds), 0.0f);
    Svf tick(tickHz, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        double v = 0.0;
        for (const Mode& m : modes) {
            v += m.gain * std::sin(kTwoPi * m.hz * t) * strike(t, 0.0004, m.tau);
        }
        v += tickGain * tick.process(static_cast<float>(rng.bipolar())).band * strike(t, 0.0002, 0.0015);
        out[i] = static_cast<float>(v);
    }
    // The fade takes at most a fifth of the sound, so a very short knock keeps its body: 0.04 s
    // fades over 0.008 s.
    fadeEdges(out, 0.0, std::min(0.01, seconds * 0.2));
    return out;
}

Mono chirp(double fromHz, double toHz, double glide, double tau, double seconds)
{
    Mono out(framesFor(seconds), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // Going from 1000 to 1500 Hz with a glide of 0.02, the pitch is about 1316 Hz after 0.02
        // s. The floor keeps a glide of zero from dividing by zero; the pitch then reaches its
        // target almost at once.
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / std::max(glide, 1e-4));
        out[i] = static_cast<float>(std::sin(kTwoPi * phase) * strike(t, 0.002, tau));
        phase += hz / kSampleRate;
    }
    fadeEdges(out, 0.0, std::min(0.01, seconds * 0.2));
    return out;
}

Mono grain(Rng& rng, double hz, double q, double tau, double seconds)
{
    Mono out(framesFor(seconds), 0.0f);
    Svf band(hz, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(band.process(static_cast<float>(rng.bipolar())).peak *
                                    strike(secondsAt(i), 0.0003, tau));
    }
    fadeEdges(out, 0.0, std::min(0.005, seconds * 0.2));
    return out;
}

Mono noise(std::size_t frames, Rng& rng)
{
    Mono out(frames);
    for (float& s : out) {
        s = static_cast<float>(rng.bipolar());
    }
    return out;
}

void place(Mono& dst, const Mono& event, double atSeconds, double gain, bool loop)
{
    // Rounding to the nearest frame keeps the timing error within half a frame.
    const auto at = static_cast<std::ptrdiff_t>(std::llround(atSeconds * kSampleRate));
    if (loop) {
        addWrapped(dst, event, at, static_cast<float>(gain));
    } else {
        addClipped(dst, event, at, static_cast<float>(gain));
    }
}

void bandLoop(Mono& loop, double hz, double q)
{
    Svf f(hz, q);
    // One filter serves both passes, so the second starts from the state the first left at the
    // loop's end.
    processLoop(loop, [&f](float x) { return f.process(x).peak; });
}

void lowLoop(Mono& loop, double hz)
{
    Svf f(hz, 0.707);
    processLoop(loop, [&f](float x) { return f.process(x).low; });
}

void highLoop(Mono& loop, double hz)
{
    Svf f(hz, 0.707);
    processLoop(loop, [&f](float x) { return f.process(x).high; });
}

Mono wobbleLoop(std::size_t frames, Rng& rng, double hz)
{
    Mono w = noise(frames, rng);
    // Two smoothing passes round the loop make a gentle curve, then it is scaled to fill [-1, 1].
    lowLoop(w, hz);
    lowLoop(w, hz);
    // Starting just above zero avoids dividing by zero when the curve is flat.
    float biggest = 1e-9f;
    for (float s : w) {
        biggest = std::max(biggest, std::fabs(s));
    }
    for (float& s : w) {
        s /= biggest;
    }
    return w;
}

} // namespace velmora::soundgen
