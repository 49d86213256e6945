/*
 * Plays one piece of background music and many effects through SDL_mixer, and keeps its own record
 * of both so that the state can be reported even with no sound device. The device is opened at the
 * first need and tried only once per engine. Effect files are decoded once and kept by path,
 * either when first played or ahead of time by a Preloader thread. Each effect gets an id and a
 * channel, and since channels are reused, the channel's recorded owner tells whether an id is
 * still sounding. Records of ended effects are pruned when the state is read or settings change.
 */
#include "ve/audio/SimpleAudioEngine.h"

#include "MixerLibrary.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/scene/SceneDump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <list>
#include <mutex>

namespace ve {

namespace {

const char* kTag = "audio";
const char* kDumpSection = "sound";
// freeChannel doubles this when all are busy: 32, 64, 128, then 256.
constexpr int kInitialChannels = 32;
// The game stops its effects often; this many at once means something loops without end.
constexpr int kMaxChannels = 256;

SimpleAudioEngine* s_pInstance = nullptr;
// Set when a device opens, before any sound exists (the effects' thread starts after it).
const MixerLibrary* s_pMixer = nullptr;

// Maps 0 to 1 onto the mixer's whole-number scale, whose top is 128, so 0.5 gives 64. Values
// outside the range are clamped first.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// Owns one decoded effect or one piece of music. It must be destroyed while the mixer is still
// open, because the destructor calls into it.
struct SimpleAudioEngine::Sound {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;

    ~Sound()
    {
        // Freeing a chunk halts the channels that play it; freeing music halts it.
        if (chunk)
            s_pMixer->FreeChunk(chunk);
        if (music)
            s_pMixer->FreeMusic(music);
    }
};

// An effect's decoding: the chunk, or why there is none.
struct SimpleAudioEngine::Decoded {
    // The name as the game gave it, for messages and the record of failures; path is the resolved
    // one, by which jobs and kept sounds are found.
    std::string file;
    std::string path;
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

// Decodes preloaded effects on a thread of its own, so that launching does not wait for twenty decodings. Only
// file paths, chunks and error texts cross threads, under the lock; the mixer's loader reads nothing but the
// opened device's format, which stays put while the device is open.
class SimpleAudioEngine::Preloader {
public:
    ~Preloader()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock so that the thread cannot check the flag, miss the notification
            // and then sleep for good.
            m_bStopping = true;
        }
        m_wake.notify_all();
        if (m_pThread)
            SDL_WaitThread(m_pThread, nullptr);
        // The thread has ended by now, so the list needs no lock. Chunks that were decoded but
        // never handed over still belong to the jobs and are freed here.
        for (Job& job : m_jobs)
            if (job.chunk)
                s_pMixer->FreeChunk(job.chunk);
    }

    void queue(const std::string& file, const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A path that is still in the list is not queued twice. Jobs may be queued before start;
        // they wait until the thread exists.
        if (std::none_of(m_jobs.begin(), m_jobs.end(), [&](const Job& job) { return job.path == path; }))
            m_jobs.push_back(Job{{file, path, nullptr, {}}, State::Queued});
        m_wake.notify_one();
    }

    void start()
    {
        // An SDL thread, so that SDL frees what it keeps for the thread (the mixer's error text) when it ends.
        if (!m_pThread)
            m_pThread = SDL_CreateThread(
                [](void* preloader) {
                    static_cast<Preloader*>(preloader)->work();
                    return 0;
                },
                "effects", this);
    }

    // The effect's decoding, done here at once when the thread has not begun it, waited for when it has;
    // false when the path was never queued or has been handed over already.
    bool take(const std::string& path, Decoded& result)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto job = find(path);
        if (job == m_jobs.end())
            return false;
        if (job->state == State::Queued) {
            // Moves only the Decoded part out of the job. Once the job is out of the list the
            // thread cannot pick it up, so decoding can go on here without the lock.
            result = std::move(*job);
            m_jobs.erase(job);
            lock.unlock();
            decode(result);
            return true;
        }
        // The iterator stays valid during the wait, since the thread changes a job's fields but
        // never removes it from the list.
        m_done.wait(lock, [&] { return job->state == State::Done; });
        result = std::move(*job);
        m_jobs.erase(job);
        return true;
    }

    // Forgets a queued effect, freeing what was decoded of it.
    void drop(const std::string& path)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto job = find(path);
        if (job == m_jobs.end())
            return;
        // While a job is being decoded the thread holds an iterator to it and will write the
        // result there, so the job may not be erased yet. A queued job can go at once.
        m_done.wait(lock, [&] { return job->state != State::Decoding; });
        if (job->chunk)
            s_pMixer->FreeChunk(job->chunk);
        m_jobs.erase(job);
    }

    // Hands over ownership of the finished chunks without waiting for the rest. Failed decodings
    // are included, with a null chunk and their error text.
    std::vector<Decoded> takeFinished()
    {
        std::vector<Decoded> finished;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto job = m_jobs.begin(); job != m_jobs.end();) {
            if (job->state != State::Done) {
                ++job;
                continue;
            }
            finished.push_back(std::move(*job));
            job = m_jobs.erase(job);
        }
        return finished;
    }

private:
    // A job goes through these in order, and only the thread moves it on. Jobs taken while Queued
    // leave the list without reaching Done.
    enum class State { Queued, Decoding, Done };
    struct Job : Decoded {
        State state = State::Queued;
    };

    // The caller must hold the lock, also for as long as it uses the result.
    std::list<Job>::iterator find(const std::string& path)
    {
        return std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& job) { return job.path == path; });
    }

    static void decode(Decoded& result)
    {
        result.chunk = s_pMixer->LoadWAV(result.path.c_str());
        // SDL keeps its error text per thread, so it has to be read here, on the thread that did
        // the decoding.
        if (!result.chunk)
            result.error = SDL_GetError();
    }

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            auto job =
                std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return j.state == State::Queued; });
            // Checked before any job is begun, so stopping waits for at most the decoding in
            // progress and leaves the queued ones undone.
            if (m_bStopping)
                return;
            if (job == m_jobs.end()) {
                // Waking up proves nothing by itself: the loop searches the list and checks the
                // flag again.
                m_wake.wait(lock);
                continue;
            }
            // A list keeps the job where it is while others come and go.
            job->state = State::Decoding;
            // Decoding works on this copy, so the job itself is read and written only under the
            // lock.
            Decoded result{job->file, job->path, nullptr, {}};
            lock.unlock();
            decode(result);
            lock.lock();
            job->chunk = result.chunk;
            job->error = std::move(result.error);
            job->state = State::Done;
            // Wakes take and drop, which may be waiting for this job.
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    // The thread sleeps on this one until a job is queued or it is told to stop; take and drop
    // wait on m_done for a decoding to finish.
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::list<Job> m_jobs; // in the order they were queued
    SDL_Thread* m_pThread = nullptr;
    bool m_bStopping = false;
};

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!s_pInstance)
        s_pInstance = new SimpleAudioEngine();
    return s_pInstance;
}

void SimpleAudioEngine::end()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    // Begins early so that the library may be ready by the time openDevice asks for it. The device
    // itself is not opened here.
    MixerLibrary::startLoading();
    registerDumpSection(kDumpSection, [this]() { return toJson(state()); });
}

bool SimpleAudioEngine::openDevice() const
{
    if (m_eDevice != Device::Unknown)
        return m_eDevice == Device::Open;
    // Set before trying, so that every failing return below leaves it Closed and later calls
    // neither try nor log again.
    m_eDevice = Device::Closed;
    if (const MixerLibrary* mixer = MixerLibrary::get())
        s_pMixer = mixer;
    else
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        VE_LOGW(kTag, "no audio (%s): sound is tracked but not heard", SDL_GetError());
        return false;
    }
    s_pMixer->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (s_pMixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        VE_LOGW(kTag, "no audio device (%s): sound is tracked but not heard", SDL_GetError());
        // Undoes the steps taken so far, in reverse order.
        s_pMixer->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_eDevice = Device::Open;
    // Sized by what the mixer reports, which may differ from the number asked for. An owner of 0
    // means no effect has used the channel.
    m_vChannelOwners.assign(static_cast<std::size_t>(s_pMixer->AllocateChannels(kInitialChannels)), 0);
    return true;
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    // The section's function holds a pointer to this engine, so it goes first.
    unregisterDumpSection(kDumpSection);
    // The order matters: the preloader's thread uses the mixer and its leftover chunks are freed
    // through it, so it must end before the device closes. Likewise the music and effects below
    // are freed before CloseAudio.
    m_pPreloader.reset();
    if (!deviceOpen())
        return;
    s_pMixer->HaltMusic();
    s_pMixer->HaltChannel(-1);
    m_pMusic.reset();
    m_mEffectSounds.clear();
    s_pMixer->CloseAudio();
    s_pMixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SimpleAudioEngine::logOnce(const std::string& file, const std::string& message)
{
    // The insertion succeeds only the first time, so a file gets one message even if it later
    // fails in another way. preloadEffect also reads this set, to skip files that have failed.
    if (m_setFailed.insert(file).second)
        VE_LOGE(kTag, "%s", message.c_str());
}

// Gives the full path of an existing file, or an empty string after logging why there is none. A
// null or empty name is logged under the empty key, so that message appears once for music and
// effects together.
std::string SimpleAudioEngine::resolve(const char* file, const char* what)
{
    if (!file || !*file) {
        logOnce("", std::string("no ") + what + " file given");
        return {};
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
        logOnce(file, std::string(what) + " file \"" + file + "\" not found");
        return {};
    }
    return path;
}

// Background music ----------------------------------------------------------------------------------------

void SimpleAudioEngine::playBackgroundMusic(const char* file, bool loop)
{
    std::string path = resolve(file, "music");
    bool open = openDevice();
    if (open)
        s_pMixer->HaltMusic();
    // Cleared before anything can fail, so each early return below leaves the engine with no
    // current music. The old piece stops even when the new file is missing.
    m_strMusicFile.clear();
    m_bMusicPaused = false;
    if (path.empty())
        return;
    if (open) {
        // Music that is already loaded is played again without decoding, also after a stop that
        // did not release it.
        if (!m_pMusic || m_pMusic->path != path) {
            m_pMusic.reset();
            Mix_Music* music = s_pMixer->LoadMUS(path.c_str());
            if (!music) {
                logOnce(file, std::string("cannot decode music file \"") + file + "\": " + SDL_GetError());
                return;
            }
            m_pMusic = std::make_unique<Sound>();
            m_pMusic->path = path;
            m_pMusic->music = music;
        }
        s_pMixer->VolumeMusic(mixerVolume(m_fMusicVolume));
        // A loop count of -1 repeats without end; 0 plays the piece once.
        if (s_pMixer->PlayMusic(m_pMusic->music, loop ? -1 : 0) != 0) {
            logOnce(file, std::string("cannot play music file \"") + file + "\": " + SDL_GetError());
            return;
        }
    }
    // Reached when the music has started, or when there is no device and it is only tracked.
    m_strMusicFile = file;
    m_bMusicLoop = loop;
    ++m_nMusicStarts;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (deviceOpen())
        s_pMixer->HaltMusic();
    m_strMusicFile.clear();
    m_bMusicPaused = false;
    // Otherwise the loaded music stays, ready for the next play of the same file.
    if (releaseData)
        m_pMusic.reset();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (!isBackgroundMusicPlaying())
        return;
    if (deviceOpen())
        s_pMixer->PauseMusic();
    m_bMusicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (!m_bMusicPaused)
        return;
    if (deviceOpen())
        s_pMixer->ResumeMusic();
    m_bMusicPaused = false;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    if (m_strMusicFile.empty() || m_bMusicPaused)
        return false;
    // Without a device nothing can tell when the music ends, so it counts as playing until it is
    // stopped. The mixer reports paused music as playing, which is why the flag is checked first.
    return !deviceOpen() || s_pMixer->PlayingMusic() != 0;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Kept even without an open device, since playBackgroundMusic applies it before each start.
    m_fMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen())
        s_pMixer->VolumeMusic(mixerVolume(m_fMusicVolume));
}

// Effects -------------------------------------------------------------------------------------------------

SimpleAudioEngine::Sound* SimpleAudioEngine::effectSound(const char* file)
{
    std::string path = resolve(file, "effect");
    if (path.empty() || !deviceOpen())
        return nullptr;
    // Kept sounds come first, then the preloader's result, and only then a decoding on the spot.
    // The returned pointer belongs to m_mEffectSounds and lasts until the effect is unloaded or
    // the engine ends.
    auto found = m_mEffectSounds.find(path);
    if (found != m_mEffectSounds.end())
        return found->second.get();
    Decoded decoded;
    if (!m_pPreloader || !m_pPreloader->take(path, decoded)) {
        decoded.chunk = s_pMixer->LoadWAV(path.c_str());
        if (!decoded.chunk)
            decoded.error = SDL_GetError();
    }
    // A decoding done on the spot has neither name nor path yet, and keepEffect needs both.
    decoded.file = file;
    decoded.path = path;
    return keepEffect(decoded);
}

SimpleAudioEngine::Sound* SimpleAudioEngine::keepEffect(const Decoded& decoded)
{
    // A failure goes through logOnce, which also keeps preloadEffect from queueing the file again.
    // On success the new Sound takes over the chunk.
    if (!decoded.chunk) {
        logOnce(decoded.file, "cannot decode effect file \"" + decoded.file + "\": " + decoded.error);
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    sound->path = decoded.path;
    sound->chunk = decoded.chunk;
    Sound* result = sound.get();
    m_mEffectSounds[decoded.path] = std::move(sound);
    return result;
}

void SimpleAudioEngine::preloadEffect(const char* file)
{
    std::string path = resolve(file, "effect");
    // Nothing is queued when the device could not be opened, or when the effect is already kept or
    // has failed. A device not yet tried does not prevent queueing; decoding waits for
    // decodePreloadedEffects.
    if (path.empty() || m_eDevice == Device::Closed || m_mEffectSounds.count(path) || m_setFailed.count(file))
        return;
    if (!m_pPreloader)
        m_pPreloader = std::make_unique<Preloader>();
    m_pPreloader->queue(file, path);
}

void SimpleAudioEngine::decodePreloadedEffects()
{
    // Read directly rather than through getInstance, so that this call does not create an engine.
    SimpleAudioEngine* engine = s_pInstance;
    if (!engine || !engine->m_pPreloader)
        return;
    if (!engine->openDevice()) {
        engine->m_pPreloader.reset();
        return;
    }
    // Can be called repeatedly: the thread is started once, and each call collects only what has
    // finished since the last.
    engine->m_pPreloader->start();
    for (const Decoded& decoded : engine->m_pPreloader->takeFinished()) {
        // Replacing a kept sound would free its chunk and halt the channels playing it, so the
        // newcomer is dropped instead.
        if (engine->m_mEffectSounds.count(decoded.path))
            s_pMixer->FreeChunk(decoded.chunk);
        else
            engine->keepEffect(decoded);
    }
}

int SimpleAudioEngine::freeChannel()
{
    for (std::size_t channel = 0; channel < m_vChannelOwners.size(); ++channel) {
        // A paused channel still counts as playing, so a paused effect does not lose its channel.
        if (s_pMixer->Playing(static_cast<int>(channel)) == 0)
            return static_cast<int>(channel);
    }
    int count = static_cast<int>(m_vChannelOwners.size());
    if (count >= kMaxChannels)
        return -1;
    m_vChannelOwners.resize(static_cast<std::size_t>(s_pMixer->AllocateChannels(std::min(count * 2, kMaxChannels))), 0);
    // The first new channel has the old count as its index: growing from 32 to 64 returns 32. If
    // the mixer gave no more channels, the result is -1.
    return static_cast<int>(m_vChannelOwners.size()) > count ? count : -1;
}

unsigned SimpleAudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;
    Sound* sound = nullptr;
    bool open = openDevice();
    if (open) {
        sound = effectSound(file);
        if (!sound)
            return 0;
    } else if (resolve(file, "effect").empty()) {
        // Without a device a missing file still fails, so the game gets 0 just as it would with
        // sound.
        return 0;
    }

    Effect effect;
    effect.file = file;
    effect.loop = loop;
    effect.gain = std::max(gain, 0.0f);
    unsigned id = m_nNextEffectId++;
    if (open) {
        effect.channel = freeChannel();
        if (effect.channel < 0) {
            VE_LOGE(kTag, "no free channel for effect \"%s\"", file);
            return 0;
        }
        // Volume and panning stay on a channel after its sound ends, so both are set before it starts.
        applyEffectVolume(effect);
        float p = std::clamp(pan, -1.0f, 1.0f);
        // Panning only weakens the far side: a pan of 0 gives 255 and 255, 0.5 gives 128 on the
        // left and 255 on the right, and -1 gives 255 and 0.
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
        s_pMixer->SetPanning(effect.channel, left, right);
        if (s_pMixer->PlayChannel(effect.channel, sound->chunk, loop ? -1 : 0) < 0) {
            VE_LOGE(kTag, "cannot play effect \"%s\": %s", file, SDL_GetError());
            return 0;
        }
        // Recorded once the sound has started. An earlier effect that used this channel no longer
        // matches and counts as over.
        m_vChannelOwners[static_cast<std::size_t>(effect.channel)] = id;
    }
    ++m_nEffectsStarted;
    m_strLastEffect = file;
    // Without a device nothing measures a one-shot effect, so it is over as soon as it started.
    if (open || loop)
        m_mEffects.emplace(id, std::move(effect));
    // For a one-shot without a device the id is not in the map, so stopping it later simply does
    // nothing.
    return id;
}

void SimpleAudioEngine::applyEffectVolume(const Effect& effect) const
{
    // A gain above 1 can make up for a low effects volume, but the product is capped: 0.5 times 3
    // plays at full volume.
    if (deviceOpen() && effect.channel >= 0)
        s_pMixer->Volume(effect.channel, mixerVolume(m_fEffectsVolume * effect.gain));
}

bool SimpleAudioEngine::effectSounding(unsigned id, const Effect& effect) const
{
    // Without a device only looping effects are recorded, and they last until they are stopped.
    if (!deviceOpen())
        return true;
    // Checking the owner as well matters because the channel may by now be playing a later effect.
    return effect.channel >= 0 && m_vChannelOwners[static_cast<std::size_t>(effect.channel)] == id &&
           s_pMixer->Playing(effect.channel) != 0;
}

void SimpleAudioEngine::pruneEffects() const
{
    std::erase_if(m_mEffects, [this](const auto& entry) { return !effectSounding(entry.first, entry.second); });
}

void SimpleAudioEngine::stopEffect(unsigned id)
{
    auto found = m_mEffects.find(id);
    if (found == m_mEffects.end())
        return;
    // An effect that has ended must not halt its old channel, which could cut off another effect.
    if (effectSounding(id, found->second) && deviceOpen())
        s_pMixer->HaltChannel(found->second.channel);
    m_mEffects.erase(found);
}

void SimpleAudioEngine::stopAllEffects()
{
    if (deviceOpen())
        s_pMixer->HaltChannel(-1);
    m_mEffects.clear();
}

void SimpleAudioEngine::pauseAllEffects()
{
    setEffectsPaused(true);
}

void SimpleAudioEngine::resumeAllEffects()
{
    setEffectsPaused(false);
}

void SimpleAudioEngine::setEffectsPaused(bool paused)
{
    // After pruning, the remaining effects own their channels, so pausing or resuming cannot touch
    // a channel that has passed to another effect.
    pruneEffects();
    for (auto& [id, effect] : m_mEffects) {
        if (deviceOpen() && paused)
            s_pMixer->Pause(effect.channel);
        else if (deviceOpen())
            s_pMixer->Resume(effect.channel);
        effect.paused = paused;
    }
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    m_fEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // Ended effects go first, so that their gains are not applied to channels now used by others.
    pruneEffects();
    for (const auto& [id, effect] : m_mEffects)
        applyEffectVolume(effect);
}

void SimpleAudioEngine::unloadEffect(const char* file)
{
    if (!file)
        return;
    // Records are matched by the name given to playEffect, while the sound is found by its full
    // path.
    std::erase_if(m_mEffects, [&](const auto& entry) { return entry.second.file == file; });
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (m_pPreloader)
        m_pPreloader->drop(path);
    // Destroying the Sound frees its chunk, which halts the channels still playing it.
    m_mEffectSounds.erase(path);
}

AudioState SimpleAudioEngine::state() const
{
    pruneEffects();
    AudioState s;
    // Opens the device if that has not been tried yet, so the report gives a definite answer.
    s.deviceOpen = openDevice();
    s.musicFile = m_strMusicFile;
    s.musicPlaying = isBackgroundMusicPlaying();
    s.musicPaused = m_bMusicPaused;
    // The loop flag keeps its value after a stop, so it is reported only while there is current
    // music.
    s.musicLooping = !m_strMusicFile.empty() && m_bMusicLoop;
    s.musicVolume = m_fMusicVolume;
    s.musicStarts = m_nMusicStarts;
    if (deviceOpen() && m_pMusic && !m_strMusicFile.empty())
        s.musicPosition = s_pMixer->GetMusicPosition(m_pMusic->music);
    s.effectsVolume = m_fEffectsVolume;
    for (const auto& [id, effect] : m_mEffects)
        s.effects.push_back({id, effect.file, effect.loop, effect.paused});
    s.effectsStarted = m_nEffectsStarted;
    s.lastEffect = m_strLastEffect;
    return s;
}

} // namespace ve
