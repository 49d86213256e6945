#pragma once
// The monkey: a seeded storm of input through a DesktopHost, as hostile fingers and an impatient system
// would send it. Taps, long presses, drags and circles, up to ten fingers at once through the host's touches,
// SDL finger events and the mouse; presses aimed at the buttons and pictures on screen, and bursts of them;
// fingers that never lift or end cancelled; the app sent to the background and back in the middle of it all.
// Now and then the game's MonkeyGuide leads it to the next place of its tour, so that every scene and deep
// state gets its share (and back to that place soon when the guide says the game strayed from it).
//
// An event is one touch phase (down, move, up, cancel) or one background or foreground notice. The run counts
// the frames each state of the game showed and every line the game logged; an error (or a failed assertion),
// or a place of the tour the guide could not reach, fails the run. Deterministic for a seed: the game's clock
// is fixed and frames are the fixed 1/60 s.
#include "ve/platform/MonkeyGuide.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ve {

class DesktopHost;

struct MonkeyReport {
    long long events = 0;
    long long frames = 0;
    long long taps = 0, holds = 0, drags = 0, circles = 0, buttonPresses = 0, appSwitches = 0, tours = 0;
    std::map<std::string, long long> framesByState;
    std::map<std::string, long long> logLinesByTag;
    long long errors = 0;
    std::vector<std::string> firstErrors;
    // Places of the guide's tour it did not get to, each time it failed.
    std::map<std::string, long long> missedPlaces;
    std::size_t liveObjectsAtEnd = 0;

    // The lines printed at the end of a run.
    std::string summary(std::uint32_t seed) const;
};

class Monkey {
public:
    static constexpr int kExitFailed = 3;

    // `guide` may be null: the monkey then storms whatever is on screen.
    Monkey(DesktopHost& host, MonkeyGuide* guide, std::uint32_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Sends `events` events (or stops when the game ends), lifts every finger, and prints the summary to
    // stdout. 0, or kExitFailed when the game logged an error or a place of the tour was missed.
    int run(long long events);
    const MonkeyReport& getReport() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace ve
