#include "ve/platform/LaunchHeap.h"

#include "ve/platform/FreeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib> // says which C library this is

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace ve {

namespace {
// Whether the launch raised the heap's thresholds.
bool g_bOpen = false;
} // namespace

void prepareLaunchHeap()
{
#if defined(__linux__) && defined(__GLIBC__)
    // The menu's two textures (the background's 7 MB and the sheet), the headless framebuffer (4 MB) and the
    // driver's and its compiler's blocks: a launch writes all but about 1 MB of it.
    constexpr std::size_t kRoom = 26u << 20;
    // glibc gives a block above its threshold a mapping of its own and, once such a block is freed, raises the
    // threshold to its size (for blocks of up to 32 MB) and the heap's trimming threshold to twice that. Freeing
    // one of 31 MB does now what the game's first large free would do later, so that the room below comes from the
    // heap and stays there when freed. (The host then maps blocks of 4 MB and more apart, mapLargeBlocksApart, but
    // the library maps a block only when the heap's free top cannot hold it: while the room is free, it does.)
    void* volatile first = std::malloc(31u << 20);
    std::free(first);
    g_bOpen = true;
    void* room = std::malloc(kRoom);
    if (!room)
        return;
#if defined(MADV_POPULATE_WRITE)
    // Its pages are made in one call, not faulted in one by one as they are first written. Not in huge pages: on
    // a virtual machine that hands free memory back to its host, a fresh huge page is the host's to back again,
    // and a launch after a pause took two to three times as long with them.
    constexpr std::size_t kPage = 4096;
    std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(room) + kPage - 1) / kPage * kPage;
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(room) + kRoom) / kPage * kPage;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    std::free(room);
#endif
}

void endLaunchHeap()
{
    if (!g_bOpen)
        return;
#if defined(__linux__) && defined(__GLIBC__)
    // The heap's free top is given back at once again, as before the launch raised the threshold (to glibc's
    // default, 128 KB): up to 62 MB of it would otherwise stay resident until the next trim.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    g_bOpen = false;
    // The launch's free blocks in the room are handed back now rather than once the first scene has gone.
    returnFreeMemory();
}

} // namespace ve
