/*
 * Keeps the table of sounds and renders a recipe from it to samples at their final loudness. A
 * recipe carries either an effect renderer or a tune renderer, and renderSound picks the path by
 * which pointer is set. Both paths must end with exactly the number of frames that recipeFrames
 * gives, so other code can rely on the length before rendering.
 */
#include "catalog.hpp"

#include <stdexcept>
#include <string>

#include "loudness.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

namespace {
using enum SoundKind;

SoundRecipe effect(std::string_view name, double seconds, EffectRenderer render)
{
    // The name also serves as the seed, so renaming a sound changes its random details. Names are
    // views and must outlive the catalogue, as string literals do.
    return {name, Effect, seconds, render, nullptr, name};
}
SoundRecipe loop(std::string_view name, double seconds, EffectRenderer render)
{
    return {name, LoopEffect, seconds, render, nullptr, name};
}
SoundRecipe music(std::string_view name, const TuneShape& shape, TuneRenderer render)
{
    // The length comes from the tune's shape, so it follows when the shape is changed.
    return {name, Music, shape.seconds(), nullptr, render, name};
}
} // namespace

const std::vector<SoundRecipe>& soundCatalog()
{
    // Built on the first call and kept until the program ends, so pointers handed out by findSound
    // stay valid.
    static const std::vector<SoundRecipe> catalog{
        music("main_bgmusic", kMenuTune, menuTune),
        music("turkey_bgmusic", kTurkeyTune, turkeyTune),
        music("pai_bgmusic", kPieTune, pieTune),
        music("cate_bgmusic", kCakeTune, cakeTune),
        music("juice_bgmusic", kJuiceTune, juiceTune),
        music("eat_bgmusic", kTableTune, tableTune),

        effect("putdown", 0.25, putDown),
        effect("turkey_power", 0.9, stovePower),
        loop("turkey_work", 2.0, stoveBurnerLoop),
        loop("turkey_chaocai", 2.0, sizzleStirLoop),
        effect("turkey_hujiaofen", 0.55, pepperShake),
        effect("kaoxiang_ningkai", 0.1, ovenKnobTurn),
        effect("kaoxiang_countdown", 2.0, ovenCountdown),
        effect("kaoxiang_done", 1.6, ovenDoneBell),
        loop("kaoxiang_work", 2.0, ovenHumLoop),
        loop("huanaiyousi", 1.6, creamSqueezeLoop),
        effect("jinaiyou", 0.3, creamPlace),

        effect("power", 0.3, juicerPower),
        loop("xuanzhuan", 2.0, juicerSpinLoop),
        effect("longtou", 0.35, tapSwitch),
        effect("juiceliuchu", 2.0, juiceRunsOut),
        effect("gaizi", 0.35, lidClose),
        loop("pourout", 2.0, pourLoop),
        loop("sugar", 1.6, sugarLoop),

        effect("eat", 0.3, biteCrunch),
        effect("duzui01", 0.45, munchOnce),
        effect("duzui02", 0.7, munchTwice),
        effect("duzui03", 0.9, munchThrice),
        loop("drink", 1.2, drinkGulpLoop),
        effect("smile01", 0.85, giggleHee),
        effect("smile02", 0.95, giggleHa),
        effect("smile03", 0.95, giggleHeeHi),
        effect("children01_ani01", 0.75, firstChildGiggle),
        effect("children01_ani02", 0.8, firstChildYum),
        effect("children02_ani01", 0.75, secondChildGiggle),
        effect("children02_ani02", 0.65, secondChildWow),
        effect("children03_ani01", 0.75, thirdChildGiggle),
        effect("children03_ani02", 0.6, thirdChildYay),
        effect("paishou", 1.35, childrenClap),
        effect("shutter", 0.3, cameraShutter),
    };
    return catalog;
}

const SoundRecipe* findSound(std::string_view name)
{
    // With duplicate names the first entry wins.
    for (const SoundRecipe& r : soundCatalog()) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

std::size_t recipeFrames(const SoundRecipe& recipe)
{
    return framesFor(recipe.seconds);
}

Audio renderSound(const SoundRecipe& recipe)
{
    // A fresh generator for each sound makes the result independent of which sounds were rendered
    // before it.
    Rng rng(hashName(recipe.seed));
    Audio audio;
    if (recipe.tune != nullptr) {
        audio = recipe.tune(rng);
    } else if (recipe.effect != nullptr) {
        Mono samples = recipe.effect(rng, recipeFrames(recipe));
        // Cuts or pads with silence to the exact length, so the check below can only fail for a
        // tune, or for a recipe without a renderer and a length above zero.
        samples.resize(recipeFrames(recipe), 0.0f);
        audio = monoAudio(std::move(samples));
    }
    if (audio.frames() != recipeFrames(recipe)) {
        throw std::logic_error("rendered " + std::to_string(audio.frames()) + " frames, expected " +
                               std::to_string(recipeFrames(recipe)));
    }
    // Loops share the loudness target of the one-shot effects.
    normalise(audio, recipe.kind == SoundKind::Music ? kMusicLoudness : kEffectLoudness);
    return audio;
}

} // namespace velmora::soundgen
