/*
 * Renders single notes, each instrument with its own synthesis method but the same frame: a buffer
 * for the held time plus release plus a short tail, a per-frame loop, then an edge fade. Phases,
 * filters and envelopes live inside the call, so notes can overlap freely once mixed. What passes
 * from note to note is the Rng, so the number and order of draws is part of the sound.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

#include "filter.hpp"
#include "oscillator.hpp"

namespace velmora::soundgen {

namespace {
// Added to the length as well as used for the fade, so the fade falls after the release instead of
// cutting into it.
constexpr double kTailFade = 0.01;

Mono buffer(double seconds)
{
    return Mono(framesFor(seconds), 0.0f);
}
} // namespace

Mono pluck(const NoteEvent& note, Rng& rng, const PluckTone& tone)
{
    const double length = note.gate + tone.releaseSeconds + kTailFade;
    Mono out = buffer(length);
    const double period = kSampleRate / note.hz;
    // The two-point average in the loop adds half a sample of delay; the rest is read between samples.
    const double delay = std::max(2.0, period - 0.5);
    // The fraction keeps the string in tune. A period of 100.25 frames gives a delay of 99.75,
    // read as a quarter of the sample 99 frames back and three quarters of the one 100 back.
    const auto whole = static_cast<std::size_t>(delay);
    const double frac = delay - static_cast<double>(whole);
    // Gain for one trip round the string, set so that all trips within ringSeconds multiply to
    // 0.001, or -60 dB. At 100 Hz and 1.5 s that is 150 trips of about 0.955 each. The averaging
    // in the loop damps high harmonics further, so they die first.
    const double heldGain = std::pow(0.001, period / (kSampleRate * tone.ringSeconds));
    // The floor gives even a release of zero a 5 ms decay instead of a dead stop.
    const double letGoGain = std::pow(0.001, period / (kSampleRate * std::max(tone.releaseSeconds, 0.005)));
    // The cutoff follows the pitch, so low and high notes are equally bright: 440 Hz with a
    // brightness of 8 gives 3520 Hz.
    OnePole excite(note.hz * tone.brightness);
    const std::size_t burst = static_cast<std::size_t>(period);
    const std::size_t gateFrames = framesFor(note.gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double y = i < burst ? excite.lowpass(static_cast<float>(rng.bipolar())) : 0.0;
        // The oldest sample read below is out[i - whole - 2], so feedback waits until that index
        // exists.
        if (i > whole + 1) {
            const double a = (1.0 - frac) * out[i - whole] + frac * out[i - whole - 1];
            const double b = (1.0 - frac) * out[i - whole - 1] + frac * out[i - whole - 2];
            y += 0.5 * (a + b) * (i < gateFrames ? heldGain : letGoGain);
        }
        out[i] = static_cast<float>(y);
    }
    // Velocity is applied only after the loop, because the string feeds on its own output; scaling
    // inside would apply it again on every trip.
    for (float& s : out) {
        s *= note.velocity;
    }
    fadeEdges(out, 0.0005, kTailFade);
    return out;
}

Mono fm(const NoteEvent& note, Rng& rng, const FmTone& tone)
{
    Mono out = buffer(note.gate + tone.amp.release + kTailFade);
    // Drawn once per note, so the whole note is off by the same amount. The draw happens even with
    // no detune, which keeps the generator in step.
    const double detune = std::exp2(tone.detuneCents * rng.bipolar() / 1200.0);
    const double hz = note.hz * detune;
    double carrier = 0.0, octave = 0.0, modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // With an index of 2 and a floor of 0.25, the depth starts at 2 and settles at 0.5.
        // indexDecay must be above zero, since the first frame would otherwise divide zero by
        // zero.
        const double idx = tone.index * (tone.indexFloor + (1.0 - tone.indexFloor) * std::exp(-t / tone.indexDecay));
        const double mod = idx * std::sin(kTwoPi * modulator);
        double v = std::sin(kTwoPi * carrier + mod);
        if (tone.octaveLayer > 0.0) {
            v += tone.octaveLayer * std::sin(kTwoPi * octave + 0.5 * mod) * std::exp(-t / 0.4);
        }
        out[i] = static_cast<float>(v * adsrAt(tone.amp, t, note.gate) * note.velocity);
        carrier += hz / kSampleRate;
        octave += 2.0 * hz / kSampleRate;
        modulator += hz * tone.ratio / kSampleRate;
        // Dropping whole cycles leaves the sines unchanged and keeps the phases small, so long
        // notes lose no precision.
        carrier -= std::floor(carrier);
        octave -= std::floor(octave);
        modulator -= std::floor(modulator);
    }
    fadeEdges(out, 0.0, kTailFade);
    return out;
}

Mono lead(const NoteEvent& note, Rng& rng, const LeadTone& tone)
{
    Mono out = buffer(note.gate + tone.amp.release + kTailFade);
    // Random starting phases make repeated notes blend the saw and square differently.
    Oscillator saw(Wave::Saw, rng.uniform()), square(Wave::Square, rng.uniform()), tri(Wave::Triangle);
    Oscillator vibrato(Wave::Sine);
    Svf lowpass;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato waits 0.12 s and is full at 0.32 s, so short notes stay steady; at 0.22 s a
        // depth of 12 cents is at 6.
        const double depth = tone.vibratoCents * std::clamp((t - 0.12) / 0.2, 0.0, 1.0);
        const double hz = note.hz * std::exp2(depth * vibrato.next(tone.vibratoHz) / 1200.0);
        const double env = adsrAt(tone.amp, t, note.gate);
        const double raw = tone.saw * saw.next(hz) + tone.square * square.next(hz) + tone.triangle * tri.next(hz);
        // The cutoff opens and closes with the envelope, between 0.6 and 1.2 times its nominal
        // value: 1584 to 3168 Hz for 440 Hz and 6 harmonics. Setting it each frame changes the
        // coefficients but keeps the filter's state, so the sweep is smooth.
        lowpass.set(note.hz * tone.cutoffHarmonics * (0.6 + 0.6 * env), 0.8);
        out[i] = static_cast<float>(lowpass.process(static_cast<float>(raw)).low * env * note.velocity);
    }
    fadeEdges(out, 0.0, kTailFade);
    return out;
}

Mono flute(const NoteEvent& note, Rng& rng)
{
    const Adsr amp{0.05, 0.1, 0.85, 0.12};
    Mono out = buffer(note.gate + amp.release + kTailFade);
    Oscillator vibrato(Wave::Sine, rng.uniform());
    Svf breathBand(note.hz * 2.0, 2.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double depth = 10.0 * std::clamp((t - 0.15) / 0.3, 0.0, 1.0);
        const double hz = note.hz * std::exp2(depth * vibrato.next(5.0) / 1200.0);
        const double env = adsrAt(amp, t, note.gate);
        // The harmonics are whole multiples of one phase, so they follow the vibrato together and
        // survive the wrap below.
        const double body =
            std::sin(kTwoPi * phase) + 0.22 * std::sin(2.0 * kTwoPi * phase) + 0.07 * std::sin(3.0 * kTwoPi * phase);
        const double breath = breathBand.process(static_cast<float>(rng.bipolar())).peak;
        const double chiff = std::exp(-t / 0.03);
        // Breath is strongest at the onset, where the chiff adds to it, then thins to a steady
        // 0.08 under the tone.
        out[i] = static_cast<float>((body * env + breath * (0.08 * env + 0.25 * chiff * env)) * note.velocity);
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
    }
    fadeEdges(out, 0.0, kTailFade);
    return out;
}

Mono bass(const NoteEvent& note, Rng&)
{
    const double release = 0.06;
    Mono out = buffer(note.gate + release + kTailFade);
    Oscillator tri(Wave::Triangle), sub(Wave::Sine);
    OnePole soften(note.hz * 5.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A quarter of the level is held while the other three quarters decay like a pluck, so
        // long notes fade to 0.25 and not to silence.
        double env = strike(t, 0.004, 0.35) * 0.75 + 0.25 * std::min(1.0, t / 0.004);
        if (t > note.gate) {
            env *= std::max(0.0, 1.0 - (t - note.gate) / release);
        }
        const double v = 0.6 * tri.next(note.hz) + 0.7 * sub.next(note.hz);
        out[i] = static_cast<float>(soften.lowpass(static_cast<float>(v)) * env * note.velocity);
    }
    fadeEdges(out, 0.0, kTailFade);
    return out;
}

Mono pad(const NoteEvent& note, Rng& rng)
{
    const Adsr amp{0.25, 0.3, 0.8, 0.5};
    Mono out = buffer(note.gate + amp.release + kTailFade);
    Oscillator a(Wave::Triangle, rng.uniform()), b(Wave::Triangle, rng.uniform()), c(Wave::Sine, rng.uniform());
    OnePole soften(note.hz * 4.0);
    // The two triangles sit 14 cents apart and beat slowly against each other, about 3.6 times a
    // second at 440 Hz.
    const double up = std::exp2(7.0 / 1200.0), down = std::exp2(-7.0 / 1200.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = a.next(note.hz * up) + b.next(note.hz * down) + 0.6 * c.next(note.hz * 2.0);
        // The attack lasts 0.25 s, so a shorter chord never reaches full level: held for 0.1 s, it
        // gets to 0.4 and releases from there.
        out[i] =
            static_cast<float>(soften.lowpass(static_cast<float>(v)) * 0.4 * adsrAt(amp, t, note.gate) * note.velocity);
    }
    fadeEdges(out, 0.0, kTailFade);
    return out;
}

} // namespace velmora::soundgen
