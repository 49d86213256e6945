// A tiny sequencer: melodies and chord charts written as text, accompaniment patterns, and a song that renders
// whole bars into a seamless stereo loop.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "audio.hpp"
#include "instruments.hpp"

namespace velmora::soundgen {

struct Note {
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
    float velocity = 1.0f;
};

/// "C5:1 D#5:0.5 Bb4:0.5 r:1 | ..." -- pitch (or r for a rest) and length in beats; bar lines are ignored.
std::vector<Note> melody(std::string_view text, double startBeat = 0.0);

struct ChordSpan {
    double beat = 0.0;
    double beats = 4.0;
    int root = 48;
    std::vector<int> intervals;
};

/// "C Am F:2 G7:2 | Bbmaj7 ..." -- one chord per bar unless a length in beats is given; roots sit in octave 3.
std::vector<ChordSpan> chordChart(std::string_view text, int beatsPerBar);

/// Plays `pattern` over each chord, restarting it at every chord change. Tokens are "tone:beats" where the tone
/// is 1, 3, 5, 7 (chord tones; 7 is the octave on a triad), 8 (root an octave up), C (the whole chord) or r
/// (rest); a trailing + or - shifts an octave. `octave` moves everything by whole octaves from octave 3.
std::vector<Note> accompany(const std::vector<ChordSpan>& chart, std::string_view pattern, int octave,
                            float velocity = 1.0f);

/// Drum steps: one character per step, x loud, o soft, . rest; the pattern repeats for `bars` bars.
std::vector<Note> steps(std::string_view pattern, int hit, double stepBeats, int bars, double beatsPerBar);

/// The chords of the bars that start in [fromBeat, toBeat), for parts that play in one section only.
std::vector<ChordSpan> section(const std::vector<ChordSpan>& chart, double fromBeat, double toBeat);

/// Same notes an `semitones` higher (or lower) and softer or louder.
std::vector<Note> transpose(std::vector<Note> notes, int semitones, float velocityScale = 1.0f);

struct PartMix {
    double gain = 1.0;
    /// -1 left .. 1 right.
    double pan = 0.0;
    double reverb = 0.15;
    double echo = 0.0;
    /// Share of each note's length the key is held (below 1 for detached playing).
    double legato = 0.95;
};

/// A loop of whole bars. Notes that ring past the end come round to the start, and the room and the echo are run
/// round the loop, so the last bar flows into the first without a seam.
class Song {
public:
    Song(double bpm, int beatsPerBar, int bars, std::uint64_t seed);

    void play(const std::vector<Note>& notes, const Instrument& instrument, const PartMix& mix);
    /// Delays every second eighth by `amount` of an eighth (0 straight, 1/3 triplet swing).
    void setSwing(double amount) { swing_ = amount; }
    void setRoom(double size, double damping)
    {
        roomSize_ = size;
        roomDamping_ = damping;
    }
    void setEcho(double beats, float feedback)
    {
        echoBeats_ = beats;
        echoFeedback_ = feedback;
    }

    std::size_t frames() const { return frames_; }
    Audio render() const;

private:
    double frameOf(double beat) const;

    double secondsPerBeat_;
    std::size_t frames_;
    Rng rng_;
    double swing_ = 0.0;
    double roomSize_ = 0.6, roomDamping_ = 0.5;
    double echoBeats_ = 0.75;
    float echoFeedback_ = 0.3f;
    Mono left_, right_, roomSend_, echoSend_;
};

/// Length in seconds of `bars` bars; the catalogue knows the length of a tune without rendering it.
constexpr double songSeconds(double bpm, int beatsPerBar, int bars)
{
    return bars * beatsPerBar * 60.0 / bpm;
}

} // namespace velmora::soundgen
