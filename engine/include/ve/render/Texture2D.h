#pragma once
// A picture on the GPU: one GL texture, its size in pixels and its content size in design points (one pixel
// is one point: the game's pictures are drawn at their design size). Linear filtering, clamped edges.
//
// A texture may also stand for a picture that is still being decoded in the background (see ImageDecoder):
// its size is known at once and its GL texture is made on the main thread when the pixels are uploaded, by
// the texture cache between frames, a large picture in strips of rows over several frames, or by getName,
// which waits for the decoding and uploads what is left when it must draw now: a picture never draws
// half-filled. Where the decoder's uploading thread makes the textures, the main thread takes each over,
// whole, the same way.
#include "ve/base/Ref.h"
#include "ve/math/Size.h"
#include "ve/render/GL.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ve {

class Image;
class DecodeJob;

class Texture2D : public Ref {
public:
    // Uploads `pixelsWide` x `pixelsHigh` RGBA pixels, first row at texture coordinate t = 0; null pixels
    // allocate the storage only (render targets draw into it). Null, with one log line, without a current
    // GL context or when the driver refuses the size.
    static Texture2D* createWithData(const std::uint8_t* rgba, int pixelsWide, int pixelsHigh,
                                     bool premultipliedAlpha = true);
    static Texture2D* createWithImage(const Image& image);
    // A new texture name of the calling thread's context with a texture's drawing state (linear, clamped) and
    // unpacking by bytes, bound; its storage is the caller's to make.
    static GLuint generateName();
    // A texture of the picture a background decoding is making; null, with one log line, without a current
    // GL context.
    static Texture2D* createDecoding(int pixelsWide, int pixelsHigh, std::shared_ptr<DecodeJob> job);
    // Storage with no pixels that the decoder's uploading thread makes (see ImageDecoder::submitBlank), for a
    // render target to take once finishDecoding has taken it over; null, logging nothing, where that thread does
    // not run.
    static Texture2D* createBlank(int pixelsWide, int pixelsHigh);
    ~Texture2D() override;

    // The GL texture name; 0 once the context it was made in has gone (see GL.h), or when the picture could
    // not be decoded. A picture still decoding is waited for and uploaded first.
    GLuint getName() const
    {
        if (m_pJob)
            return finishAndGetName();
        return m_uGeneration == getGLGeneration() ? m_uName : 0;
    }
    // True until every row of a background decoding is uploaded.
    bool isDecoding() const { return m_pJob != nullptr; }
    // True while decoded rows wait for their upload.
    bool hasPixelsToUpload() const;
    // Uploads the rest of a finished decoding (or, with `wait`, of one that is still running, once it is
    // done); the log gets the line of a decoding that failed. False while the decoding runs on.
    bool finishDecoding(bool wait);
    // Uploads the next whole rows of a finished decoding, about `budgetBytes` of pixels and at least one row;
    // the bytes uploaded, 0 while the decoding runs on.
    std::size_t uploadPart(std::size_t budgetBytes);
    // Takes over, whole, the texture the decoder's uploading thread made of the finished decoding; false when
    // the decoding or the making runs on, or no texture was made of it (its pixels are then uploaded here).
    bool takeMadeTexture();
    int getPixelsWide() const { return m_nPixelsWide; }
    int getPixelsHigh() const { return m_nPixelsHigh; }
    Size getContentSize() const { return {static_cast<float>(m_nPixelsWide), static_cast<float>(m_nPixelsHigh)}; }
    bool hasPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    // Nearest-texel sampling instead of linear: pixel fonts stay sharp when scaled up. Keeps the binding.
    void setNearestFiltering();
    bool isLinearFiltered() const { return m_bLinearFiltered; }
    // The full path of the picture file, "" for textures made from memory; the texture cache's key.
    const std::string& getPath() const { return m_strPath; }
    void setPath(const std::string& path) { m_strPath = path; }

private:
    Texture2D() = default;
    GLuint finishAndGetName() const;
    // A new GL texture holding the pixels, bound; 0, with one log line, when the driver refuses.
    static GLuint upload(const std::uint8_t* rgba, int pixelsWide, int pixelsHigh);
    // Uploads up to `rows` more rows of the finished decoding; the rows uploaded. Drops the decoding once it
    // is all in, or when it failed or cannot be uploaded.
    int uploadRows(int rows);

    std::shared_ptr<DecodeJob> m_pJob; // while the picture is decoding
    int m_nRowsUploaded = 0;           // of the decoding, first row first
    GLuint m_uName = 0;
    unsigned m_uGeneration = 0;
    int m_nPixelsWide = 0;
    int m_nPixelsHigh = 0;
    bool m_bPremultipliedAlpha = true;
    bool m_bLinearFiltered = true;
    bool m_bMadeByDecoder = false; // by the decoder's uploading thread, which deletes it too
    std::string m_strPath;
};

} // namespace ve
