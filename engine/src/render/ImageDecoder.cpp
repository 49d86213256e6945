#include "ve/render/ImageDecoder.h"

#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ve {

namespace {
// Two are enough to keep ahead of a fade's first half; more would only crowd a phone's cores.
constexpr unsigned kWorkers = 2;
// Decoding is background work: on busy processors the main thread's frames go first.
constexpr int kWorkerNiceness = 10;
} // namespace

bool DecodeJob::isDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bDone;
}

void DecodeJob::wait() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_bDone; });
}

ImageDecoder* ImageDecoder::getInstance()
{
    // Never destroyed: its threads may still be decoding when the process ends.
    static ImageDecoder* instance = new ImageDecoder();
    return instance;
}

std::shared_ptr<DecodeJob> ImageDecoder::submit(std::vector<unsigned char> bytes, const std::string& name)
{
    auto job = std::make_shared<DecodeJob>();
    job->m_vBytes = std::move(bytes);
    job->m_strName = name;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
        if (!m_bStarted)
            for (unsigned i = 0; i < kWorkers; ++i)
                std::thread([this] { work(); }).detach();
        m_bStarted = true;
    }
    m_wake.notify_one();
    return job;
}

void ImageDecoder::work()
{
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Nobody else touches the job's bytes and results until it is marked done.
        job->ok = job->image.initWithImageData(job->m_vBytes.data(), job->m_vBytes.size(), job->m_strName, &job->error);
        std::vector<unsigned char>().swap(job->m_vBytes);
        {
            std::lock_guard<std::mutex> lock(job->m_mutex);
            job->m_bDone = true;
        }
        job->m_doneSignal.notify_all();
    }
}

} // namespace ve
