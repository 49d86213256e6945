// Loudness measures and the normaliser that puts every effect at one loudness and every tune at another.
#pragma once

#include "audio.hpp"

namespace velmora::soundgen {

/// Target loudness of effects and of tunes (gated RMS, linear); tunes sit a little under the effects so that a
/// tap or a bell is heard over the music.
inline constexpr double kEffectLoudness = 0.125; // about -18 dBFS
inline constexpr double kMusicLoudness = 0.1;    // -20 dBFS
/// No sample goes above this, which leaves room for the small overshoot of MP3 coding.
inline constexpr double kPeakCeiling = 0.85;

double peak(const Audio& audio);

/// RMS over the 50 ms blocks that are within 20 dB of the loudest block, so silence before, between and after
/// the sounds does not pull the figure down.
double gatedRms(const Audio& audio);

double toDecibels(double linear);

/// Scales `audio` to `target` gated RMS; peaks above the knee are bent softly so nothing passes `kPeakCeiling`.
void normalise(Audio& audio, double target);

} // namespace velmora::soundgen
