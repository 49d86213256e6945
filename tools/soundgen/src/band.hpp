// The instrument presets the tunes are arranged for.
#pragma once

#include "instruments.hpp"

namespace velmora::soundgen::band {

Instrument marimba();
Instrument glockenspiel();
Instrument musicBox();
Instrument vibraphone();
Instrument electricPiano();
Instrument steelDrum();
Instrument banjo();
Instrument harp();
Instrument ukulele();
Instrument pizzicatoBass();
Instrument roundBass();
Instrument fiddle();
Instrument toyLead();
Instrument flute();
Instrument softPad();
Instrument drums();

} // namespace velmora::soundgen::band
