/*
 * Builds a swung tune from a chord chart and a written melody, layering melody, chords, bass and
 * drums into one song. One draw from the caller's generator seeds it. Swing is set before the
 * parts are played, because note positions are fixed at that moment.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio cakeTune(Rng& rng)
{
    const TuneShape& shape = kCakeTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    song.setSwing(1.0 / 3.0);
    const auto chart = chordChart("Dmaj7 Bm7 Gmaj7 A7 | Dmaj7 Bm7 Em7:2 A7:2 D6 | Gmaj7 A7 F#m7:2 Bm7:2 Em7:2 A7:2",
                                  shape.beatsPerBar);
    // The string pieces join without a line break, so the closing bar signs keep neighbouring
    // tokens apart; "r:0.5B5:0.5" would throw.
    const auto tune = melody("F#5:0.5 A5:0.5 C#6:1 A5:0.5 F#5:0.5 E5:1 | D5:0.5 F#5:0.5 A5:1 B5:1.5 r:0.5 |"
                             "B5:0.5 A5:0.5 G5:0.5 F#5:0.5 G5:1 B5:1 | A5:1.5 G5:0.5 E5:1 C#5:1 |"
                             "F#5:0.5 A5:0.5 D6:1 C#6:0.5 A5:0.5 F#5:1 | B5:0.5 D6:0.5 F#6:1 E6:1 D6:1 |"
                             "E6:0.5 D6:0.5 B5:1 C#6:0.5 B5:0.5 A5:1 | D6:1 B5:0.5 A5:0.5 F#5:2 |"
                             "G5:0.5 B5:0.5 D6:1 F#6:1 D6:1 | E6:0.5 C#6:0.5 A5:1 G5:1 E5:1 |"
                             "F#5:0.5 A5:0.5 C#6:1 D6:0.5 C#6:0.5 B5:1 | G5:1 E5:0.5 G5:0.5 A5:1 C#5:1");
    const double bpb = shape.beatsPerBar;

    song.play(tune, band::vibraphone(), {.gain = 0.8, .pan = 0.1, .reverb = 0.25, .echo = 0.1});
    std::vector<Note> sprinkles;
    for (const Note& n : tune) {
        // Notes from the ninth bar on keep their beats, so the bells double the melody an octave
        // up.
        if (n.beat >= 8.0 * bpb)
            sprinkles.push_back(n);
    }
    song.play(transpose(sprinkles, 12, 0.8f), band::glockenspiel(), {.gain = 0.18, .pan = -0.4, .reverb = 0.3});
    // Chords fall on beats 0, 1.5 and 2.5, the last two swung late; a two-beat chord gets the
    // first two.
    song.play(accompany(chart, "C:0.5 r:1 C:0.5 r:0.5 C:0.5 r:1", 1, 0.75f), band::electricPiano(),
              {.gain = 0.28, .pan = -0.3, .reverb = 0.15, .legato = 0.7});
    song.play(accompany(chart, "1:1 3:1 5:1 3:1", -1), band::pizzicatoBass(), {.gain = 2.5, .reverb = 0.05});

    song.play(steps("x...x...", kKick, 0.5, shape.bars, bpb), band::drums(), {.gain = 0.43, .reverb = 0.0});
    song.play(steps("..o...o.", kSnare, 0.5, shape.bars, bpb), band::drums(), {.gain = 0.25, .reverb = 0.15});
    song.play(steps("xoxoxoxo", kClosedHat, 0.5, shape.bars, bpb), band::drums(),
              {.gain = 0.16, .pan = 0.3, .reverb = 0.05});
    song.setRoom(0.6, 0.5);
    // Two thirds of a beat matches the swung eighth.
    song.setEcho(2.0 / 3.0, 0.25f);
    return song.render();
}

} // namespace velmora::soundgen
