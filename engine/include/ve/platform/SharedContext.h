#pragma once
// A GL context that shares its objects (textures above all) with the context current where it was made, for
// another thread to make current without a surface: the decoding threads make their pictures' textures in
// such contexts, so that the driver's work for a new texture (making and clearing its storage, copying the
// pixels in) is not the frame's.
#include <memory>

namespace ve {

class SharedContext {
public:
    // The context to share with: the display and context current on the calling thread (nulls for none).
    struct Source {
        void* display = nullptr; // EGLDisplay
        void* context = nullptr; // EGLContext
        bool operator==(const Source&) const = default;
    };
    static Source current();
    // A context sharing the source's objects, which may be current on another thread (made on any thread,
    // for instance the one that is to use it). Null when the driver cannot make one without a surface.
    static std::unique_ptr<SharedContext> create(const Source& source);
    // Call on the thread that is to use it.
    bool makeCurrent();
    // Leaves the calling thread with no context.
    void release();
    // Call where it is current on no other thread.
    ~SharedContext();
    SharedContext(const SharedContext&) = delete;
    SharedContext& operator=(const SharedContext&) = delete;

private:
    SharedContext() = default;

    void* m_pDisplay = nullptr; // EGLDisplay
    void* m_pContext = nullptr; // EGLContext
};

// Keeps a texture's storage alive after its name is deleted, so that the storage is freed where the hold ends:
// the context that deletes the name lets go of its own references to it then (its views of the texture), and
// the thread that ends the hold frees the pixels.
class StorageHold {
public:
    // For a texture of the context current on the calling thread; null where the driver cannot hold one so.
    static std::unique_ptr<StorageHold> take(unsigned int texture);
    // On any thread, while the display lives.
    ~StorageHold();
    StorageHold(const StorageHold&) = delete;
    StorageHold& operator=(const StorageHold&) = delete;

private:
    StorageHold() = default;

    void* m_pDisplay = nullptr; // EGLDisplay
    void* m_pImage = nullptr;   // EGLImageKHR
};

} // namespace ve
