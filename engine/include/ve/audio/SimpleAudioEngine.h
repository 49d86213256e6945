#pragma once
// The game's sound: one background track and any number of short effects, mixed by SDL_mixer.
//
// File names resolve through FileUtils. A missing or undecodable file logs one line (once per file) and plays
// nothing. When no audio device can be opened (a machine without sound; tests and headless runs use SDL's
// dummy driver, which always opens) the engine keeps working silently and still tracks what would play. The
// mixer's library loads on a thread from the engine's making, and the device opens when a sound is first
// played or the state first asked for; until then nothing sounds, so there is nothing to stop or pause.
// Main thread only.
#include "ve/audio/AudioState.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ve {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything, frees every sound and closes the device; the next getInstance starts afresh.
    static void end();

    // Background music --------------------------------------------------------------------------------
    // Starts the track from its beginning, replacing the current one.
    void playBackgroundMusic(const char* file, bool loop = false);
    // Stops the track; releasing the data also frees the decoded track, so the next play reloads it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0 silences the track without stopping it; it keeps its position.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_fMusicVolume; }

    // Effects -----------------------------------------------------------------------------------------
    // A missing file is reported at once; the decoding waits for decodePreloadedEffects, or for the first
    // play of the effect, which decodes it then.
    void preloadEffect(const char* file);
    // From the director before every frame after the first: the preloaded effects decode on a thread of
    // their own, and what it has finished is taken over here. Does nothing while there is no audio engine.
    static void decodePreloadedEffects();
    // Returns the effect's id (never 0), or 0 when nothing plays. Pan runs from -1 (left) to 1 (right); gain
    // scales the effects volume for this effect. The mixer plays every sound at its own pitch, so pitch is
    // only recorded.
    unsigned playEffect(const char* file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_fEffectsVolume; }
    // Stops the effects that use the file and frees its data.
    void unloadEffect(const char* file);

    AudioState state() const;

    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

private:
    struct Sound;
    struct Decoded;
    class Preloader;
    struct Effect {
        std::string file;
        int channel = -1;
        bool loop = false;
        bool paused = false;
        float gain = 1;
    };

    SimpleAudioEngine();
    ~SimpleAudioEngine();
    // The decoded effect for a name, loading it on first use; null (logged once) when it cannot be had.
    Sound* effectSound(const char* file);
    // Keeps a decoded effect, or logs (once) why it did not decode.
    Sound* keepEffect(const Decoded& decoded);
    std::string resolve(const char* file, const char* what);
    // Logs the message for the first failure of a file only, so that a handler that plays a missing sound
    // on every touch does not flood the log.
    void logOnce(const std::string& file, const std::string& message);
    // Drops the effects whose sound has ended.
    void pruneEffects() const;
    bool effectSounding(unsigned id, const Effect& effect) const;
    // A channel that plays nothing, adding channels when all are busy; -1 when there can be no more.
    int freeChannel();
    void applyEffectVolume(const Effect& effect) const;
    void setEffectsPaused(bool paused);

    enum class Device { Unknown, Open, Closed };
    // Opens the device the first time (waiting for the mixer's library); true when it is open.
    bool openDevice() const;
    bool deviceOpen() const { return m_eDevice == Device::Open; }

    mutable Device m_eDevice = Device::Unknown;
    std::unique_ptr<Sound> m_pMusic;
    std::string m_strMusicFile;
    bool m_bMusicLoop = false;
    bool m_bMusicPaused = false;
    float m_fMusicVolume = 1;
    unsigned m_nMusicStarts = 0;

    std::map<std::string, std::unique_ptr<Sound>> m_mEffectSounds; // by full path
    mutable std::map<unsigned, Effect> m_mEffects;                 // by id, ids grow
    mutable std::vector<unsigned> m_vChannelOwners;                // effect id per mixer channel, 0 for none
    unsigned m_nNextEffectId = 1;
    unsigned m_nEffectsStarted = 0;
    std::string m_strLastEffect;
    float m_fEffectsVolume = 1;
    std::set<std::string> m_setFailed;
    std::unique_ptr<Preloader> m_pPreloader; // made by the first preload
};

} // namespace ve
