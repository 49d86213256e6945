#include "MixerLibrary.h"

#include "ve/base/Log.h"

#include <dlfcn.h>

#include <string>
#include <thread>

namespace ve {

namespace {

constexpr const char* kTag = "audio";
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loading {
    MixerLibrary library;
    bool loaded = false;
    std::string error;
    std::thread thread;
    bool waited = false;

    ~Loading()
    {
        // A launch that ends before any sound was asked for still lets the loading finish.
        if (thread.joinable())
            thread.join();
    }

    void load()
    {
        // The library stays loaded for the life of the process: each new audio engine finds it. Bound lazily:
        // several of the libraries it brings (a database, a line editor) are never called, and binding their
        // calls at once cost about 1.5 ms more.
        void* handle = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = why ? why : kLibrary;
            return;
        }
#define VE_MIXER_LOOKUP(name)                                                                                          \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "Mix_" #name));                              \
    if (!library.name) {                                                                                               \
        error = std::string(kLibrary) + " has no Mix_" #name;                                                          \
        return;                                                                                                        \
    }
        VE_MIXER_FUNCTIONS(VE_MIXER_LOOKUP)
#undef VE_MIXER_LOOKUP
        loaded = true;
    }
};

Loading& loading()
{
    static Loading s_loading;
    return s_loading;
}

} // namespace

void MixerLibrary::startLoading()
{
    Loading& l = loading();
    if (!l.waited && !l.thread.joinable())
        l.thread = std::thread([&l] { l.load(); });
}

const MixerLibrary* MixerLibrary::get()
{
    Loading& l = loading();
    if (!l.waited) {
        if (!l.thread.joinable())
            l.load();
        else
            l.thread.join();
        l.waited = true;
        if (!l.loaded)
            VE_LOGW(kTag, "no sound mixer (%s): sound is tracked but not heard", l.error.c_str());
    }
    return l.loaded ? &l.library : nullptr;
}

} // namespace ve
