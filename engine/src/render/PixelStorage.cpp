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
// Large pictures are discarded in pieces of 2 MB.
constexpr std::size_t kPiece = 2 * 1024 * 1024;

// A picture from seven eighths of 2 MB up gets a mapping of its own.
constexpr std::size_t kOwnMapping = kPiece / 8 * 7;

// Pages made at once, at most: a 2048 x 2048 picture's (the game's largest is under 9 MB). A damaged file may
// claim up to 8192 x 8192 pixels and is refused once its data is read; its 256 MB are not all made resident
// before, only the pages its data reaches as they are written.
constexpr std::size_t kPopulatedAtMost = std::size_t{16} * 1024 * 1024;

std::size_t mappedLength(std::size_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}
#endif
} // namespace

void* allocatePixelStorage(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= kOwnMapping) {
        std::size_t length = mappedLength(bytes);
        void* storage = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (storage == MAP_FAILED)
            throw std::bad_alloc();
#if defined(MADV_POPULATE_WRITE)
        // The decoder writes every page: made in one call, they cost about a third less than faulted in one by
        // one. Not huge pages: on a virtual machine that hands free memory back to its host, a fresh huge page
        // is the host's to back again, slower than the small pages it saves.
        madvise(storage, length < kPopulatedAtMost ? length : kPopulatedAtMost, MADV_POPULATE_WRITE);
#endif
        return storage;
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
    // In whole 2 MB pieces: fewer calls on the main thread that uploads.
    if (allocated >= kOwnMapping && bytes >= kPiece)
        madvise(storage, bytes / kPiece * kPiece, MADV_DONTNEED);
#else
    (void)storage;
    (void)allocated;
    (void)bytes;
#endif
}

} // namespace ve
