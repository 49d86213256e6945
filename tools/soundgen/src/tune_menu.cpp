/*
 * Builds a straight-time tune whose second half gains extra layers over the same chord chart. The
 * melody is parsed once and its later notes are reused for the bells, so editing it changes both
 * parts. Backing parts follow the chart, and therefore the chart and melody must cover the same
 * beats to stay together.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio menuTune(Rng& rng)
{
    const TuneShape& shape = kMenuTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    const auto chart = chordChart("C Am F G | C Am Dm:2 G:2 C | F G Em Am | F G C:2 Am:2 Dm:2 G:2", shape.beatsPerBar);
    const auto tune = melody(
        // A: the bouncing hello.
        "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 | A5:0.5 G5:0.5 E5:1 C5:1 E5:1 |"
        "F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 A5:1 | G5:1.5 F5:0.5 E5:1 D5:1 |"
        // A': the answer, landing home.
        "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 B5:1 | A5:0.5 B5:0.5 C6:1 A5:1 E5:1 |"
        "F5:0.5 E5:0.5 D5:1 G5:0.5 A5:0.5 B5:1 | C6:2 r:1 G5:1 |"
        // B: longer notes for contrast.
        "A5:1.5 G5:0.5 F5:1 A5:1 | G5:1.5 F5:0.5 E5:1 D5:1 | E5:1 G5:1 B5:1 G5:1 | A5:1 C6:1 B5:1 G5:1 |"
        // A'': up high, then round to the start.
        "F5:0.5 A5:0.5 C6:1 D6:0.5 C6:0.5 A5:1 | B5:0.5 C6:0.5 D6:1 B5:0.5 A5:0.5 G5:1 |"
        "E5:0.5 G5:0.5 C6:1 A5:1 C6:1 | D6:1 B5:1 G5:1.5 r:0.5");
    // Eight bars expressed in beats, the unit of note and chord positions; at four beats a bar
    // this is 32.
    const double half = 8.0 * shape.beatsPerBar;

    song.play(tune, band::marimba(), {.gain = 0.9, .pan = 0.1, .reverb = 0.2, .echo = 0.1});
    std::vector<Note> sparkle;
    for (const Note& n : tune) {
        if (n.beat >= half)
            sparkle.push_back(n);
    }
    song.play(transpose(sparkle, 12, 0.9f), band::glockenspiel(), {.gain = 0.22, .pan = -0.35, .reverb = 0.3});
    // Over C the bass walks 36, 43, 48, 43; a two-beat chord gets the first two.
    song.play(accompany(chart, "1:1 5:1 8:1 5:1", -1), band::pizzicatoBass(), {.gain = 2.0, .reverb = 0.05});
    song.play(accompany(chart, "r:0.5 C:0.5", 1, 0.8f), band::electricPiano(),
              {.gain = 0.22, .pan = -0.25, .reverb = 0.15, .legato = 0.5});
    // The pad sounds from half to one and a half times half, bars nine to twelve, under the longer
    // melody notes. Its four-beat step is cut if a chord is shorter.
    song.play(accompany(section(chart, half, 3.0 * half / 2.0), "C:4", 1), band::softPad(),
              {.gain = 0.3, .pan = 0.2, .reverb = 0.3});

    const int bars = shape.bars;
    const double bpb = shape.beatsPerBar;
    song.play(steps("x.......x.......", kKick, 0.25, bars, bpb), band::drums(), {.gain = 0.48, .reverb = 0.0});
    // Steps 4 and 12 are beats 1 and 3 counted from zero, between the kicks on 0 and 2.
    song.play(steps("....o.......o...", kSnare, 0.25, bars, bpb), band::drums(), {.gain = 0.6, .reverb = 0.1});
    song.play(steps("x.o.x.o.x.o.x.o.", kClosedHat, 0.25, bars, bpb), band::drums(),
              {.gain = 0.3, .pan = 0.3, .reverb = 0.05});
    song.setRoom(0.55, 0.5);
    song.setEcho(0.75, 0.3f);
    return song.render();
}

} // namespace velmora::soundgen
