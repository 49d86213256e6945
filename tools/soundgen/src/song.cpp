/*
 * Turns text notation into timed notes and mixes them into a stereo loop of fixed length. The
 * parsers cut text into tokens and keep a running beat count, so each length also sets where the
 * next note or chord begins; malformed tokens throw std::invalid_argument. Chord charts become
 * notes through accompany, while play renders notes into the dry left and right buffers and two
 * mono effect sends. Swing is read during play and must be set before it, whereas the room and
 * echo settings are read in render and may come later.
 */
#include "song.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "filter.hpp"
#include "oscillator.hpp"
#include "reverb.hpp"

namespace velmora::soundgen {

namespace {

// The pieces are views into the given text, so that text must outlive them. Runs of separators
// yield no empty tokens, and an empty text gives an empty list.
std::vector<std::string_view> tokens(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '|')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '|') {
            ++i;
        }
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

[[noreturn]] void bad(std::string_view what, std::string_view token)
{
    throw std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

// The whole text must be a number: an empty length, as in "C5:", or trailing characters, as in
// "1x", throw instead of being cut short.
double number(std::string_view text, std::string_view token)
{
    double v = 0.0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (err != std::errc() || end != text.data() + text.size()) {
        bad("bad length in", token);
    }
    return v;
}

/// Semitone of a note letter with its accidentals, and how many characters it took.
std::pair<int, std::size_t> pitchClass(std::string_view text, std::string_view token)
{
    // Indexed from A to G but counted from C, so A is 9 and C is 0. An accidental may leave 0 to
    // 11: Cb gives -1 and B# gives 12.
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        bad("bad pitch in", token);
    }
    int semis = kLetters[text[0] - 'A'];
    std::size_t used = 1;
    if (used < text.size() && (text[used] == '#' || text[used] == 'b')) {
        semis += text[used] == '#' ? 1 : -1;
        ++used;
    }
    return {semis, used};
}

/// Splits "X:beats"; without a colon the length is `fallback`.
std::pair<std::string_view, double> withLength(std::string_view token, double fallback)
{
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
        return {token, fallback};
    }
    return {token.substr(0, colon), number(token.substr(colon + 1), token)};
}

// Intervals count semitones above the root, lowest first. accompany picks chord tones by position
// in this list, so the third must stay second and the fifth third.
std::vector<int> chordIntervals(std::string_view quality, std::string_view token)
{
    if (quality.empty())
        return {0, 4, 7};
    if (quality == "m")
        return {0, 3, 7};
    if (quality == "7")
        return {0, 4, 7, 10};
    if (quality == "maj7")
        return {0, 4, 7, 11};
    if (quality == "m7")
        return {0, 3, 7, 10};
    if (quality == "6")
        return {0, 4, 7, 9};
    if (quality == "sus4")
        return {0, 5, 7};
    if (quality == "dim")
        return {0, 3, 6};
    bad("unknown chord", token);
}

} // namespace

std::vector<Note> melody(std::string_view text, double startBeat)
{
    std::vector<Note> notes;
    double beat = startBeat;
    for (std::string_view token : tokens(text)) {
        const auto [pitch, beats] = withLength(token, 1.0);
        if (pitch != "r") {
            const auto [semis, used] = pitchClass(pitch, token);
            const double octave = number(pitch.substr(used), token);
            // MIDI numbering with C4 at 60: C5 is 12 * 6 + 0 = 72. Leaving the semitone unwrapped
            // keeps accidentals right across the octave line, so Cb5 is 71, just below C5.
            notes.push_back({beat, beats, 12 * (static_cast<int>(octave) + 1) + semis, 1.0f});
        }
        beat += beats;
    }
    return notes;
}

std::vector<ChordSpan> chordChart(std::string_view text, int beatsPerBar)
{
    std::vector<ChordSpan> chart;
    double beat = 0.0;
    for (std::string_view token : tokens(text)) {
        const auto [name, beats] = withLength(token, beatsPerBar);
        const auto [semis, used] = pitchClass(name, token);
        // Here the semitone is wrapped, keeping roots within 48 to 59: Cb becomes 11 and gives 59.
        // What follows the root names the quality, so "F#m7" passes on "m7".
        chart.push_back({beat, beats, 48 + ((semis % 12) + 12) % 12, chordIntervals(name.substr(used), token)});
        beat += beats;
    }
    return chart;
}

std::vector<Note> accompany(const std::vector<ChordSpan>& chart, std::string_view pattern, int octave, float velocity)
{
    struct Step {
        char tone;
        int shift;
        double beats;
    };
    std::vector<Step> cycle;
    double cycleBeats = 0.0;
    for (std::string_view token : tokens(pattern)) {
        auto [tone, beats] = withLength(token, 1.0);
        int shift = 0;
        // Suffixes add up, so "5--" drops two octaves. They must be stripped before the check
        // below, which accepts a single tone character.
        while (!tone.empty() && (tone.back() == '+' || tone.back() == '-')) {
            shift += tone.back() == '+' ? 12 : -12;
            tone.remove_suffix(1);
        }
        if (tone.size() != 1 || std::string_view("13578Cr").find(tone[0]) == std::string_view::npos) {
            bad("bad pattern step", token);
        }
        cycle.push_back({tone[0], shift, beats});
        cycleBeats += beats;
    }
    std::vector<Note> notes;
    // A pattern without positive total length could never carry the loop below to the end of a
    // chord.
    if (cycle.empty() || cycleBeats <= 0.0) {
        return notes;
    }
    for (const ChordSpan& chord : chart) {
        const auto toneAt = [&chord](std::size_t i) {
            // Past the top of the chord the tones start again an octave higher, so tone 7 on a
            // major triad is 12 + 0, the root an octave up.
            return i < chord.intervals.size() ? chord.intervals[i] : 12 + chord.intervals[i - chord.intervals.size()];
        };
        double at = 0.0;
        // The small tolerance stops rounding in the summed beats from adding a sliver of a note at
        // the chord's end.
        for (std::size_t i = 0; at < chord.beats - 1e-9; i = (i + 1) % cycle.size()) {
            const Step& s = cycle[i];
            // A step that would overrun is cut at the chord change: a 4-beat step over a 2-beat
            // chord lasts 2.
            const double beats = std::min(s.beats, chord.beats - at);
            const int base = chord.root + 12 * octave + s.shift;
            const auto add = [&](int interval) {
                notes.push_back({chord.beat + at, beats, base + interval, velocity});
            };
            switch (s.tone) {
            case '1': add(0); break;
            case '3': add(toneAt(1)); break;
            case '5': add(toneAt(2)); break;
            case '7': add(toneAt(3)); break;
            case '8': add(12); break;
            case 'C':
                for (int interval : chord.intervals)
                    add(interval);
                break;
            default: break;
            }
            at += s.beats;
        }
    }
    return notes;
}

std::vector<Note> steps(std::string_view pattern, int hit, double stepBeats, int bars, double beatsPerBar)
{
    std::vector<Note> notes;
    if (pattern.empty()) {
        return notes;
    }
    // Rounding absorbs division error: 2 bars of 4 beats in quarter-beat steps make 32 steps. The
    // pattern repeats by step count, so one that doesn't fill a bar drifts against the bar lines.
    const auto total = static_cast<std::size_t>(std::llround(bars * beatsPerBar / stepBeats));
    for (std::size_t i = 0; i < total; ++i) {
        const char c = pattern[i % pattern.size()];
        if (c == 'x' || c == 'o') {
            notes.push_back({static_cast<double>(i) * stepBeats, stepBeats, hit, c == 'x' ? 1.0f : 0.55f});
        }
    }
    return notes;
}

std::vector<ChordSpan> section(const std::vector<ChordSpan>& chart, double fromBeat, double toBeat)
{
    std::vector<ChordSpan> out;
    for (const ChordSpan& c : chart) {
        // Membership depends on the chord's start alone. A chord kept near the end retains its
        // full length, and beats stay counted from the song's start, so the resulting notes need
        // no offset.
        if (c.beat >= fromBeat - 1e-9 && c.beat < toBeat - 1e-9) {
            out.push_back(c);
        }
    }
    return out;
}

// Works on its own copy, leaving the caller's notes as they were.
std::vector<Note> transpose(std::vector<Note> notes, int semitones, float velocityScale)
{
    for (Note& n : notes) {
        n.midi += semitones;
        n.velocity *= velocityScale;
    }
    return notes;
}

// The buffers take their length from frames_, which is initialised before them because it is
// declared first in the class.
Song::Song(double bpm, int beatsPerBar, int bars, std::uint64_t seed)
    : secondsPerBeat_(60.0 / bpm), frames_(framesFor(songSeconds(bpm, beatsPerBar, bars))), rng_(seed),
      left_(frames_, 0.0f), right_(frames_, 0.0f), roomSend_(frames_, 0.0f), echoSend_(frames_, 0.0f)
{
}

double Song::frameOf(double beat) const
{
    // Swing pushes the off-beat eighths late; notes on the beat stay put.
    const double eighth = beat * 2.0;
    // The tolerance lets a beat a hair under an eighth, after summing lengths, still count as that
    // eighth. With swing 1/3, beat 0.5 moves to about 0.667, while beat 0.75 is no whole eighth
    // and stays.
    const double whole = std::floor(eighth + 1e-9);
    double shifted = beat;
    if (static_cast<long long>(whole) % 2 == 1 && std::fabs(eighth - whole) < 1e-6) {
        shifted += swing_ * 0.5;
    }
    return shifted * secondsPerBeat_ * kSampleRate;
}

void Song::play(const std::vector<Note>& notes, const Instrument& instrument, const PartMix& mix)
{
    // Maps pan to a quarter circle so the squared gains sum to the squared part gain and loudness
    // holds across the field. Centre gives about 0.707 on each side; -1 gives 1 and 0.
    const double angle = (mix.pan + 1.0) * 0.25 * 3.14159265358979323846;
    const auto gainL = static_cast<float>(std::cos(angle) * mix.gain);
    const auto gainR = static_cast<float>(std::sin(angle) * mix.gain);
    // Sends follow the part gain but not its pan, so turning a part down also lowers its room and
    // echo.
    const auto toRoom = static_cast<float>(mix.reverb * mix.gain);
    const auto toEcho = static_cast<float>(mix.echo * mix.gain);
    for (const Note& n : notes) {
        // Each note takes one draw from the song's generator, however many its instrument uses.
        // Adding a note or reordering play calls still changes the random details of later notes.
        Rng noteRng = rng_.fork();
        // A slightly uneven touch keeps repeated notes from sounding mechanical.
        const auto velocity = static_cast<float>(n.velocity * (0.93 + 0.07 * noteRng.uniform()));
        const NoteEvent event{midiToHz(n.midi), n.midi, n.beats * secondsPerBeat_ * mix.legato, velocity};
        const Mono sound = instrument(event, noteRng);
        const auto at = static_cast<std::ptrdiff_t>(std::llround(frameOf(n.beat)));
        addWrapped(left_, sound, at, gainL);
        addWrapped(right_, sound, at, gainR);
        if (toRoom > 0.0f)
            addWrapped(roomSend_, sound, at, toRoom);
        if (toEcho > 0.0f)
            addWrapped(echoSend_, sound, at, toEcho);
    }
}

Audio Song::render() const
{
    // Mixing into copies keeps the dry buffers intact, so rendering again does not stack the
    // effects.
    Mono left = left_, right = right_;
    const auto [roomL, roomR] = reverbLoop(roomSend_, roomSize_, roomDamping_);
    const auto echoFrames = static_cast<std::size_t>(std::llround(echoBeats_ * secondsPerBeat_ * kSampleRate));
    const auto [echoL, echoR] = echoLoop(echoSend_, echoFrames, echoFeedback_, 3500.0);
    for (std::size_t i = 0; i < frames_; ++i) {
        left[i] += roomL[i] + echoL[i];
        right[i] += roomR[i] + echoR[i];
    }
    // Remove any DC the mix picked up; run round the loop like the room.
    OnePole dcL(20.0), dcR(20.0);
    processLoop(left, [&dcL](float x) { return dcL.highpass(x); });
    processLoop(right, [&dcR](float x) { return dcR.highpass(x); });
    return stereoAudio(left, right);
}

} // namespace velmora::soundgen
