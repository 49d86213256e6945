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
// Whether the launch raised the heap's thresholds, and the room in huge pages while it lasts.
bool g_bOpen = false;
void* g_pRoom = nullptr;
std::size_t g_uRoomBytes = 0;
} // namespace

void prepareLaunchHeap()
{
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::size_t kHugePage = 2u << 20;
    // The menu's sheet, the headless framebuffer (4 MB) and the driver's and its compiler's blocks fit: with 20 MB a
    // launch took 1,600 page faults more, with 30 MB about 200 fewer.
    constexpr std::size_t kRoom = 26u << 20;
    // glibc gives a block above its threshold a mapping of its own and, once such a block is freed, raises the
    // threshold to its size (for blocks of up to 32 MB) and the heap's trimming threshold to twice that. Freeing
    // one of 31 MB does now what the game's first large free would do later, so that the room below comes from the
    // heap and stays there when freed. (The host then maps blocks of 4 MB and more apart, mapLargeBlocksApart: the
    // menu's background is not in the room; the sheet, the framebuffer and the driver's own blocks are.)
    void* volatile first = std::malloc(31u << 20);
    std::free(first);
    g_bOpen = true;
    void* room = std::malloc(kRoom);
    if (!room)
        return;
    std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) / kHugePage * kHugePage;
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(room) + kRoom) / kHugePage * kHugePage;
    // Nothing is resident until it is written; what is written comes in whole huge pages.
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0) {
        g_pRoom = reinterpret_cast<void*>(begin);
        g_uRoomBytes = end - begin;
    }
    std::free(room);
#endif
}

void endLaunchHeap()
{
    if (!g_bOpen)
        return;
#if defined(__linux__) && defined(__GLIBC__)
    // What the launch wrote stays in its huge pages until freed and trimmed; what is written from now on comes in
    // small pages again, so that a few small blocks left there later do not each hold 2 MB.
    if (g_pRoom)
        madvise(g_pRoom, g_uRoomBytes, MADV_NOHUGEPAGE);
    // The heap's free top is given back at once again, as before the launch raised the threshold (to glibc's
    // default, 128 KB): up to 62 MB of it would otherwise stay resident until the next trim.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    g_bOpen = false;
    g_pRoom = nullptr;
    // The launch's free blocks in the room are handed back now, splitting its huge pages, rather than once the
    // first scene has gone.
    returnFreeMemory();
}

} // namespace ve
