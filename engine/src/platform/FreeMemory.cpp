#include "ve/platform/FreeMemory.h"

#include <condition_variable>
#include <cstdlib> // says which C library this is
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ve {

namespace {

#if defined(__GLIBC__)
// The thread that trims the heap. Giving back the pages of a scene's freed pictures is the kernel's work (1 to 8 ms
// of unmapping and freeing pages) and needs nothing from the frame that asks for it. It is background work: on
// busy processors it waits for the main thread's frames, and as a batch thread it never takes the processor of
// the thread that woke it (a plain thread did, on three busy processors: the frame's wall time then held the trim).
constexpr int kTrimmerNiceness = 10;

class HeapTrimmer {
public:
    static HeapTrimmer& instance()
    {
        // Never destroyed: its thread may still be trimming when the process ends.
        static HeapTrimmer* trimmer = new HeapTrimmer();
        return *trimmer;
    }

    void request()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_bStarted)
                std::thread([this] { work(); }).detach();
            m_bStarted = true;
            m_bRequested = true;
        }
        m_wake.notify_one();
    }

private:
    void work()
    {
        sched_param param{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kTrimmerNiceness);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bRequested; });
            // A request made while trimming runs again after it: more may have been freed since.
            m_bRequested = false;
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStarted = false;
    bool m_bRequested = false;
};
#endif

} // namespace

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
    HeapTrimmer::instance().request();
#endif
}

} // namespace ve
