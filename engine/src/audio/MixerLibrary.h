#pragma once
// SDL_mixer's functions, looked up in the library loaded at run time rather than with the program. The mixer
// brings twenty-odd libraries (the decoders it was built with, a synthesiser and the toolkit under it), whose
// loading and relocating cost a launch about 10 ms before `main`; loaded on a thread of their own, they cost
// it no waiting. Private to the audio module (the header includes SDL_mixer's).
#include <SDL_mixer.h>

namespace ve {

struct MixerLibrary {
#define VE_MIXER_FUNCTIONS(X)                                                                                          \
    X(Init)                                                                                                            \
    X(Quit)                                                                                                            \
    X(OpenAudio)                                                                                                       \
    X(CloseAudio)                                                                                                      \
    X(AllocateChannels)                                                                                                \
    X(LoadWAV)                                                                                                         \
    X(LoadMUS)                                                                                                         \
    X(FreeChunk)                                                                                                       \
    X(FreeMusic)                                                                                                       \
    X(PlayChannel)                                                                                                     \
    X(PlayMusic)                                                                                                       \
    X(HaltChannel)                                                                                                     \
    X(HaltMusic)                                                                                                       \
    X(Pause)                                                                                                           \
    X(Resume)                                                                                                          \
    X(PauseMusic)                                                                                                      \
    X(ResumeMusic)                                                                                                     \
    X(Playing)                                                                                                         \
    X(PlayingMusic)                                                                                                    \
    X(Volume)                                                                                                          \
    X(VolumeMusic)                                                                                                     \
    X(SetPanning)                                                                                                      \
    X(GetMusicPosition)
#define VE_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    VE_MIXER_FUNCTIONS(VE_MIXER_POINTER)
#undef VE_MIXER_POINTER

    // Starts loading the library on a thread, once; the next `get` waits for it. Started after the GL driver
    // is loaded, since both loadings take the loader's lock.
    static void startLoading();
    // The loaded library, after waiting for its loading; null (logged once) when it cannot be loaded.
    static const MixerLibrary* get();
};

} // namespace ve
