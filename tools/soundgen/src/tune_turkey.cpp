/*
 * Renders a 16-bar tune in 4/4 by layering parts in one Song. The chart supplies banjo, bass and
 * ukulele, the written melody goes to the fiddle, and step patterns make the drums, with a wood
 * block joining for four bars only. Chart, melody and drum patterns have to cover the same 64
 * beats, so a change to the bar count in the tune's shape means rewriting the first two.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio turkeyTune(Rng& rng)
{
    const TuneShape& shape = kTurkeyTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    const auto chart = chordChart("G G C G | G Em A7 D | C G C D | G C D7 G", shape.beatsPerBar);
    const auto tune =
        melody("D5:0.5 G5:0.5 B5:0.5 G5:0.5 D5:0.5 G5:0.5 B5:1 | A5:0.5 B5:0.5 A5:0.5 G5:0.5 E5:0.5 D5:0.5 G5:1 |"
               "E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 C6:1 | B5:0.5 A5:0.5 G5:0.5 A5:0.5 B5:1 D5:1 |"
               "D5:0.5 G5:0.5 B5:0.5 D6:0.5 B5:0.5 G5:0.5 B5:1 | E6:0.5 D6:0.5 B5:0.5 G5:0.5 E5:1 G5:1 |"
               "A5:0.5 B5:0.5 C#6:0.5 A5:0.5 E5:0.5 G5:0.5 A5:1 | F#5:1 A5:1 D6:1.5 r:0.5 |"
               "E6:1 D6:0.5 C6:0.5 G5:1 E5:1 | D6:1 B5:0.5 A5:0.5 G5:1 D5:1 |"
               "E5:0.5 F#5:0.5 G5:0.5 A5:0.5 C6:1 E6:1 | D6:1.5 C6:0.5 B5:1 A5:1 |"
               "B5:0.5 D6:0.5 B5:0.5 G5:0.5 A5:0.5 B5:0.5 G5:1 | C6:0.5 E6:0.5 C6:0.5 G5:0.5 E5:1 C6:1 |"
               "B5:0.5 A5:0.5 F#5:0.5 A5:0.5 D6:1 C6:1 | B5:1 G5:1 G5:1 D5:1");

    song.play(tune, band::fiddle(), {.gain = 0.5, .pan = 0.15, .reverb = 0.15, .legato = 0.88});
    song.play(accompany(chart, "1:0.5 5:0.5 8:0.5 3:0.5 5:0.5 8:0.5 3+:0.5 5:0.5", 1, 0.75f), band::banjo(),
              {.gain = 1.0, .pan = -0.4, .reverb = 0.1});
    // Bass notes fall on beats one and three, and the ukulele chords below on two and four, so the
    // two parts alternate instead of sounding together.
    song.play(accompany(chart, "1:1 r:1 5-:1 r:1", -1), band::roundBass(),
              {.gain = 0.35, .reverb = 0.0, .legato = 0.7});
    song.play(accompany(chart, "r:1 C:0.5 r:1.5 C:0.5 r:0.5", 0, 0.8f), band::ukulele(),
              {.gain = 0.6, .pan = 0.35, .reverb = 0.1, .legato = 0.25});

    const int bars = shape.bars;
    const double bpb = shape.beatsPerBar;
    // At 0.25 beat a step, the kick doubles the bass on beats one and three and the snare doubles
    // the ukulele on two and four.
    song.play(steps("x.......x.......", kKick, 0.25, bars, bpb), band::drums(), {.gain = 0.3, .reverb = 0.0});
    song.play(steps("....x.......x...", kSnare, 0.25, bars, bpb), band::drums(), {.gain = 0.35, .reverb = 0.1});
    song.play(steps("o.o.o.o.o.o.o.o.", kClosedHat, 0.25, bars, bpb), band::drums(),
              {.gain = 0.26, .pan = -0.2, .reverb = 0.0});
    // Clip-clop on the wood block through the middle section.
    auto clops = steps("..x...x...x...x.", kWoodBlock, 0.25, 4, bpb);
    // The pattern is built from beat 0, so it is moved 8 * 4 = 32 beats later. The first hit goes
    // from beat 0.5 to 32.5, and the four bars cover beats 32 to 48.
    for (Note& n : clops)
        n.beat += 8.0 * bpb;
    song.play(clops, band::drums(), {.gain = 0.2, .pan = 0.4, .reverb = 0.1});
    song.setRoom(0.45, 0.6);
    song.setEcho(0.5, 0.2f);
    return song.render();
}

} // namespace velmora::soundgen
