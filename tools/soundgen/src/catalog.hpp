// Every sound file the game plays, with what it is and how it is made.
#pragma once

#include <string_view>
#include <vector>

#include "audio.hpp"
#include "effects.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

enum class SoundKind {
    /// Played once.
    Effect,
    /// Played looping while something goes on (frying, spinning, pouring, drinking).
    LoopEffect,
    /// Background music, looping.
    Music,
};

struct SoundRecipe {
    /// File name under sound/, without ".mp3".
    std::string_view name;
    SoundKind kind;
    double seconds;
    EffectRenderer effect = nullptr;
    TuneRenderer tune = nullptr;
    /// Name the generator is seeded from; two files that must sound the same share it.
    std::string_view seed = {};
};

const std::vector<SoundRecipe>& soundCatalog();
const SoundRecipe* findSound(std::string_view name);

/// Exact length of a recipe's audio in frames, known without rendering it.
std::size_t recipeFrames(const SoundRecipe& recipe);

/// Synthesises and normalises a recipe: mono for effects, stereo for music.
Audio renderSound(const SoundRecipe& recipe);

inline bool loops(SoundKind kind)
{
    return kind != SoundKind::Effect;
}

} // namespace velmora::soundgen
