// Room and echo effects for the tunes and for a little space around some effects.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "audio.hpp"

namespace velmora::soundgen {

/// A small stereo room: parallel damped combs into series all-passes, left and right slightly detuned.
class Reverb {
public:
    /// `size` in [0, 1] sets the decay, `damping` in [0, 1] how quickly the highs die.
    Reverb(double size, double damping);
    std::pair<float, float> process(float in);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    float comb(Comb& c, float in) const;
    static float allPass(AllPass& a, float in);

    std::array<Comb, 8> combsL_, combsR_;
    std::array<AllPass, 4> passL_, passR_;
    float feedback_;
    float damping_;
};

/// Ping-pong echo: the repeats alternate between the ears and get darker.
class Echo {
public:
    Echo(std::size_t delayFrames, float feedback, double toneHz);
    std::pair<float, float> process(float in);

private:
    std::vector<float> left_, right_;
    std::size_t at_ = 0;
    float feedback_;
    float tone_;
    float lowL_ = 0.0f, lowR_ = 0.0f;
};

/// Reverb of a mono loop as a stereo loop: the room is run round the loop twice so its tail wraps into the start.
std::pair<Mono, Mono> reverbLoop(const Mono& send, double size, double damping);
/// Echo of a mono loop as a stereo loop, wrapped the same way.
std::pair<Mono, Mono> echoLoop(const Mono& send, std::size_t delayFrames, float feedback, double toneHz);
/// Reverb added to a one-shot sound (mono), keeping its length; `wet` is the share of the room.
void addRoom(Mono& sound, double size, double wet);

} // namespace velmora::soundgen
