#pragma once
// Decodes PNG pictures on background threads, so that a scene built in one frame does not wait for its
// pictures: the texture cache hands the file's bytes over and uploads the pixels on the main thread once they
// are ready (or at once, waiting, when a picture must be drawn before its decoding is done).
//
// The threads run ahead of the uploads by a few pictures only: a new decoding starts while the decoded pixels
// still alive (decoded, not yet all uploaded) are less than kLeadBytes. A scene's pictures, 30 to 40 MB, used
// to be all decoded at once in the first frames of a fade, on top of both scenes' textures; the uploads, 4 MB a
// frame, set the pace anyway. A picture waited for while still queued is decoded by the waiting thread.
//
// A job is shared between its submitter and the worker; only the job's own state crosses threads (under its
// lock), never an engine object.
#include "ve/render/Image.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ve {

// One picture's decoding, shared between its submitter and the worker.
class DecodeJob {
public:
    ~DecodeJob();
    bool isDone() const;
    // Waits until the picture is decoded; decodes it on this thread if no worker has taken it yet.
    void wait();
    // Read after isDone() has returned true.
    Image image;
    bool ok = false;
    // The log line a failed decoding is to leave, written by the main thread.
    std::string error;

private:
    friend class ImageDecoder;
    void decode();

    std::vector<unsigned char> m_vBytes;
    std::string m_strName;
    std::size_t m_uPixelBytes = 0;
    bool m_bStarted = false; // under the decoder's lock; from then on its pixels count against the lead
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_doneSignal;
    bool m_bDone = false;
};

class ImageDecoder {
public:
    static constexpr std::size_t kLeadBytes = 8u << 20;

    static ImageDecoder* getInstance();
    // Queues the decoding of PNG bytes; `name` is what a failure names, `pixelBytes` what the decoded picture
    // holds (known from its header).
    std::shared_ptr<DecodeJob> submit(std::vector<unsigned char> bytes, const std::string& name,
                                      std::size_t pixelBytes);
    // Starts the workers now rather than with the first job: a thread made while another thread loads a
    // library waits for the loading (both take the loader's lock).
    void start();
    // The pixels of started decodings that are still alive.
    std::size_t getLiveBytes() const;

private:
    friend class DecodeJob;
    ImageDecoder() = default;
    void work();
    // Takes the job out of the queue, counted as started; false when a worker has it already.
    bool take(DecodeJob* job);
    void release(std::size_t bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    std::size_t m_uLiveBytes = 0;
    bool m_bStarted = false; // the workers start once and are never joined: the decoder lives on
};

} // namespace ve
