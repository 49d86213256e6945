#include <cmath>

#include "effect_kit.hpp"
#include "effects.hpp"
#include "envelope.hpp"
#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

Mono putDown(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // A soft thump on the board with a small wooden knock over it.
    place(out, chirp(330.0, 190.0, 0.03, 0.04, 0.2), kOnset, 0.35, false);
    place(out, impact({{640.0, 0.035, 0.45}, {1380.0, 0.018, 0.2}, {2950.0, 0.008, 0.08}}, 0.2, rng, 0.25), kOnset, 1.0,
          false);
    fadeEdges(out, 0.0, 0.03);
    return out;
}

Mono stovePower(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // Knob click, two igniter snaps, then the gas catches with a soft whoomp.
    place(out, impact({{2300.0, 0.01, 0.5}, {5100.0, 0.005, 0.25}, {900.0, 0.015, 0.2}}, 0.08, rng, 0.4), kOnset, 1.0,
          false);
    for (double at : {0.12, 0.22}) {
        place(out, grain(rng, 4200.0, 2.5, 0.0025, 0.03), at, 1.6, false);
        place(out, impact({{3600.0, 0.004, 0.3}}, 0.03, rng, 0.0), at, 0.8, false);
    }
    Svf flame;
    const double lit = 0.26;
    for (std::size_t i = framesFor(lit); i < out.size(); ++i) {
        const double t = secondsAt(i) - lit;
        const double cutoff = 250.0 + 1500.0 * (1.0 - std::exp(-t / 0.08)) * std::exp(-t / 0.5);
        flame.set(cutoff, 0.9);
        const double env = std::min(1.0, t / 0.06) * std::exp(-t / 0.32);
        out[i] += static_cast<float>(1.4 * flame.process(static_cast<float>(rng.bipolar())).low * env);
    }
    fadeEdges(out, 0.0, 0.1);
    return out;
}

Mono stoveBurnerLoop(Rng& rng, std::size_t frames)
{
    Mono roar = noise(frames, rng);
    bandLoop(roar, 420.0, 0.6);
    lowLoop(roar, 1400.0);
    const Mono flicker = wobbleLoop(frames, rng, 7.0);
    Mono hiss = noise(frames, rng);
    highLoop(hiss, 3500.0);
    for (std::size_t i = 0; i < frames; ++i) {
        roar[i] = roar[i] * (0.8f + 0.2f * flicker[i]) + 0.05f * hiss[i];
    }
    return roar;
}

Mono sizzleStirLoop(Rng& rng, std::size_t frames)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    // Sizzle: bright noise whose level crackles.
    Mono out = noise(frames, rng);
    highLoop(out, 2600.0);
    lowLoop(out, 9000.0);
    const Mono crackle = wobbleLoop(frames, rng, 35.0);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] *= 0.25f + 0.2f * std::fabs(crackle[i]);
    }
    // Oil pops.
    for (int n = 0; n < static_cast<int>(45 * length); ++n) {
        const double hz = rng.range(1800.0, 6000.0);
        const double tau = rng.range(0.001, 0.004);
        const double at = rng.range(0.0, length);
        const double gain = rng.range(0.2, 0.9);
        place(out, grain(rng, hz, 3.0, tau, 0.03), at, gain, true);
    }
    // The spatula scrapes across the pan twice in each loop, with a little clink as it lands.
    for (double at : {0.15 * length, 0.62 * length}) {
        Mono scrape(framesFor(0.34), 0.0f);
        Svf low(1700.0, 5.0), high(3300.0, 7.0);
        for (std::size_t i = 0; i < scrape.size(); ++i) {
            const double t = secondsAt(i);
            low.set(1600.0 + 500.0 * t, 5.0);
            high.set(3200.0 + 900.0 * t, 7.0);
            const auto x = static_cast<float>(rng.bipolar());
            scrape[i] = static_cast<float>((low.process(x).peak + 0.7 * high.process(x).peak) * bump(t, 0.0, 0.34));
        }
        place(out, scrape, at, 0.55, true);
        place(out, impact({{2900.0, 0.04, 0.3}, {4650.0, 0.025, 0.2}, {6100.0, 0.012, 0.1}}, 0.15, rng, 0.2), at, 0.6,
              true);
    }
    return out;
}

Mono pepperShake(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // Three shakes: the grains rattle in the bottle and the bottle knocks softly.
    for (double at : {kOnset, 0.17, 0.34}) {
        place(out, impact({{950.0, 0.014, 0.3}, {2100.0, 0.007, 0.12}}, 0.06, rng, 0.1), at, 0.9, false);
        for (int g = 0; g < 32; ++g) {
            const double when = at + 0.075 * std::pow(rng.uniform(), 1.4);
            const double hz = rng.range(3800.0, 8000.0);
            const double tau = rng.range(0.0005, 0.0015);
            const double gain = rng.range(0.4, 1.0);
            place(out, grain(rng, hz, 3.0, tau, 0.008), when, gain, false);
        }
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono ovenKnobTurn(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // One detent of the timer knob. The oven starts this sound again on every frame the knob is held at zero, so a
    // single short click is what repeats into a ratchet.
    place(out, impact({{3100.0, 0.006, 0.5}, {1750.0, 0.01, 0.35}, {620.0, 0.012, 0.2}}, 0.05, rng, 0.4), kOnset, 1.0,
          false);
    fadeEdges(out, 0.0, 0.01);
    return out;
}

Mono ovenCountdown(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    const double length = static_cast<double>(frames) / kSampleRate;
    // Clockwork tick-tock of the timer, four beats a second.
    int n = 0;
    for (double at = 0.005; at < length - 0.05; at += 0.25, ++n) {
        if (n % 2 == 0) {
            place(out, impact({{3400.0, 0.012, 0.55}, {5300.0, 0.006, 0.25}, {1500.0, 0.015, 0.2}}, 0.07, rng, 0.3), at,
                  1.0, false);
        } else {
            place(out, impact({{2250.0, 0.014, 0.55}, {1150.0, 0.02, 0.3}, {4100.0, 0.006, 0.15}}, 0.07, rng, 0.3), at,
                  0.9, false);
        }
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono ovenDoneBell(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // The kitchen timer bell, struck twice: a bright fundamental with bell-like inharmonic partials.
    const auto bell = [&rng](double hz) {
        return impact({{hz, 0.6, 0.55},
                       {hz * 2.76, 0.3, 0.25},
                       {hz * 5.40, 0.12, 0.12},
                       {hz * 8.93, 0.05, 0.06},
                       {hz * 0.5, 0.4, 0.08}},
                      1.5, rng, 0.15, 6000.0);
    };
    place(out, bell(1396.9), kOnset, 1.0, false);
    place(out, bell(1396.9), 0.3, 0.85, false);
    fadeEdges(out, 0.0, 0.25);
    return out;
}

Mono ovenHumLoop(Rng& rng, std::size_t frames)
{
    // Heating elements hum at a whole number of cycles per loop; a fan breathes under it.
    const double length = static_cast<double>(frames) / kSampleRate;
    const double hum = std::round(100.0 * length) / length;
    Mono fan = noise(frames, rng);
    bandLoop(fan, 700.0, 0.6);
    lowLoop(fan, 1100.0);
    Mono out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double swell = 1.0 + 0.12 * std::sin(kTwoPi * 2.0 * t / length);
        // Odd harmonics up to 1.5 kHz carry the buzz to small speakers that cannot play 100 Hz.
        double buzz = 0.3 * std::sin(kTwoPi * hum * t) + 0.3 * std::sin(kTwoPi * 2.0 * hum * t);
        for (int k = 3; k <= 15; k += 2) {
            buzz += std::sin(kTwoPi * k * hum * t) * 0.9 / k;
        }
        out[i] = static_cast<float>(0.3 * buzz * swell + 1.1 * fan[i]);
    }
    return out;
}

Mono creamSqueezeLoop(Rng& rng, std::size_t frames)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    // Air squeezing through cream: a soft hiss whose colour wobbles like a squishing bag, with small squelches.
    Mono source = noise(frames, rng);
    Mono out(frames);
    Svf body;
    const double cycles = std::round(2.5 * length);
    const auto shapeAt = [&](std::size_t i) {
        const double t = secondsAt(i);
        return std::sin(kTwoPi * cycles * t / length) * 0.7 + 0.3 * std::sin(kTwoPi * 3.0 * cycles * t / length);
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const double shape = shapeAt(i);
            body.set(800.0 + 350.0 * shape, 2.2);
            const float v = body.process(source[i]).peak;
            if (pass == 1) {
                out[i] = static_cast<float>(v * (0.75 + 0.25 * shape));
            }
        }
    }
    lowLoop(out, 2500.0);
    for (int n = 0; n < static_cast<int>(5 * length); ++n) {
        const double at = rng.range(0.0, length);
        const double gain = rng.range(0.2, 0.4);
        place(out, chirp(300.0, 560.0, 0.04, 0.03, 0.12), at, gain, true);
    }
    return out;
}

Mono creamPlace(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // A dollop lands: a downward squish of noise and a small bloop.
    Svf squish;
    for (std::size_t i = framesFor(kOnset); i < out.size(); ++i) {
        const double t = secondsAt(i) - kOnset;
        squish.set(450.0 + 2000.0 * std::exp(-t / 0.05), 2.0);
        out[i] = static_cast<float>(squish.process(static_cast<float>(rng.bipolar())).peak * strike(t, 0.004, 0.05));
    }
    place(out, chirp(520.0, 260.0, 0.04, 0.045, 0.2), 0.01, 0.6, false);
    place(out, chirp(900.0, 1400.0, 0.01, 0.01, 0.04), kOnset, 0.25, false);
    fadeEdges(out, 0.0, 0.03);
    return out;
}

} // namespace velmora::soundgen
