// A small drum kit. Hits are picked by General MIDI numbers so drum parts read like any other note list.
#pragma once

#include "audio.hpp"
#include "instruments.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

enum DrumHit : int {
    kKick = 36,
    kRim = 37,
    kSnare = 38,
    kClap = 39,
    kClosedHat = 42,
    kOpenHat = 46,
    kConga = 63,
    kShaker = 70,
    kWoodBlock = 76,
    kTriangleHit = 81,
};

Mono kick(float velocity, Rng& rng);
Mono snare(float velocity, Rng& rng);
Mono hat(float velocity, Rng& rng, double decaySeconds);
Mono shaker(float velocity, Rng& rng);
Mono clap(float velocity, Rng& rng);
Mono rim(float velocity, Rng& rng);
Mono woodBlock(float velocity, Rng& rng);
Mono conga(float velocity, Rng& rng);
Mono triangleHit(float velocity, Rng& rng);

/// The kit as an instrument; `NoteEvent::midi` picks the hit.
Mono drumKit(const NoteEvent& note, Rng& rng);

} // namespace velmora::soundgen
