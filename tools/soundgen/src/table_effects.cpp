/*
 * Synthesizes the bites, drinks, camera clicks, voices and claps as mono buffers of the requested
 * length. Short bursts are placed at times in seconds and summed, while voices are described as
 * syllables and passed through voiced for a shared room and fade. Random details come from the
 * caller's generator, so changing the order or number of draws changes the samples. The gulping
 * sound is built to repeat and gets no edge fade, unlike the one-shots.
 */
#include <cmath>

#include "drums.hpp"
#include "effect_kit.hpp"
#include "effects.hpp"
#include "envelope.hpp"
#include "reverb.hpp"
#include "voice.hpp"

namespace velmora::soundgen {

namespace {

// Voice pitches of the three children at the table, from the lowest voice to the highest.
constexpr double kFirstChild = 310.0;
constexpr double kSecondChild = 380.0;
constexpr double kThirdChild = 450.0;

/// One chew: a wet smack of the lips and a short contented hum.
void chew(Mono& out, Rng& rng, double at, double pitch)
{
    place(out, grain(rng, 1300.0, 1.8, 0.008, 0.05), at, 0.9, false);
    place(out, chirp(300.0, 200.0, 0.03, 0.025, 0.1), at + 0.01, 0.3, false);
    // The hum starts 0.03 s after the smack and lasts 0.12 s, so a chew spans about 0.15 s.
    Syllable hum;
    hum.start = at + 0.03;
    hum.length = 0.12;
    hum.pitch = {pitch, pitch * 1.08, pitch * 0.95};
    hum.vowels = {vowel::kMm, vowel::kMm, vowel::kMm};
    hum.hummed = true;
    hum.loudness = 0.5;
    // The voice comes back as a full-length buffer with the hum already at its start time, so it
    // is added index by index without a further offset.
    const Mono voice = speak({hum}, out.size(), rng);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += voice[i];
    }
}

Mono munch(Rng& rng, std::size_t frames, int chews, double pitch)
{
    Mono out(frames, 0.0f);
    // Holding back 0.2 s leaves room for the last chew. With 0.8 s and two chews the gap is 0.3 s,
    // putting them at 0.01 and 0.31 s; the buffer must exceed 0.2 s for the gap to be positive.
    const double gap = (static_cast<double>(frames) / kSampleRate - 0.2) / chews;
    for (int n = 0; n < chews; ++n) {
        // Each further chew is pitched 5% of the base higher, so a base of 360 gives 360, 378 and
        // 396.
        chew(out, rng, 0.01 + gap * n, pitch * (1.0 + 0.05 * n));
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono voiced(Rng& rng, std::size_t frames, const std::vector<Syllable>& syllables)
{
    Mono out = speak(syllables, frames, rng);
    // The room goes on before the fade so that its tail is faded too, not cut off at the buffer's
    // end.
    addRoom(out, 0.3, 0.12);
    fadeEdges(out, 0.001, 0.04);
    return out;
}

/// A cheer on one breath through three vowel shapes, with a rise and fall of the voice.
Syllable exclaim(double pitch, std::array<double, 3> contour, std::array<Vowel, 3> vowels, double length)
{
    // The contour scales the base pitch at three points. Callers adjust start, aspiration or
    // humming afterwards, since the first two are set here.
    Syllable s;
    s.start = 0.01;
    s.length = length;
    s.pitch = {pitch * contour[0], pitch * contour[1], pitch * contour[2]};
    s.vowels = vowels;
    s.aspiration = 0.0;
    return s;
}

} // namespace

Mono biteCrunch(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // Teeth meet, then the crunch breaks up in a quick shower of crumbs.
    place(out, chirp(260.0, 150.0, 0.02, 0.025, 0.12), kOnset, 0.3, false);
    place(out, impact({{1800.0, 0.006, 0.3}, {3300.0, 0.004, 0.2}}, 0.03, rng, 0.5), kOnset, 1.0, false);
    for (int g = 0; g < 34; ++g) {
        // The power above 1 crowds crumbs towards the bite: a draw of 0.5 lands near 0.058 s, and
        // none falls later than 0.165 s.
        const double when = 0.005 + 0.16 * std::pow(rng.uniform(), 1.6);
        // Separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified and could differ between compilers.
        const double hz = rng.range(1300.0, 4500.0);
        const double tau = rng.range(0.002, 0.006);
        // The fade factor falls from about 0.985 to 0.505 over the shower, so it stays positive.
        const double gain = rng.range(0.35, 1.0) * (1.0 - when * 3.0);
        place(out, grain(rng, hz, 2.0, tau, 0.03), when, gain, false);
    }
    fadeEdges(out, 0.0, 0.03);
    return out;
}

Mono cameraShutter(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // The first curtain snaps open, its spring whirs, and the second curtain snaps shut.
    place(out, impact({{2400.0, 0.004, 0.5}, {5200.0, 0.002, 0.3}}, 0.03, rng, 0.8, 6000.0), kOnset, 1.0, false);
    place(out, grain(rng, 3000.0, 1.2, 0.03, 0.08), 0.01, 0.25, false);
    place(out, impact({{1900.0, 0.005, 0.5}, {4600.0, 0.003, 0.3}}, 0.04, rng, 0.9, 5000.0), 0.09, 0.9, false);
    fadeEdges(out, 0.0, 0.03);
    return out;
}

Mono munchOnce(Rng& rng, std::size_t frames)
{
    return munch(rng, frames, 1, kSecondChild * 0.8);
}
Mono munchTwice(Rng& rng, std::size_t frames)
{
    return munch(rng, frames, 2, kFirstChild * 0.8);
}
Mono munchThrice(Rng& rng, std::size_t frames)
{
    return munch(rng, frames, 3, kThirdChild * 0.8);
}

Mono drinkGulpLoop(Rng& rng, std::size_t frames)
{
    const double length = static_cast<double>(frames) / kSampleRate;
    // Two gulps per loop: a throat thump with a rising bubble, and a quiet slurp between them.
    Mono out(frames, 0.0f);
    // Gulps sit half a loop apart, so they stay evenly spaced when it repeats. These positions
    // scale with the loop, but the offsets added below are fixed seconds.
    for (double at : {0.1 * length, 0.6 * length}) {
        place(out, chirp(150.0, 90.0, 0.03, 0.04, 0.2), at, 0.35, true);
        place(out, chirp(380.0, 950.0, 0.04, 0.045, 0.15), at + 0.02, 0.8, true);
        place(out, chirp(560.0, 1200.0, 0.03, 0.03, 0.1), at + 0.09, 0.45, true);
    }
    Mono slurp = noise(frames, rng);
    bandLoop(slurp, 1500.0, 1.5);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        // The phases reach zero at 0.35 and 0.85 of the loop, midway between gulps. Adding 1 keeps
        // fmod's argument positive, and the second phase runs through the seam without a jump, at
        // 0.15 on both sides.
        const double u = std::fmod(t / length + 1.0 - 0.35, 1.0);
        const double v = std::fmod(t / length + 1.0 - 0.85, 1.0);
        out[i] += static_cast<float>(0.18 * slurp[i] * (bump(u, 0.0, 0.2) + bump(v, 0.0, 0.2)));
    }
    return out;
}

Mono giggleHee(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, giggle(0.01, 5, 470.0, 0.13, vowel::kEe));
}

Mono giggleHa(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, giggle(0.01, 4, 400.0, 0.19, vowel::kAh));
}

Mono giggleHeeHi(Rng& rng, std::size_t frames)
{
    std::vector<Syllable> s = giggle(0.01, 2, 430.0, 0.16, vowel::kEh);
    // Joining both groups before rendering gives them one room and one fade, with the higher group
    // starting at 0.36 s.
    for (const Syllable& hi : giggle(0.36, 4, 560.0, 0.11, vowel::kEe)) {
        s.push_back(hi);
    }
    return voiced(rng, frames, s);
}

Mono firstChildGiggle(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, giggle(0.01, 4, kFirstChild * 1.2, 0.15, vowel::kEh));
}

Mono firstChildYum(Rng& rng, std::size_t frames)
{
    // "Mmm-ah!": a long hum of delight opening into a happy sigh.
    Syllable mm = exclaim(kFirstChild, {0.85, 1.0, 1.12}, {vowel::kMm, vowel::kMm, vowel::kMm}, 0.34);
    mm.hummed = true;
    Syllable ah = exclaim(kFirstChild, {1.2, 1.1, 0.85}, {vowel::kAh, vowel::kAh, vowel::kEh}, 0.32);
    // The hum ends at 0.35 s, leaving a 0.03 s gap before this vowel, which ends at 0.70 s.
    ah.start = 0.38;
    ah.aspiration = 0.03;
    return voiced(rng, frames, {mm, ah});
}

Mono secondChildGiggle(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, giggle(0.01, 5, kSecondChild * 1.2, 0.12, vowel::kEe));
}

Mono secondChildWow(Rng& rng, std::size_t frames)
{
    // The pitch runs 361, 551 and 399, a leap up and back.
    return voiced(rng, frames, {exclaim(kSecondChild, {0.95, 1.45, 1.05}, {vowel::kOo, vowel::kAh, vowel::kOo}, 0.55)});
}

Mono thirdChildGiggle(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, giggle(0.01, 6, kThirdChild * 1.25, 0.1, vowel::kEe));
}

Mono thirdChildYay(Rng& rng, std::size_t frames)
{
    return voiced(rng, frames, {exclaim(kThirdChild, {1.0, 1.5, 1.3}, {vowel::kEe, vowel::kEh, vowel::kEe}, 0.5)});
}

Mono childrenClap(Rng& rng, std::size_t frames)
{
    Mono out(frames, 0.0f);
    // Three children clapping together, never quite in time.
    for (int beat = 0; beat < 6; ++beat) {
        for (int child = 0; child < 3; ++child) {
            // The jitter of up to 0.018 s is far below the 0.19 s spacing, so claps of
            // neighbouring beats never swap. The last starts before 0.98 s.
            const double at = 0.01 + 0.19 * beat + rng.range(0.0, 0.018);
            const auto strength = static_cast<float>(rng.range(0.6, 1.0));
            place(out, clap(strength, rng), at, 1.0, false);
        }
    }
    addRoom(out, 0.35, 0.18);
    fadeEdges(out, 0.0, 0.05);
    return out;
}

} // namespace velmora::soundgen
