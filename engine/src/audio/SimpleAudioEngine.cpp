#include "ve/audio/SimpleAudioEngine.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/scene/SceneDump.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace ve {

namespace {

const char* kTag = "audio";
const char* kDumpSection = "sound";
constexpr int kInitialChannels = 32;
// The game stops its effects often; this many at once means something loops without end.
constexpr int kMaxChannels = 256;

SimpleAudioEngine* s_pInstance = nullptr;

int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

struct SimpleAudioEngine::Sound {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;

    ~Sound()
    {
        // Freeing a chunk halts the channels that play it; freeing music halts it.
        if (chunk)
            Mix_FreeChunk(chunk);
        if (music)
            Mix_FreeMusic(music);
    }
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        VE_LOGW(kTag, "no audio (%s): sound is tracked but not heard", SDL_GetError());
    } else {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            VE_LOGW(kTag, "no audio device (%s): sound is tracked but not heard", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            m_bDeviceOpen = true;
            m_vChannelOwners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
        }
    }
    registerDumpSection(kDumpSection, [this]() { return toJson(state()); });
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    unregisterDumpSection(kDumpSection);
    if (!m_bDeviceOpen)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    m_pMusic.reset();
    m_mEffectSounds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SimpleAudioEngine::logOnce(const std::string& file, const std::string& message)
{
    if (m_setFailed.insert(file).second)
        VE_LOGE(kTag, "%s", message.c_str());
}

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
    if (m_bDeviceOpen)
        Mix_HaltMusic();
    m_strMusicFile.clear();
    m_bMusicPaused = false;
    if (path.empty())
        return;
    if (m_bDeviceOpen) {
        if (!m_pMusic || m_pMusic->path != path) {
            m_pMusic.reset();
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            if (!music) {
                logOnce(file, std::string("cannot decode music file \"") + file + "\": " + Mix_GetError());
                return;
            }
            m_pMusic = std::make_unique<Sound>();
            m_pMusic->path = path;
            m_pMusic->music = music;
        }
        Mix_VolumeMusic(mixerVolume(m_fMusicVolume));
        if (Mix_PlayMusic(m_pMusic->music, loop ? -1 : 0) != 0) {
            logOnce(file, std::string("cannot play music file \"") + file + "\": " + Mix_GetError());
            return;
        }
    }
    m_strMusicFile = file;
    m_bMusicLoop = loop;
    ++m_nMusicStarts;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (m_bDeviceOpen)
        Mix_HaltMusic();
    m_strMusicFile.clear();
    m_bMusicPaused = false;
    if (releaseData)
        m_pMusic.reset();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (!isBackgroundMusicPlaying())
        return;
    if (m_bDeviceOpen)
        Mix_PauseMusic();
    m_bMusicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (!m_bMusicPaused)
        return;
    if (m_bDeviceOpen)
        Mix_ResumeMusic();
    m_bMusicPaused = false;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    if (m_strMusicFile.empty() || m_bMusicPaused)
        return false;
    return !m_bDeviceOpen || Mix_PlayingMusic() != 0;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_fMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_bDeviceOpen)
        Mix_VolumeMusic(mixerVolume(m_fMusicVolume));
}

// Effects -------------------------------------------------------------------------------------------------

SimpleAudioEngine::Sound* SimpleAudioEngine::effectSound(const char* file)
{
    std::string path = resolve(file, "effect");
    if (path.empty() || !m_bDeviceOpen)
        return nullptr;
    auto found = m_mEffectSounds.find(path);
    if (found != m_mEffectSounds.end())
        return found->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logOnce(file, std::string("cannot decode effect file \"") + file + "\": " + Mix_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    sound->path = path;
    sound->chunk = chunk;
    Sound* result = sound.get();
    m_mEffectSounds.emplace(path, std::move(sound));
    return result;
}

void SimpleAudioEngine::preloadEffect(const char* file)
{
    effectSound(file);
}

int SimpleAudioEngine::freeChannel()
{
    for (std::size_t channel = 0; channel < m_vChannelOwners.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) == 0)
            return static_cast<int>(channel);
    }
    int count = static_cast<int>(m_vChannelOwners.size());
    if (count >= kMaxChannels)
        return -1;
    m_vChannelOwners.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, kMaxChannels))), 0);
    return static_cast<int>(m_vChannelOwners.size()) > count ? count : -1;
}

unsigned SimpleAudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;
    Sound* sound = nullptr;
    if (m_bDeviceOpen) {
        sound = effectSound(file);
        if (!sound)
            return 0;
    } else if (resolve(file, "effect").empty()) {
        return 0;
    }

    Effect effect;
    effect.file = file;
    effect.loop = loop;
    effect.gain = std::max(gain, 0.0f);
    unsigned id = m_nNextEffectId++;
    if (m_bDeviceOpen) {
        effect.channel = freeChannel();
        if (effect.channel < 0) {
            VE_LOGE(kTag, "no free channel for effect \"%s\"", file);
            return 0;
        }
        // Volume and panning stay on a channel after its sound ends, so both are set before it starts.
        applyEffectVolume(effect);
        float p = std::clamp(pan, -1.0f, 1.0f);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(effect.channel, left, right);
        if (Mix_PlayChannel(effect.channel, sound->chunk, loop ? -1 : 0) < 0) {
            VE_LOGE(kTag, "cannot play effect \"%s\": %s", file, Mix_GetError());
            return 0;
        }
        m_vChannelOwners[static_cast<std::size_t>(effect.channel)] = id;
    }
    ++m_nEffectsStarted;
    m_strLastEffect = file;
    // Without a device nothing measures a one-shot effect, so it is over as soon as it started.
    if (m_bDeviceOpen || loop)
        m_mEffects.emplace(id, std::move(effect));
    return id;
}

void SimpleAudioEngine::applyEffectVolume(const Effect& effect) const
{
    if (m_bDeviceOpen && effect.channel >= 0)
        Mix_Volume(effect.channel, mixerVolume(m_fEffectsVolume * effect.gain));
}

bool SimpleAudioEngine::effectSounding(unsigned id, const Effect& effect) const
{
    if (!m_bDeviceOpen)
        return true;
    return effect.channel >= 0 && m_vChannelOwners[static_cast<std::size_t>(effect.channel)] == id &&
           Mix_Playing(effect.channel) != 0;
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
    if (effectSounding(id, found->second) && m_bDeviceOpen)
        Mix_HaltChannel(found->second.channel);
    m_mEffects.erase(found);
}

void SimpleAudioEngine::stopAllEffects()
{
    if (m_bDeviceOpen)
        Mix_HaltChannel(-1);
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
    pruneEffects();
    for (auto& [id, effect] : m_mEffects) {
        if (m_bDeviceOpen && paused)
            Mix_Pause(effect.channel);
        else if (m_bDeviceOpen)
            Mix_Resume(effect.channel);
        effect.paused = paused;
    }
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    m_fEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    pruneEffects();
    for (const auto& [id, effect] : m_mEffects)
        applyEffectVolume(effect);
}

void SimpleAudioEngine::unloadEffect(const char* file)
{
    if (!file)
        return;
    std::erase_if(m_mEffects, [&](const auto& entry) { return entry.second.file == file; });
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    m_mEffectSounds.erase(path);
}

AudioState SimpleAudioEngine::state() const
{
    pruneEffects();
    AudioState s;
    s.deviceOpen = m_bDeviceOpen;
    s.musicFile = m_strMusicFile;
    s.musicPlaying = isBackgroundMusicPlaying();
    s.musicPaused = m_bMusicPaused;
    s.musicLooping = !m_strMusicFile.empty() && m_bMusicLoop;
    s.musicVolume = m_fMusicVolume;
    s.musicStarts = m_nMusicStarts;
    if (m_bDeviceOpen && m_pMusic && !m_strMusicFile.empty())
        s.musicPosition = Mix_GetMusicPosition(m_pMusic->music);
    s.effectsVolume = m_fEffectsVolume;
    for (const auto& [id, effect] : m_mEffects)
        s.effects.push_back({id, effect.file, effect.loop, effect.paused});
    s.effectsStarted = m_nEffectsStarted;
    s.lastEffect = m_strLastEffect;
    return s;
}

} // namespace ve
