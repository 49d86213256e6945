#pragma once
// Decodes PNG pictures on background threads, so that a scene built in one frame does not wait for its
// pictures: the texture cache hands the file's bytes over and uploads the pixels on the main thread once they
// are ready (or at once, waiting, when a picture must be drawn before its decoding is done).
//
// A job is shared between its submitter and the worker; only the job's own state crosses threads (under its
// lock), never an engine object.
#include "ve/render/Image.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ve {

// One picture's decoding, shared between its submitter and the worker.
class DecodeJob {
public:
    bool isDone() const;
    void wait() const;
    // Read after isDone() has returned true.
    Image image;
    bool ok = false;
    // The log line a failed decoding is to leave, written by the main thread.
    std::string error;

private:
    friend class ImageDecoder;
    std::vector<unsigned char> m_vBytes;
    std::string m_strName;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_doneSignal;
    bool m_bDone = false;
};

class ImageDecoder {
public:
    static ImageDecoder* getInstance();
    // Queues the decoding of PNG bytes; `name` is what a failure names.
    std::shared_ptr<DecodeJob> submit(std::vector<unsigned char> bytes, const std::string& name);

private:
    ImageDecoder() = default;
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    bool m_bStarted = false; // the workers start with the first job and are never joined: the decoder lives on
};

} // namespace ve
