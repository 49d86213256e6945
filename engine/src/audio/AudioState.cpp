/*
 * Turns a snapshot of the audio state into JSON with a music part and an effects part.
 */
#include "ve/audio/AudioState.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ve {

namespace {

// Volumes are rounded so that dumps compare as text across runs.
double rounded(float value)
{
    // Widened to double before scaling, so that a float 0.7, stored as roughly 0.69999999, comes
    // out as 0.7.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

} // namespace

nlohmann::json toJson(const AudioState& state)
{
    // Made an array explicitly so that it is written as [] when nothing loops. One-shot effects
    // are left out; a file looping twice appears twice.
    nlohmann::json looping = nlohmann::json::array();
    for (const EffectState& effect : state.effects) {
        if (effect.loop)
            looping.push_back(effect.file);
    }
    return {
        {"music",
         {{"file", state.musicFile},
          {"playing", state.musicPlaying},
          {"paused", state.musicPaused},
          {"loop", state.musicLooping},
          {"volume", rounded(state.musicVolume)},
          {"starts", state.musicStarts}}},
        {"effects",
         {{"volume", rounded(state.effectsVolume)},
          {"looping", looping},
          {"started", state.effectsStarted},
          {"last", state.lastEffect}}},
    };
}

} // namespace ve
