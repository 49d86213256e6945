/*
 * Builds a straight-time tune by layering melody, off-beat chords, bass and percussion over one
 * chord chart. Patterns restart at each chord, while drum steps run on from the song's start. Room
 * and echo are set last, as they take effect when the mix is rendered.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio juiceTune(Rng& rng)
{
    const TuneShape& shape = kJuiceTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    const auto chart = chordChart("A D A E | A D E A | F#m D E E7", shape.beatsPerBar);
    const auto tune = melody("E5:0.75 C#5:0.75 E5:0.5 A5:1 G#5:0.5 A5:0.5 | F#5:0.75 A5:0.75 F#5:0.5 D5:1 r:1 |"
                             "E5:0.75 C#5:0.75 E5:0.5 A5:0.5 B5:0.5 C#6:1 | B5:1.5 A5:0.5 G#5:1 E5:1 |"
                             "C#6:0.75 B5:0.75 A5:0.5 E5:1 C#5:0.5 E5:0.5 | F#5:0.5 A5:0.5 D6:1 C#6:0.5 B5:0.5 A5:1 |"
                             "G#5:0.75 B5:0.75 E6:0.5 D6:1 B5:1 | A5:2 r:1 E5:0.5 F#5:0.5 |"
                             "A5:0.75 F#5:0.75 C#5:0.5 F#5:1 A5:1 | B5:0.75 A5:0.75 F#5:0.5 D5:1 F#5:1 |"
                             "G#5:0.75 E5:0.75 G#5:0.5 B5:1 D6:1 | D6:0.5 B5:0.5 G#5:0.5 E5:0.5 G#5:1 B5:1");
    const double bpb = shape.beatsPerBar;

    song.play(tune, band::steelDrum(), {.gain = 0.7, .pan = 0.1, .reverb = 0.2, .echo = 0.12});
    // The half-beat rest puts strums between the beats, and legato 0.4 holds each for just 0.2
    // beats.
    song.play(accompany(chart, "r:0.5 C:0.5", 1, 0.8f), band::ukulele(),
              {.gain = 1.0, .pan = -0.35, .reverb = 0.1, .legato = 0.4});
    // Calypso bass: three, three and two eighths.
    song.play(accompany(chart, "1:1.5 5-:1.5 8-:1", -1), band::roundBass(), {.gain = 0.4, .reverb = 0.0});
    // Covers the chords starting in bars nine to twelve. Over F#m the figure is 69, 73, 78, 73,
    // and its two beats play twice in a four-beat chord.
    song.play(accompany(section(chart, 8.0 * bpb, 12.0 * bpb), "3:0.5 5:0.5 8:0.5 5:0.5", 1, 0.7f), band::marimba(),
              {.gain = 0.25, .pan = 0.4, .reverb = 0.15});

    const int bars = shape.bars;
    song.play(steps("x.......x.......", kKick, 0.25, bars, bpb), band::drums(), {.gain = 0.48, .reverb = 0.0});
    // Sixteen quarter-beat steps make four beats, with hits at 0.75, 1.5, 2.75 and 3.25.
    song.play(steps("...x..x....x.x..", kConga, 0.25, bars, bpb), band::drums(),
              {.gain = 0.35, .pan = -0.3, .reverb = 0.1});
    song.play(steps("xoooxoooxoooxooo", kShaker, 0.25, bars, bpb), band::drums(),
              {.gain = 0.25, .pan = 0.35, .reverb = 0.05});
    song.play(steps("....o.......o...", kRim, 0.25, bars, bpb), band::drums(), {.gain = 0.3, .reverb = 0.1});
    song.setRoom(0.5, 0.5);
    // The delay equals the melody's 0.75-beat notes.
    song.setEcho(0.75, 0.3f);
    return song.render();
}

} // namespace velmora::soundgen
