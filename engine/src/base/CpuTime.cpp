/*
 * Measures CPU time used by the calling thread, so time spent sleeping or blocked is not counted.
 */
#include "ve/base/CpuTime.h"

#include <ctime>

namespace ve {

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

} // namespace ve
