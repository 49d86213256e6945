// The six looping background tunes: main menu, turkey kitchen, pie kitchen, cake studio, juice bar, meal table.
#pragma once

#include "audio.hpp"
#include "rng.hpp"
#include "song.hpp"

namespace velmora::soundgen {

struct TuneShape {
    double bpm;
    int beatsPerBar;
    int bars;
    constexpr double seconds() const { return songSeconds(bpm, beatsPerBar, bars); }
};

using TuneRenderer = Audio (*)(Rng&);

inline constexpr TuneShape kMenuTune{120.0, 4, 16};
inline constexpr TuneShape kTurkeyTune{144.0, 4, 16};
inline constexpr TuneShape kPieTune{156.0, 3, 24};
inline constexpr TuneShape kCakeTune{112.0, 4, 12};
inline constexpr TuneShape kJuiceTune{116.0, 4, 12};
inline constexpr TuneShape kTableTune{96.0, 4, 12};

/// C major, bouncy marimba over pizzicato bass: the welcome.
Audio menuTune(Rng& rng);
/// G major hoedown: fiddle, banjo rolls and an oom-pah bass.
Audio turkeyTune(Rng& rng);
/// F major waltz on a music box with harp.
Audio pieTune(Rng& rng);
/// D major swing on vibraphone and electric piano.
Audio cakeTune(Rng& rng);
/// A major calypso with steel drum, ukulele and congas.
Audio juiceTune(Rng& rng);
/// B-flat major, an easy-going flute over harp arpeggios for the family meal.
Audio tableTune(Rng& rng);

} // namespace velmora::soundgen
