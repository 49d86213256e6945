// Pitched instruments for the tunes. Each renders one note into its own buffer, release tail included.
#pragma once

#include <functional>

#include "audio.hpp"
#include "envelope.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

struct NoteEvent {
    double hz = 440.0;
    /// The same pitch as a MIDI note number; the drum kit reads its hit from it.
    int midi = 69;
    /// How long the key is held, in seconds.
    double gate = 0.25;
    /// Loudness in [0, 1].
    float velocity = 1.0f;
};

using Instrument = std::function<Mono(const NoteEvent&, Rng&)>;

/// Plucked string (Karplus-Strong): banjo, harp, ukulele and pizzicato bass.
struct PluckTone {
    /// Cutoff of the noise burst relative to the note, in harmonics: low is mellow, high is twangy.
    double brightness = 8.0;
    /// Time for the string to fall by 60 dB while held.
    double ringSeconds = 1.5;
    /// Damping once the key is let go.
    double releaseSeconds = 0.08;
};
Mono pluck(const NoteEvent& note, Rng& rng, const PluckTone& tone);

/// Two-operator FM: marimba, glockenspiel, electric piano, steel drum, music box.
struct FmTone {
    double ratio = 1.0;
    double index = 1.0;
    /// The modulation index falls to `indexFloor` of its start with this time constant: bright onset, mellow body.
    double indexDecay = 0.2;
    double indexFloor = 0.0;
    Adsr amp{};
    /// A second, quieter carrier one octave up (0 for none), for a glassier tone.
    double octaveLayer = 0.0;
    double detuneCents = 0.0;
};
Mono fm(const NoteEvent& note, Rng& rng, const FmTone& tone);

/// Soft synth lead: oscillator blend through an enveloped low-pass, with delayed vibrato.
struct LeadTone {
    double saw = 0.0;
    double square = 0.5;
    double triangle = 0.5;
    double cutoffHarmonics = 6.0;
    double vibratoCents = 12.0;
    double vibratoHz = 5.5;
    Adsr amp{0.01, 0.15, 0.7, 0.12};
};
Mono lead(const NoteEvent& note, Rng& rng, const LeadTone& tone);

/// Breathy flute: near-sine body, a touch of breath noise, gentle vibrato.
Mono flute(const NoteEvent& note, Rng& rng);

/// Round bass: triangle plus sine sub, quick pluck envelope.
Mono bass(const NoteEvent& note, Rng& rng);

/// Soft pad for held chords: detuned triangles with a slow swell.
Mono pad(const NoteEvent& note, Rng& rng);

} // namespace velmora::soundgen
