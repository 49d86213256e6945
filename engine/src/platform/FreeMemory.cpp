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
    // move the next pictures back into the heap. Only whole sheets and backgrounds are mapped apart: every
    // mapped block faults its pages in anew when it is first written, and below a few megabytes (stroke canvases,
    // small pictures, the driver's render targets) that cost the frames more than the memory it gave back.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ve
