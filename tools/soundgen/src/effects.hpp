// The game's sound effects. Each takes the generator seeded for it and the number of frames to fill; the loops
// among them repeat seamlessly at exactly that length.
#pragma once

#include <cstddef>

#include "audio.hpp"
#include "rng.hpp"

namespace velmora::soundgen {

using EffectRenderer = Mono (*)(Rng&, std::size_t frames);

// Kitchens: turkey, pie and cake.
Mono putDown(Rng& rng, std::size_t frames);
Mono stovePower(Rng& rng, std::size_t frames);
Mono stoveBurnerLoop(Rng& rng, std::size_t frames);
Mono sizzleStirLoop(Rng& rng, std::size_t frames);
Mono pepperShake(Rng& rng, std::size_t frames);
Mono ovenKnobTurn(Rng& rng, std::size_t frames);
Mono ovenCountdown(Rng& rng, std::size_t frames);
Mono ovenDoneBell(Rng& rng, std::size_t frames);
Mono ovenHumLoop(Rng& rng, std::size_t frames);
Mono creamSqueezeLoop(Rng& rng, std::size_t frames);
Mono creamPlace(Rng& rng, std::size_t frames);

// Juice bar.
Mono juicerPower(Rng& rng, std::size_t frames);
Mono juicerSpinLoop(Rng& rng, std::size_t frames);
Mono tapSwitch(Rng& rng, std::size_t frames);
Mono juiceRunsOut(Rng& rng, std::size_t frames);
Mono lidClose(Rng& rng, std::size_t frames);
Mono pourLoop(Rng& rng, std::size_t frames);
Mono sugarLoop(Rng& rng, std::size_t frames);

// Meal table.
Mono biteCrunch(Rng& rng, std::size_t frames);
Mono munchOnce(Rng& rng, std::size_t frames);
Mono munchTwice(Rng& rng, std::size_t frames);
Mono munchThrice(Rng& rng, std::size_t frames);
Mono drinkGulpLoop(Rng& rng, std::size_t frames);
Mono giggleHee(Rng& rng, std::size_t frames);
Mono giggleHa(Rng& rng, std::size_t frames);
Mono giggleHeeHi(Rng& rng, std::size_t frames);
Mono firstChildGiggle(Rng& rng, std::size_t frames);
Mono firstChildYum(Rng& rng, std::size_t frames);
Mono secondChildGiggle(Rng& rng, std::size_t frames);
Mono secondChildWow(Rng& rng, std::size_t frames);
Mono thirdChildGiggle(Rng& rng, std::size_t frames);
Mono thirdChildYay(Rng& rng, std::size_t frames);
Mono childrenClap(Rng& rng, std::size_t frames);
Mono cameraShutter(Rng& rng, std::size_t frames);

} // namespace velmora::soundgen
