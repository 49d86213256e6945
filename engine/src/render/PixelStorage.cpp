#include "ve/render/PixelStorage.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ve {

namespace {
#if defined(__linux__)
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// A picture from seven eighths of a huge page up gets a mapping of its own.
constexpr std::size_t kOwnMapping = kHugePage / 8 * 7;

// The mapping starts on a huge page's edge and ends where the pixels do, so that the last part, less than a
// huge page, takes small pages and nothing is resident that the picture does not fill; unless that part
// nearly fills a huge page (the menu's sheet of 1.9 MB), which then takes one fault instead of hundreds, for
// an eighth of a huge page at most that the picture leaves unused.
std::size_t mappedLength(std::size_t bytes)
{
    std::size_t length = (bytes + kPage - 1) / kPage * kPage;
    if (std::size_t tail = length % kHugePage; tail >= kOwnMapping)
        length += kHugePage - tail;
    return length;
}
#endif
} // namespace

void* allocatePixelStorage(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= kOwnMapping) {
        // Faulting a picture's pages in 4 KB at a time cost more than decoding it; a huge page is one fault.
        std::size_t length = mappedLength(bytes);
        void* reserved = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (reserved == MAP_FAILED)
            throw std::bad_alloc();
        auto begin = reinterpret_cast<std::uintptr_t>(reserved);
        std::uintptr_t aligned = (begin + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > begin)
            munmap(reserved, aligned - begin);
        if (std::size_t after = begin + length + kHugePage - (aligned + length))
            munmap(reinterpret_cast<void*>(aligned + length), after);
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    if (void* storage = std::malloc(bytes > 0 ? bytes : 1))
        return storage;
    throw std::bad_alloc();
}

void freePixelStorage(void* storage, std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= kOwnMapping) {
        munmap(storage, mappedLength(bytes));
        return;
    }
#endif
    std::free(storage);
}

void discardPixelStorage(void* storage, std::size_t allocated, std::size_t bytes)
{
#if defined(__linux__)
    // Whole huge pages only: a part of one would split it, on the main thread that uploads.
    if (allocated >= kOwnMapping && bytes >= kHugePage)
        madvise(storage, bytes / kHugePage * kHugePage, MADV_DONTNEED);
#else
    (void)storage;
    (void)allocated;
    (void)bytes;
#endif
}

} // namespace ve
