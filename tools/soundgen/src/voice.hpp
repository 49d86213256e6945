// A small formant voice for the children's giggles, cheers and munching hums. Harmonics of the voice pitch are
// weighted by vowel resonances; a breath of noise gives the "h" of "hee-hee".
#pragma once

#include <array>
#include <vector>

#include "audio.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

/// The three lowest resonances of a vowel, in Hz, for a child's short vocal tract.
struct Vowel {
    double f1;
    double f2;
    double f3;
};

namespace vowel {
inline constexpr Vowel kEe{420, 3000, 3900};
inline constexpr Vowel kEh{650, 2500, 3600};
inline constexpr Vowel kAh{1000, 1650, 3500};
inline constexpr Vowel kOh{680, 1150, 3300};
inline constexpr Vowel kOo{450, 1050, 3200};
/// Humming with closed lips: one low resonance, little above it.
inline constexpr Vowel kMm{300, 1400, 2800};
} // namespace vowel

struct Syllable {
    double start = 0.0;
    double length = 0.12;
    /// Voice pitch at the start, the middle and the end of the syllable, in Hz.
    std::array<double, 3> pitch{400, 450, 420};
    std::array<Vowel, 3> vowels{vowel::kEe, vowel::kEe, vowel::kEe};
    /// Length of the breathy "h" before the voice starts (0 for none).
    double aspiration = 0.0;
    double loudness = 1.0;
    /// Hummed with the mouth closed (muffles the upper resonances).
    bool hummed = false;
};

/// Renders the syllables into a buffer of `frames` frames.
Mono speak(const std::vector<Syllable>& syllables, std::size_t frames, Rng& rng);

/// A run of giggles, "hee-hee-hee": `count` syllables from `pitch` Hz, each a little lower, `gap` seconds apart.
std::vector<Syllable> giggle(double start, int count, double pitch, double gap, const Vowel& vowel);

} // namespace velmora::soundgen
