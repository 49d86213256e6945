/*
 * Adds reverb and echo to mono signals and returns a stereo pair or a mono mix. The reverb sums
 * eight parallel combs per side and then smears them through four all-passes in series, while the
 * echo bounces between two delay lines. Both keep their state between samples, and the loop
 * helpers use this to carry the tail over the loop point.
 */
#include "reverb.hpp"

#include <cmath>
#include <numbers>
#include <tuple>

namespace velmora::soundgen {

namespace {
// Delays in samples. The uneven lengths keep the repeats of the combs from falling together.
constexpr std::array<std::size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kPassLengths{556, 441, 341, 225};
// Longer lines on the right make the two sides differ, which gives a mono input its width.
constexpr std::size_t kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
} // namespace

// `size` 0.5 gives a feedback of 0.84 and 1.0 gives 0.98. The feedback has to stay below one, or
// the tail would grow instead of dying away.
Reverb::Reverb(double size, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)), damping_(static_cast<float>(0.4 * damping))
{
    for (std::size_t i = 0; i < 8; ++i) {
        combsL_[i].line.assign(kCombLengths[i], 0.0f);
        combsR_[i].line.assign(kCombLengths[i] + kStereoSpread, 0.0f);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        passL_[i].line.assign(kPassLengths[i], 0.0f);
        passR_[i].line.assign(kPassLengths[i] + kStereoSpread, 0.0f);
    }
}

float Reverb::comb(Comb& c, float in) const
{
    const float out = c.line[c.at];
    // A one-pole low-pass inside the feedback path, so high tones fade faster than low ones on
    // each trip.
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.line[c.at] = in + c.store * feedback_;
    if (++c.at == c.line.size()) {
        c.at = 0;
    }
    return out;
}

float Reverb::allPass(AllPass& a, float in)
{
    const float delayed = a.line[a.at];
    const float out = delayed - in;
    a.line[a.at] = in + delayed * 0.5f;
    if (++a.at == a.line.size()) {
        a.at = 0;
    }
    return out;
}

std::pair<float, float> Reverb::process(float in)
{
    const float x = in * kInputGain;
    float l = 0.0f;
    float r = 0.0f;
    for (std::size_t i = 0; i < 8; ++i) {
        l += comb(combsL_[i], x);
        r += comb(combsR_[i], x);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        l = allPass(passL_[i], l);
        r = allPass(passR_[i], r);
    }
    return {l, r};
}

// At least one frame of delay keeps the lines from being empty. `tone_` is a one-pole coefficient:
// 3000 Hz at 44.1 kHz gives about 0.35.
Echo::Echo(std::size_t delayFrames, float feedback, double toneHz)
    : left_(std::max<std::size_t>(delayFrames, 1), 0.0f), right_(std::max<std::size_t>(delayFrames, 1), 0.0f),
      feedback_(feedback), tone_(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * toneHz / kSampleRate)))
{
}

std::pair<float, float> Echo::process(float in)
{
    const float outL = left_[at_];
    const float outR = right_[at_];
    lowL_ += tone_ * (outL - lowL_);
    lowR_ += tone_ * (outR - lowR_);
    // The input enters on the left only and each side feeds the other, so repeats come out left,
    // right, left, one delay apart.
    left_[at_] = in + lowR_ * feedback_;
    right_[at_] = lowL_ * feedback_;
    if (++at_ == left_.size()) {
        at_ = 0;
    }
    return {outL, outR};
}

namespace {
template <class Effect> std::pair<Mono, Mono> runLoop(const Mono& send, Effect& fx)
{
    // The first pass is thrown away; it only fills the delay lines, so the second starts with the
    // tail that the end of the loop leaves behind.
    for (float x : send) {
        static_cast<void>(fx.process(x));
    }
    Mono l(send.size()), r(send.size());
    for (std::size_t i = 0; i < send.size(); ++i) {
        std::tie(l[i], r[i]) = fx.process(send[i]);
    }
    return {std::move(l), std::move(r)};
}
} // namespace

std::pair<Mono, Mono> reverbLoop(const Mono& send, double size, double damping)
{
    Reverb room(size, damping);
    return runLoop(send, room);
}

std::pair<Mono, Mono> echoLoop(const Mono& send, std::size_t delayFrames, float feedback, double toneHz)
{
    Echo echo(delayFrames, feedback, toneHz);
    return runLoop(send, echo);
}

void addRoom(Mono& sound, double size, double wet)
{
    Reverb room(size, 0.5);
    // Works in place and in one pass, so the tail is cut where the buffer ends. A `wet` of 0.25
    // keeps 75% of the dry sound.
    for (float& s : sound) {
        const auto [l, r] = room.process(s);
        s = static_cast<float>(s * (1.0 - wet) + 0.5 * (l + r) * wet);
    }
}

} // namespace velmora::soundgen
