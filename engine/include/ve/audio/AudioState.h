#pragma once
// What the sound engine is doing, as tests and the scene dump see it.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace ve {

struct EffectState {
    unsigned id = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
};

struct AudioState {
    // False when no audio device could be opened: everything is tracked but nothing is heard.
    bool deviceOpen = false;
    // The track that was last started and not stopped since; "" for none.
    std::string musicFile;
    // Sounding now: started, not paused, and not ended (a looping track never ends).
    bool musicPlaying = false;
    bool musicPaused = false;
    bool musicLooping = false;
    float musicVolume = 1;
    // How often a track was started from its beginning; a volume change or a resume does not count.
    unsigned musicStarts = 0;
    // Seconds into the current track as the mixer reports it; -1 when unknown.
    double musicPosition = -1;

    float effectsVolume = 1;
    // Effects still sounding or paused, oldest first. Without a device a one-shot effect ends at once.
    std::vector<EffectState> effects;
    // Every effect that was started, counted, and the file of the latest one.
    unsigned effectsStarted = 0;
    std::string lastEffect;
};

// The dump form. It leaves out what depends on the machine or the wall clock (the device, the track position
// and which one-shot effects are still sounding), so that scripted runs dump the same text every time:
// {"music": {"file", "playing", "paused", "loop", "volume", "starts"},
//  "effects": {"volume", "looping": [files, oldest first], "started", "last"}}.
nlohmann::json toJson(const AudioState& state);

} // namespace ve
