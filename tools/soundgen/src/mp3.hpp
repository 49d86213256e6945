// MP3 encoding through LAME, with the Info/LAME tag that carries encoder delay and padding so that decoders can
// trim them and a loop plays back without a gap.
#pragma once

#include <vector>

#include "audio.hpp"

namespace velmora::soundgen {

/// Call once before encoding on several threads: LAME fills shared tables on first use.
void prepareMp3Encoder();

/// VBR MP3 of 44.1 kHz mono or stereo audio. Returns an empty vector if LAME refuses the settings.
///
/// With `loop`, the encoder is fed the end of the loop before its start and the start again after its end, and the
/// tag's delay and padding are widened to cover them: a decoder still returns exactly the loop, but both ends were
/// coded with the audio that surrounds them when it repeats, so the loop point decodes without a bump.
std::vector<unsigned char> encodeMp3(const Audio& audio, bool loop);

} // namespace velmora::soundgen
