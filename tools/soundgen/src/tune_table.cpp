/*
 * Renders a 12-bar tune in 4/4 by layering parts in one Song. The chart gives harp, bass and pad
 * their notes, and the melody serves twice: whole on the flute, and thinned to its long notes on
 * the glockenspiel. Chart and melody must both add up to 48 beats to stay together.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio tableTune(Rng& rng)
{
    const TuneShape& shape = kTableTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    // A chord marked :2 lasts two beats, so a pair such as Cm:2 F:2 shares one bar.
    const auto chart = chordChart("Bb Gm Eb F | Bb Gm Cm:2 F:2 Bb | Eb F Dm:2 Gm:2 Cm:2 F:2", shape.beatsPerBar);
    const auto tune =
        melody("D5:1 F5:1 Bb5:1.5 A5:0.5 | G5:1.5 F5:0.5 D5:2 | Eb5:1 G5:1 Bb5:1 G5:1 | F5:1.5 G5:0.5 A5:1 C6:1 |"
               "D6:1.5 C6:0.5 Bb5:1 F5:1 | G5:1 Bb5:1 D6:2 | Eb6:1 D6:0.5 C6:0.5 A5:1 F5:1 | Bb5:3 r:1 |"
               "G5:1 Bb5:1 Eb6:1.5 D6:0.5 | C6:1 A5:1 F5:2 | F5:1 A5:1 Bb5:1 D6:1 | C6:1.5 Bb5:0.5 A5:1 F5:1");
    const double bpb = shape.beatsPerBar;

    song.play(tune, band::flute(), {.gain = 0.55, .pan = 0.05, .reverb = 0.3, .echo = 0.1});
    song.play(accompany(chart, "1:0.5 5:0.5 8:0.5 3+:0.5 5+:0.5 3+:0.5 8:0.5 5:0.5", 0, 0.7f), band::harp(),
              {.gain = 1.3, .pan = -0.3, .reverb = 0.25});
    song.play(accompany(chart, "1:2 5-:2", -1), band::roundBass(), {.gain = 0.45, .reverb = 0.0, .legato = 0.8});
    song.play(accompany(chart, "C:4", 0, 0.6f), band::softPad(), {.gain = 0.2, .pan = 0.3, .reverb = 0.3});
    std::vector<Note> bells;
    for (const Note& n : tune) {
        // Picks the notes held for two beats or more, here D5, D6, Bb5 and F5, so the bells ring
        // only where the flute rests on a note.
        if (n.beats >= 2.0)
            bells.push_back(n);
    }
    song.play(transpose(bells, 12, 0.7f), band::glockenspiel(), {.gain = 0.2, .pan = 0.4, .reverb = 0.4});

    const int bars = shape.bars;
    // Sixteen steps of 0.25 beat make one bar: kick on beats one and three, rim on two and four,
    // shaker on the half beats between.
    song.play(steps("x.......x.......", kKick, 0.25, bars, bpb), band::drums(), {.gain = 0.33, .reverb = 0.0});
    song.play(steps("....o.......o...", kRim, 0.25, bars, bpb), band::drums(), {.gain = 0.25, .reverb = 0.15});
    song.play(steps("..o...o...o...o.", kShaker, 0.25, bars, bpb), band::drums(),
              {.gain = 0.2, .pan = -0.3, .reverb = 0.05});
    song.setRoom(0.65, 0.5);
    song.setEcho(1.0, 0.25f);
    return song.render();
}

} // namespace velmora::soundgen
