#include "ve/render/ImageDecoder.h"

#include "ve/platform/FreeMemory.h"
#include "ve/platform/SharedContext.h"
#include "ve/render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <string>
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

// The driver holds the lock of the textures it shares for the whole of a call that fills one: the pixels go in
// in strips of about this much, so that the main thread's next draw, which takes that lock, waits a short
// strip at most.
constexpr std::size_t kStripBytes = 1u << 20;

// A `wide` x `high` texture of the calling thread's context, with a texture's drawing state, whose strips of rows
// `fill` copies in (the first row and how many; false when the pixels turn out damaged), its making finished. 0
// when the driver refuses or the pixels are damaged.
template <typename Fill> GLuint makeTextureBy(int wide, int high, Fill&& fill)
{
    while (glGetError() != GL_NO_ERROR)
        continue;
    GLuint name = Texture2D::generateName();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, wide, high, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t rowBytes = static_cast<std::size_t>(wide) * 4;
    const int rows = static_cast<int>(std::max<std::size_t>(kStripBytes / rowBytes, 1));
    bool whole = true;
    for (int row = 0; whole && row < high; row += rows)
        whole = fill(row, std::min(rows, high - row));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR || !whole) {
        glDeleteTextures(1, &name);
        return 0;
    }
    // Done here, the main context draws it as soon as it takes it, with nothing to check: checking a fence
    // there took the display's lock, which this thread holds while it ends a storage hold (up to 4.6 ms).
    glFinish();
    return name;
}

// The picture (none for blank storage) as a texture. 0 when the driver refuses: the main thread then uploads the
// pixels itself and logs why.
GLuint makeTexture(int wide, int high, const std::uint8_t* pixels)
{
    const std::size_t rowBytes = static_cast<std::size_t>(wide) * 4;
    return makeTextureBy(wide, high, [&](int row, int rows) {
        if (pixels)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, wide, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels + row * rowBytes);
        return true;
    });
}

// A picture ImageStrips reads (begun) as a texture, each strip of rows inflated just before it is copied in. 0
// when the picture turns out damaged or the driver refuses: it is then decoded whole.
GLuint makeTextureInStrips(ImageStrips& strips)
{
    const int wide = strips.getWidth();
    const std::size_t rowBytes = static_cast<std::size_t>(wide) * 4;
    std::vector<std::uint8_t> strip;
    return makeTextureBy(wide, strips.getHeight(), [&](int row, int rows) {
        strip.resize((rowBytes + 1) * static_cast<std::size_t>(rows));
        if (strips.read(strip.data(), rows) != rows)
            return false;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, wide, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        return true;
    });
}
} // namespace

DecodeJob::~DecodeJob()
{
    // The last owner is the only thread left that sees the job.
    if (m_bStarted && !m_bLeadReleased)
        ImageDecoder::getInstance()->release(m_uPixelBytes);
}

GLuint DecodeJob::takeTexture(unsigned generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One of another generation belongs to a context that has gone with its objects.
    GLuint texture = m_uTextureGeneration == generation ? m_uTexture : 0;
    m_uTexture = 0;
    return texture;
}

bool DecodeJob::hasTexture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uTexture != 0;
}

GLuint DecodeJob::abandon(unsigned generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bAbandoned = true;
    GLuint texture = m_uTextureGeneration == generation ? m_uTexture : 0;
    m_uTexture = 0;
    return texture;
}

bool DecodeJob::isDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bDone;
}

void DecodeJob::wait()
{
    // A queued job may wait behind the lead for uploads that only this (the main) thread makes.
    ImageDecoder* decoder = ImageDecoder::getInstance();
    if (decoder->take(this)) {
        decode();
        finish(0, 0);
        return;
    }
    decoder->hurry(this);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_bDone; });
}

void DecodeJob::decodeLeftBytes()
{
    if (m_pStrips) {
        m_pStrips.reset();
        decode();
    }
}

void DecodeJob::decode()
{
    // Nobody else touches the job's bytes and results until it is marked done.
    ok = image.initWithImageData(m_vBytes.data(), m_vBytes.size(), m_strName, &error);
    std::vector<unsigned char>().swap(m_vBytes);
}

bool DecodeJob::finish(GLuint texture, unsigned generation)
{
    if (texture)
        image = Image();
    bool kept = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
        if (texture && m_bAbandoned) {
            glDeleteTextures(1, &texture);
            kept = false;
        } else {
            m_uTexture = texture;
            m_uTextureGeneration = generation;
        }
        m_bLeadReleased = texture != 0;
    }
    if (texture)
        ImageDecoder::getInstance()->release(m_uPixelBytes);
    m_doneSignal.notify_all();
    return kept;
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
        (m_bFramesRunning ? m_held : m_queue).push_back(job);
    }
    if (!m_bFramesRunning)
        m_wake.notify_one();
    return job;
}

std::shared_ptr<DecodeJob> ImageDecoder::submitBlank(int wide, int high)
{
    if (!isUploading())
        return nullptr;
    auto job = std::make_shared<DecodeJob>();
    job->m_nBlankWide = wide;
    job->m_nBlankHigh = high;
    // What the main thread logs should the thread make none.
    job->error = "no storage could be made for a " + std::to_string(wide) + " x " + std::to_string(high) + " texture";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploads.push_back(job);
    }
    m_uploadWake.notify_one();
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

void ImageDecoder::setSharedUploads(bool on)
{
    m_bUploadsWanted = on;
    if (!on)
        stopUploads();
}

void ImageDecoder::prepareUploads()
{
    if (!m_bUploadsWanted || m_uShareGeneration == getGLGeneration())
        return;
    SharedContext::Source source = SharedContext::current();
    if (!source.context)
        return;
    start();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bUploaderStarted)
            std::thread([this] { upload(); }).detach();
        m_bUploaderStarted = true;
        m_shareSource = source;
        m_uUploadGeneration = m_uShareGeneration = getGLGeneration();
        ++m_uUploadRound;
    }
    m_wake.notify_all();
    // A thread that has let a context go before sleeps until it is told of the new one.
    m_uploadWake.notify_one();
}

bool ImageDecoder::isUploading() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bUploaderReady && m_uUploadGeneration == getGLGeneration();
}

bool ImageDecoder::deleteTexture(GLuint texture)
{
    if (!isUploading())
        return false;
    m_vDeletedThisFrame.push_back(texture);
    return true;
}

void ImageDecoder::handOverDeletedTextures()
{
    if (!m_vDeletedLastFrame.empty()) {
        std::vector<GLuint> held;
        std::vector<std::unique_ptr<StorageHold>> holds;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (GLuint name : m_vDeletedLastFrame) {
                if (auto it = m_mStorageHolds.find(name); it != m_mStorageHolds.end()) {
                    held.push_back(name);
                    holds.push_back(std::move(it->second));
                    m_mStorageHolds.erase(it);
                } else {
                    m_vTexturesToDelete.push_back(name);
                }
            }
        }
        // Before their holds end: this context's views of them go with the names, their storage stays.
        if (!held.empty())
            glDeleteTextures(static_cast<GLsizei>(held.size()), held.data());
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::move(holds.begin(), holds.end(), std::back_inserter(m_vHoldsToEnd));
        }
        m_uploadWake.notify_one();
        m_vDeletedLastFrame.clear();
    }
    m_vDeletedLastFrame.swap(m_vDeletedThisFrame);
}

void ImageDecoder::handOverDecoded(bool switchStarted)
{
    m_bFramesRunning = true;
    // The textures let go this frame are freed in the next (handOverDeletedTextures), and a scene that starts to
    // leave gives back what it no longer shows in the fade's first frame: new ones wait for that.
    const bool switchJustStarted = m_bSwitchStartedLastFrame;
    m_bSwitchStartedLastFrame = switchStarted;
    if (switchStarted || switchJustStarted || !m_vDeletedLastFrame.empty())
        return;
    bool decodings = false, uploads = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        decodings = !m_held.empty();
        m_queue.insert(m_queue.end(), std::make_move_iterator(m_held.begin()), std::make_move_iterator(m_held.end()));
        m_held.clear();
        uploads = !m_decoded.empty();
        m_uploads.insert(m_uploads.end(), std::make_move_iterator(m_decoded.begin()),
                         std::make_move_iterator(m_decoded.end()));
        m_decoded.clear();
    }
    if (decodings)
        m_wake.notify_all();
    if (uploads)
        m_uploadWake.notify_one();
}

void ImageDecoder::hurry(DecodeJob* job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One still decoding goes over as it is done.
        job->m_bWaitedFor = true;
        auto waited = [job](const auto& queued) { return queued.get() == job; };
        auto it = std::find_if(m_decoded.begin(), m_decoded.end(), waited);
        if (it == m_decoded.end())
            return;
        m_uploads.push_front(std::move(*it));
        m_decoded.erase(it);
    }
    m_uploadWake.notify_one();
}

std::size_t ImageDecoder::getStorageHolds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mStorageHolds.size() + m_vHoldsToEnd.size();
}

void ImageDecoder::stopUploads()
{
    std::vector<GLuint> pending;
    pending.swap(m_vDeletedLastFrame);
    pending.insert(pending.end(), m_vDeletedThisFrame.begin(), m_vDeletedThisFrame.end());
    m_vDeletedThisFrame.clear();
    std::unordered_map<GLuint, std::unique_ptr<StorageHold>> holds;
    std::vector<std::unique_ptr<StorageHold>> holdsToEnd;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_uShareGeneration = 0;
        holds.swap(m_mStorageHolds);
        holdsToEnd.swap(m_vHoldsToEnd);
        if (!m_shareSource.context && pending.empty())
            return;
        m_shareSource = {};
        pending.insert(pending.end(), m_vTexturesToDelete.begin(), m_vTexturesToDelete.end());
        m_vTexturesToDelete.clear();
        ++m_uUploadRound;
        m_uploadWake.notify_one();
        // A context being made now shares with the one going; it is let go at once.
        m_madeSignal.wait(lock, [this] { return m_nContextsBeingMade == 0; });
    }
    m_wake.notify_all();
    // The context they belong to is the one current, still.
    if (!pending.empty())
        glDeleteTextures(static_cast<GLsizei>(pending.size()), pending.data());
}

std::size_t ImageDecoder::getLiveBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uLiveBytes;
}

bool ImageDecoder::take(DecodeJob* job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto same = [job](const auto& queued) { return queued.get() == job; };
    if (auto it = std::find_if(m_held.begin(), m_held.end(), same); it != m_held.end())
        m_held.erase(it);
    else if (auto queued = std::find_if(m_queue.begin(), m_queue.end(), same); queued != m_queue.end())
        m_queue.erase(queued);
    else
        return false;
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
            // Nor while the uploading thread frees textures: what a leaving scene gave back goes first.
            m_wake.wait(lock, [this] {
                return !m_queue.empty() && m_uLiveBytes < kLeadBytes && m_vTexturesToDelete.empty() &&
                       m_vHoldsToEnd.empty() && !m_bFreeing;
            });
            job = std::move(m_queue.front());
            m_queue.pop_front();
            job->m_bStarted = true;
            m_uLiveBytes += job->m_uPixelBytes;
        }
        bool uploading = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            uploading = m_bUploaderReady;
        }
        // A picture the uploading thread can inflate strip by strip into its texture goes to it as it is, so
        // that its whole pixels never sit beside the texture nor wait decoded for the frame's hand-over.
        auto strips = uploading ? std::make_unique<ImageStrips>() : nullptr;
        if (strips && strips->begin(job->m_vBytes.data(), job->m_vBytes.size()))
            job->m_pStrips = std::move(strips);
        else
            job->decode();
        bool handed = false, waitedFor = false;
        if (job->ok || job->m_pStrips) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bUploaderReady) {
                waitedFor = job->m_bWaitedFor;
                if (waitedFor)
                    m_uploads.push_front(job);
                else
                    m_decoded.push_back(job);
                handed = true;
            }
        }
        if (waitedFor)
            m_uploadWake.notify_one();
        if (!handed) {
            job->decodeLeftBytes();
            job->finish(0, 0);
        }
    }
}

void ImageDecoder::upload()
{
    // At the frames' priority: while it fills a texture the driver holds a lock the next frame's draw waits
    // for, which a thread that yields to everything else might hold for long.
    std::unique_ptr<SharedContext> context; // current on this thread
    SharedContext::Source sharing;          // what it shares with
    unsigned round = 0, generation = 0;
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        std::vector<GLuint> toDelete;
        std::vector<std::unique_ptr<StorageHold>> holdsToEnd;
        std::unordered_map<GLuint, std::unique_ptr<StorageHold>> staleHolds;
        std::deque<std::shared_ptr<DecodeJob>> orphans;
        SharedContext::Source next;
        bool switching = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_uploadWake.wait(lock, [&] {
                return round != m_uUploadRound || !m_vTexturesToDelete.empty() || !m_vHoldsToEnd.empty() ||
                       !m_uploads.empty();
            });
            if (round != m_uUploadRound) {
                round = m_uUploadRound;
                next = m_shareSource;
                switching = !(next == sharing);
                if (switching) {
                    generation = m_uUploadGeneration;
                    m_bUploaderReady = false;
                    // Pictures waiting for the old context are the main thread's to upload; the storage of
                    // what it made since the main thread let go of its holds is let go here.
                    orphans.swap(m_uploads);
                    std::move(m_decoded.begin(), m_decoded.end(), std::back_inserter(orphans));
                    m_decoded.clear();
                    staleHolds.swap(m_mStorageHolds);
                    if (next.context)
                        ++m_nContextsBeingMade;
                }
            } else if (!m_vTexturesToDelete.empty() || !m_vHoldsToEnd.empty()) {
                toDelete.swap(m_vTexturesToDelete);
                holdsToEnd.swap(m_vHoldsToEnd);
                m_bFreeing = true;
            } else {
                job = std::move(m_uploads.front());
                m_uploads.pop_front();
            }
        }
        if (job) {
            GLuint texture = 0;
            if (job->m_nBlankWide > 0) {
                texture = context ? makeTexture(job->m_nBlankWide, job->m_nBlankHigh, nullptr) : 0;
            } else {
                if (job->m_pStrips && context && (texture = makeTextureInStrips(*job->m_pStrips)) != 0) {
                    job->ok = true;
                    job->m_pStrips.reset();
                    std::vector<unsigned char>().swap(job->m_vBytes);
                }
                // One that could not go in strips (damaged on the way) is decoded whole, as any other.
                job->decodeLeftBytes();
                if (!texture && context && job->ok)
                    texture = makeTexture(job->image.getWidth(), job->image.getHeight(), job->image.getData().data());
            }
            // Held before the main thread can have it.
            if (std::unique_ptr<StorageHold> hold = texture ? StorageHold::take(texture) : nullptr) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_mStorageHolds[texture] = std::move(hold);
            }
            if (!job->finish(texture, generation)) {
                std::unique_ptr<StorageHold> abandoned;
                std::lock_guard<std::mutex> lock(m_mutex);
                if (auto it = m_mStorageHolds.find(texture); it != m_mStorageHolds.end()) {
                    abandoned = std::move(it->second);
                    m_mStorageHolds.erase(it);
                }
            }
        } else if (!toDelete.empty() || !holdsToEnd.empty()) {
            // Their storage goes here rather than in a frame (what the main context still draws with stays
            // until it is drawn).
            if (context && !toDelete.empty()) {
                glDeleteTextures(static_cast<GLsizei>(toDelete.size()), toDelete.data());
                glFlush();
            }
            holdsToEnd.clear();
            // What they held below the mapping threshold went back to this thread's heap.
            returnFreeMemory();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bFreeing = false;
            }
            m_wake.notify_all();
        } else if (switching) {
            staleHolds.clear();
            for (const std::shared_ptr<DecodeJob>& orphan : orphans) {
                orphan->decodeLeftBytes();
                orphan->finish(0, 0);
            }
            // Made here, off the frames (2 to 3 ms of the driver's); the old one goes once it is current
            // nowhere, the textures made in it being the main context's.
            if (context)
                context->release();
            context.reset();
            sharing = next;
            if (next.context) {
                context = SharedContext::create(next);
                if (context && !context->makeCurrent())
                    context.reset();
                std::lock_guard<std::mutex> lock(m_mutex);
                --m_nContextsBeingMade;
                // Were the source gone meanwhile, the new round lets the context go at once.
                m_bUploaderReady = context && m_shareSource == next;
                m_madeSignal.notify_all();
            }
        }
    }
}

} // namespace ve
