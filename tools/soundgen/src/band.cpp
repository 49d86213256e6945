/*
 * Turns a few general synthesis routines into named instruments by fixing their parameters. Each
 * function returns a callable that renders one note event, drawing its randomness from the Rng the
 * caller passes in. The lambdas capture nothing, so an instrument keeps no state from one note to
 * the next and can be shared between parts.
 */
#include "band.hpp"

#include "drums.hpp"

namespace velmora::soundgen::band {

Instrument marimba()
{
    return [](const NoteEvent& n, Rng& rng) {
        // Fields not named here keep the defaults of the parameter struct. Designated initialisers
        // must follow the order of declaration, so a new field has to go in its proper place.
        return fm(n, rng, {.ratio = 4.0, .index = 1.6, .indexDecay = 0.025, .amp = {0.002, 0.45, 0.0, 0.12}});
    };
}

Instrument glockenspiel()
{
    return [](const NoteEvent& n, Rng& rng) {
        // The only fm preset whose ratio is not whole, which in FM synthesis gives inharmonic,
        // bell-like overtones.
        return fm(n, rng,
                  {.ratio = 3.5, .index = 1.2, .indexDecay = 0.08, .indexFloor = 0.1, .amp = {0.001, 1.2, 0.0, 0.4}});
    };
}

Instrument musicBox()
{
    return [](const NoteEvent& n, Rng& rng) {
        return fm(n, rng,
                  {.ratio = 5.0, .index = 0.9, .indexDecay = 0.05, .amp = {0.001, 0.9, 0.0, 0.5}, .octaveLayer = 0.35});
    };
}

Instrument vibraphone()
{
    return [](const NoteEvent& n, Rng& rng) {
        return fm(
            n, rng,
            {.ratio = 4.0, .index = 0.8, .indexDecay = 0.1, .amp = {0.003, 0.9, 0.25, 0.35}, .octaveLayer = 0.15});
    };
}

Instrument electricPiano()
{
    return [](const NoteEvent& n, Rng& rng) {
        // The only preset that sets detuneCents: 4 cents at 440 Hz is about 1 Hz.
        return fm(n, rng,
                  {.ratio = 1.0,
                   .index = 1.8,
                   .indexDecay = 0.25,
                   .indexFloor = 0.2,
                   .amp = {0.003, 0.6, 0.35, 0.15},
                   .octaveLayer = 0.1,
                   .detuneCents = 4.0});
    };
}

Instrument steelDrum()
{
    return [](const NoteEvent& n, Rng& rng) {
        return fm(n, rng,
                  {.ratio = 2.0,
                   .index = 1.4,
                   .indexDecay = 0.09,
                   .indexFloor = 0.25,
                   .amp = {0.002, 0.5, 0.15, 0.2},
                   .octaveLayer = 0.3});
    };
}

Instrument banjo()
{
    return [](const NoteEvent& n, Rng& rng) {
        return pluck(n, rng, {.brightness = 14.0, .ringSeconds = 0.7, .releaseSeconds = 0.1});
    };
}

Instrument harp()
{
    return [](const NoteEvent& n, Rng& rng) {
        // Against the banjo, brightness falls from 14 to 5 and ringSeconds grows from 0.7 to 2.2.
        return pluck(n, rng, {.brightness = 5.0, .ringSeconds = 2.2, .releaseSeconds = 0.5});
    };
}

Instrument ukulele()
{
    return [](const NoteEvent& n, Rng& rng) {
        return pluck(n, rng, {.brightness = 7.0, .ringSeconds = 0.9, .releaseSeconds = 0.06});
    };
}

Instrument pizzicatoBass()
{
    return [](const NoteEvent& n, Rng& rng) {
        return pluck(n, rng, {.brightness = 6.0, .ringSeconds = 1.0, .releaseSeconds = 0.07});
    };
}

Instrument roundBass()
{
    // No parameters are passed, so the sound is set in bass itself.
    return [](const NoteEvent& n, Rng& rng) { return bass(n, rng); };
}

Instrument fiddle()
{
    return [](const NoteEvent& n, Rng& rng) {
        // The three wave weights add up to 1.1, as they do in toyLead.
        return lead(n, rng,
                    {.saw = 0.8,
                     .square = 0.0,
                     .triangle = 0.3,
                     .cutoffHarmonics = 7.0,
                     .vibratoCents = 18.0,
                     .vibratoHz = 6.0,
                     .amp = {0.03, 0.1, 0.8, 0.08}});
    };
}

Instrument toyLead()
{
    return [](const NoteEvent& n, Rng& rng) {
        return lead(n, rng,
                    {.saw = 0.0,
                     .square = 0.6,
                     .triangle = 0.5,
                     .cutoffHarmonics = 5.0,
                     .vibratoCents = 10.0,
                     .vibratoHz = 5.5,
                     .amp = {0.008, 0.12, 0.6, 0.1}});
    };
}

Instrument flute()
{
    // The qualified name calls the synthesis routine, not this function of the same name, which
    // takes no arguments.
    return [](const NoteEvent& n, Rng& rng) { return soundgen::flute(n, rng); };
}

Instrument softPad()
{
    return [](const NoteEvent& n, Rng& rng) { return pad(n, rng); };
}

Instrument drums()
{
    return [](const NoteEvent& n, Rng& rng) { return drumKit(n, rng); };
}

} // namespace velmora::soundgen::band
