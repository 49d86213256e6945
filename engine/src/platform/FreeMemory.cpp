#include "ve/platform/FreeMemory.h"

#include <cstdlib> // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ve {

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from raising it after each large block is freed, which would
    // move the next pictures back into the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ve
