// Building blocks for the effects: struck objects, liquid bubbles, noise beds and placing events in time.
#pragma once

#include <initializer_list>

#include "audio.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

/// One-shots open a hair after time zero, so they start from silence even after MP3 coding.
inline constexpr double kOnset = 0.003;

/// One ringing mode of a struck object.
struct Mode {
    double hz;
    /// Decay time constant in seconds.
    double tau;
    double gain;
};

/// A knock, click or clink: ringing modes plus a short noise tick for the contact.
Mono impact(std::initializer_list<Mode> modes, double seconds, Rng& rng, double tickGain = 0.3, double tickHz = 4000.0);

/// A sine that glides from `fromHz` towards `toHz` (exponentially, over `glide` seconds) and dies with time constant
/// `tau`; rising glides are liquid bubbles and drops, falling ones thumps and bloops.
Mono chirp(double fromHz, double toHz, double glide, double tau, double seconds);

/// Band-passed noise burst with a struck envelope: grains of sugar or pepper, sizzle pops, crunch.
Mono grain(Rng& rng, double hz, double q, double tau, double seconds);

/// White noise.
Mono noise(std::size_t frames, Rng& rng);

/// Adds `event` at `atSeconds`; in a loop it wraps round the end, in a one-shot it is cut there.
void place(Mono& dst, const Mono& event, double atSeconds, double gain, bool loop);

/// Band-passes a loop in place (run round the loop so the seam is clean); `peak` keeps unit gain at the centre.
void bandLoop(Mono& loop, double hz, double q);
void lowLoop(Mono& loop, double hz);
void highLoop(Mono& loop, double hz);

/// A slow random wobble in [-1, 1] that repeats exactly every loop: noise smoothed round the loop.
Mono wobbleLoop(std::size_t frames, Rng& rng, double hz);

} // namespace velmora::soundgen
