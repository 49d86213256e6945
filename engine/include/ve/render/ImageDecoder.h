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
// With uploads turned on (setSharedUploads), a third thread makes each decoded picture's texture, in a GL
// context of its own that shares its objects with the main one, and lets the pixels go: the main thread then
// only takes the texture over, and the driver's work for a new texture (its storage made and cleared, the
// pixels copied in, 2 to 9 ms a frame in strips) leaves the frames. A picture as `artgen` writes it
// (ImageStrips) is not decoded by the decoding threads then: the uploading thread inflates it a strip of rows at
// a time straight into its texture, so that its whole pixels never sit beside the texture. Those textures'
// storage is freed on that thread again (see deleteTexture). A picture the main thread decodes itself, or that
// could not be made a texture of there, is uploaded by the main thread as before.
//
// A job is shared between its submitter and the worker; only the job's own state crosses threads (under its
// lock), never an engine object.
#include "ve/platform/SharedContext.h"
#include "ve/render/GL.h"
#include "ve/render/Image.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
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
    // The texture a decoding thread made of the picture (its pixels then gone, its making finished), once
    // isDone(): 0 until then, when none was made, or when it was made for another generation of GL objects
    // (see GL.h) than `generation`. The caller owns it.
    GLuint takeTexture(unsigned generation);
    // Whether a decoding thread made a texture that is not taken yet (once isDone()).
    bool hasTexture() const;
    // Its texture is no longer wanted: the texture to delete now (made for `generation`), or 0, the thread
    // that is still making one then deleting it itself.
    GLuint abandon(unsigned generation);

private:
    friend class ImageDecoder;
    void decode();
    // Decodes a picture handed over for strips that is to be uploaded whole after all.
    void decodeLeftBytes();
    // Marks it done, with the texture made of it (its pixels then let go) and counted in `generation`, or
    // none.
    // False when the job was abandoned meanwhile, the texture then deleted here.
    bool finish(GLuint texture, unsigned generation);

    std::vector<unsigned char> m_vBytes;
    // Its rows as the uploading thread inflates them into its texture, strip by strip (over m_vBytes), when it
    // is handed over undecoded.
    std::unique_ptr<ImageStrips> m_pStrips;
    std::string m_strName;
    int m_nBlankWide = 0; // a blank texture's size: no picture to decode
    int m_nBlankHigh = 0;
    std::size_t m_uPixelBytes = 0;
    bool m_bStarted = false;   // under the decoder's lock; from then on its pixels count against the lead
    bool m_bWaitedFor = false; // under the decoder's lock: the main thread waits for it
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_doneSignal;
    bool m_bDone = false;
    GLuint m_uTexture = 0; // under m_mutex from here on
    unsigned m_uTextureGeneration = 0;
    bool m_bAbandoned = false;
    bool m_bLeadReleased = false; // its pixels went with the upload
};

class ImageDecoder {
public:
    static constexpr std::size_t kLeadBytes = 8u << 20;

    static ImageDecoder* getInstance();
    // Queues the decoding of PNG bytes; `name` is what a failure names, `pixelBytes` what the decoded picture
    // holds (known from its header).
    std::shared_ptr<DecodeJob> submit(std::vector<unsigned char> bytes, const std::string& name,
                                      std::size_t pixelBytes);
    // Has the uploading thread make a `wide` x `high` texture's storage with no pixels (a render target's: the
    // driver clears new storage, about a millisecond a megabyte, there rather than in a frame); the job is done
    // once it is made. Null when that thread has no context now.
    std::shared_ptr<DecodeJob> submitBlank(int wide, int high);
    // Starts the workers now rather than with the first job: a thread made while another thread loads a
    // library waits for the loading (both take the loader's lock).
    void start();
    // The pixels of started decodings that are still alive.
    std::size_t getLiveBytes() const;
    // Whether the pictures' textures are made off the main thread (off by default). The uploading thread makes
    // itself a context sharing its objects with the main one once prepareUploads has named it (the context
    // current there); the director asks in the first scene's second frame, so that the launch's pictures are
    // not held up. Where the driver cannot make one, the main thread uploads as before. stopUploads
    // (releaseGLResources calls it, as the current context goes) has the thread let its context go; a later
    // context's frames name it anew.
    void setSharedUploads(bool on);
    void prepareUploads();
    void stopUploads();
    // Whether the uploading thread has its context for the GL generation now.
    bool isUploading() const;
    // Deletes a texture the uploading thread made so that its storage is freed on that thread; false, the
    // caller then deleting it, when it has no context for the GL generation now. The driver frees a texture's
    // storage with the last reference to it, and the main context's kept batches (see DriverBatches) hold
    // references to what it drew lately: the names go in the frame after, once those batches have let go (the
    // director calls handOverDeletedTextures once a frame, after their release). There the main context
    // deletes the names it can, which lets its own views of them go at once, while the uploading thread
    // holds the storage (StorageHold) and then ends the hold; the other names that thread deletes itself, and
    // the driver then lets the main context's views go in its next flush, the frame's swap.
    bool deleteTexture(GLuint texture);
    void handOverDeletedTextures();
    // Hands the pictures decoded since to the uploading thread, and those submitted since to the decoding
    // threads, once a frame after handOverDeletedTextures; none in a frame that starts a scene switch
    // (`switchStarted`), in the frame after it (the leaving scene gives back what it no longer shows in the
    // fade's first frame) or in one that lets textures go, and the decoding threads start nothing while the
    // uploading thread frees textures: the new scene's pictures come after what the old one gave back is freed.
    // Made as fast as the decoders gave them, a scene's pictures came on top of those (35 MB for a moment in the
    // fade from the cake studio); decoded as soon as its scene was built, the next scene's first pictures sat
    // decoded beside the old scene's (up to 15 MB), which was the play-through's peak. The new scene is not drawn
    // before the fade's midpoint. A picture to be drawn meanwhile is decoded and made at once. Before the first
    // frame's end (the launch) pictures go to the decoding threads as they are submitted.
    void handOverDecoded(bool switchStarted);
    // How many textures' storage the uploading thread holds: those it made that are alive, and those deleted
    // whose storage it has not let go yet.
    std::size_t getStorageHolds() const;

private:
    friend class DecodeJob;
    ImageDecoder() = default;
    void work();
    void upload();
    // Takes the job out of the queue, counted as started; false when a worker has it already.
    bool take(DecodeJob* job);
    // A job the main thread waits for goes to the uploading thread first, now or once it is decoded.
    void hurry(DecodeJob* job);
    void release(std::size_t bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    // Submitted once frames run, not yet given to the workers (see handOverDecoded).
    std::deque<std::shared_ptr<DecodeJob>> m_held;
    bool m_bFreeing = false; // the uploading thread is freeing textures
    std::size_t m_uLiveBytes = 0;
    bool m_bStarted = false; // the workers start once and are never joined: the decoder lives on
    // The context the uploading thread's own shares with; a new round has it make its own (or let it go)
    // before its next picture.
    SharedContext::Source m_shareSource;
    unsigned m_uUploadRound = 0;
    unsigned m_uUploadGeneration = 0;
    bool m_bUploaderStarted = false;
    bool m_bUploaderReady = false; // its context made and current
    unsigned m_nContextsBeingMade = 0;
    std::condition_variable m_madeSignal;
    std::condition_variable m_uploadWake;
    std::deque<std::shared_ptr<DecodeJob>> m_decoded; // for the uploading thread, not handed over yet
    std::deque<std::shared_ptr<DecodeJob>> m_uploads; // handed to the uploading thread
    std::vector<GLuint> m_vTexturesToDelete;
    // The storage of the textures the uploading thread made, by name, and the holds to end there.
    std::unordered_map<GLuint, std::unique_ptr<StorageHold>> m_mStorageHolds;
    std::vector<std::unique_ptr<StorageHold>> m_vHoldsToEnd;
    // The main thread's own.
    std::vector<GLuint> m_vDeletedThisFrame;
    std::vector<GLuint> m_vDeletedLastFrame;
    bool m_bUploadsWanted = false;
    bool m_bFramesRunning = false;
    bool m_bSwitchStartedLastFrame = false;
    unsigned m_uShareGeneration = 0; // of the context named last, 0 for none
};

} // namespace ve
