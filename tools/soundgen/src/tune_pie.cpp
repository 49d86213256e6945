/*
 * Renders a 24-bar waltz by layering parts in one Song. The chord chart and the melody each spell
 * out the same 24 bars of 3 beats; the chart drives the harp and flute parts, the melody the music
 * box, and step patterns the drums. Parts go in through play(), then room and echo are set, and
 * render() comes last.
 */
#include "band.hpp"
#include "drums.hpp"
#include "tunes.hpp"

namespace velmora::soundgen {

Audio pieTune(Rng& rng)
{
    const TuneShape& shape = kPieTune;
    Song song(shape.bpm, shape.beatsPerBar, shape.bars, rng.next());
    const auto chart =
        chordChart("F Am Bb F Gm C7 F C7 | Dm Dm Bb F Gm A7 Dm C7 | F Am Bb Gm F C7 F C7", shape.beatsPerBar);
    const auto tune = melody("C5:1 F5:1 A5:1 | C6:2 A5:1 | D6:1.5 C6:0.5 Bb5:1 | A5:2 F5:1 |"
                             "G5:1 Bb5:1 D6:1 | C6:1.5 Bb5:0.5 G5:1 | A5:1 F5:1 C5:1 | E5:2 C5:1 |"
                             // The middle turns to D minor, like a cloud over the kitchen window.
                             "D5:1 F5:1 A5:1 | D6:2 C6:1 | Bb5:1.5 A5:0.5 G5:1 | A5:1 C6:1 F5:1 |"
                             "G5:1 Bb5:1 D6:1 | C#6:1.5 D6:0.5 E6:1 | F6:2 D6:1 | C6:1 Bb5:1 G5:1 |"
                             "C5:1 F5:1 A5:1 | C6:1 E6:1 C6:1 | D6:1.5 C6:0.5 Bb5:1 | Bb5:1 A5:1 G5:1 |"
                             "A5:1.5 G5:0.5 F5:1 | G5:1 E5:1 C5:1 | F5:3 | r:1 G4:1 Bb4:1");
    const double bpb = shape.beatsPerBar;

    song.play(tune, band::musicBox(), {.gain = 0.7, .reverb = 0.3, .echo = 0.08});
    song.play(accompany(chart, "1:1 r:2", -1), band::harp(), {.gain = 3.0, .pan = -0.1, .reverb = 0.15});
    song.play(accompany(chart, "r:1 C:1 C:1", 0, 0.7f), band::harp(),
              {.gain = 1.0, .pan = 0.3, .reverb = 0.2, .legato = 0.6});
    // With 3 beats a bar the bounds are beats 24 and 48, the span of the D minor middle in the
    // melody.
    song.play(accompany(section(chart, 8.0 * bpb, 16.0 * bpb), "5:1.5 3:1.5", 1, 0.8f), band::flute(),
              {.gain = 0.2, .pan = -0.35, .reverb = 0.35});
    // Six steps of 0.5 beat fill one 3-beat bar, so the kick falls on beat one and the shaker
    // below on beats two and three.
    song.play(steps("x.....", kKick, 0.5, shape.bars, bpb), band::drums(), {.gain = 0.2, .reverb = 0.0});
    song.play(steps("..o.o.", kShaker, 0.5, shape.bars, bpb), band::drums(), {.gain = 0.4, .pan = 0.25, .reverb = 0.1});
    std::vector<Note> chimes;
    // One chime opens each whole eight-bar phrase: 24 / 8 = 3 phrases, at beats 0, 24 and 48.
    for (int phrase = 0; phrase < shape.bars / 8; ++phrase) {
        chimes.push_back({phrase * 8.0 * bpb, 1.0, kTriangleHit, 0.6f});
    }
    song.play(chimes, band::drums(), {.gain = 0.25, .pan = 0.45, .reverb = 0.3});
    song.setRoom(0.7, 0.45);
    song.setEcho(1.5, 0.25f);
    return song.render();
}

} // namespace velmora::soundgen
