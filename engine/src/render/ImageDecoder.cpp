#include "ve/render/ImageDecoder.h"

#include <algorithm>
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

DecodeJob::~DecodeJob()
{
    // The last owner is the only thread left that sees the job.
    if (m_bStarted)
        ImageDecoder::getInstance()->release(m_uPixelBytes);
}

bool DecodeJob::isDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bDone;
}

void DecodeJob::wait()
{
    // A queued job may wait behind the lead for uploads that only this (the main) thread makes.
    if (ImageDecoder::getInstance()->take(this)) {
        decode();
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_bDone; });
}

void DecodeJob::decode()
{
    // Nobody else touches the job's bytes and results until it is marked done.
    ok = image.initWithImageData(m_vBytes.data(), m_vBytes.size(), m_strName, &error);
    std::vector<unsigned char>().swap(m_vBytes);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
    }
    m_doneSignal.notify_all();
}

ImageDecoder* ImageDecoder::getInstance()
{
    // Never destroyed: its threads may still be decoding when the process ends.
    static ImageDecoder* instance = new ImageDecoder();
    return instance;
}

std::shared_ptr<DecodeJob> ImageDecoder::submit(std::vector<unsigned char> bytes, const std::string& name,
                                                std::size_t pixelBytes)
{
    auto job = std::make_shared<DecodeJob>();
    job->m_vBytes = std::move(bytes);
    job->m_strName = name;
    job->m_uPixelBytes = pixelBytes;
    start();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void ImageDecoder::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bStarted)
        for (unsigned i = 0; i < kWorkers; ++i)
            std::thread([this] { work(); }).detach();
    m_bStarted = true;
}

std::size_t ImageDecoder::getLiveBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uLiveBytes;
}

bool ImageDecoder::take(DecodeJob* job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_queue.begin(), m_queue.end(), [job](const auto& queued) { return queued.get() == job; });
    if (it == m_queue.end())
        return false;
    m_queue.erase(it);
    job->m_bStarted = true;
    m_uLiveBytes += job->m_uPixelBytes;
    return true;
}

void ImageDecoder::release(std::size_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uLiveBytes -= std::min(bytes, m_uLiveBytes);
    }
    m_wake.notify_all();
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
            m_wake.wait(lock, [this] { return !m_queue.empty() && m_uLiveBytes < kLeadBytes; });
            job = std::move(m_queue.front());
            m_queue.pop_front();
            job->m_bStarted = true;
            m_uLiveBytes += job->m_uPixelBytes;
        }
        job->decode();
    }
}

} // namespace ve
