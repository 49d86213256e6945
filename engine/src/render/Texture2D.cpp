/*
 * Wraps OpenGL textures that are filled at once from RGBA bytes or later from a background decode
 * job. A texture from createDecoding knows its size from the start but has no GL name yet; it
 * takes over the one the decoder made, or uploads the decoded rows whole or in strips. m_pJob is
 * reset when that ends, in success or failure. A GL name is stored with the context generation it
 * belongs to, and finishAndGetName and the destructor ignore a name from another generation.
 */
#include "ve/render/Texture2D.h"

#include "ve/base/Log.h"
#include "ve/render/Image.h"
#include "ve/render/ImageDecoder.h"

#include <algorithm>

namespace ve {

namespace {
constexpr const char* kTag = "texture";

bool checkContextAndSize(int pixelsWide, int pixelsHigh)
{
    if (!isGLContextCurrent()) {
        VE_LOGE(kTag, "no GL context: cannot make a %d x %d texture", pixelsWide, pixelsHigh);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        VE_LOGE(kTag, "cannot make a %d x %d texture (the driver allows up to %d)", pixelsWide, pixelsHigh, maxSize);
        return false;
    }
    return true;
}
} // namespace

GLuint Texture2D::generateName()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // The new texture stays bound on return; glTexImage2D in upload relies on that.
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps, and none are made here; without this line the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Returns 0 on failure. A null rgba reserves the storage without filling it, which uploadRows uses
// before it sends strips.
GLuint Texture2D::upload(const std::uint8_t* rgba, int pixelsWide, int pixelsHigh)
{
    // Only the errors of this upload count.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
        continue;
    GLuint name = generateName();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLenum error = glGetError(); error != GL_NO_ERROR || name == 0) {
        VE_LOGE(kTag, "the driver refused a %d x %d texture (GL error 0x%x)", pixelsWide, pixelsHigh, error);
        // GL ignores the name 0 here, so a failed glGenTextures and a refused upload can share
        // this path.
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

Texture2D* Texture2D::createWithData(const std::uint8_t* rgba, int pixelsWide, int pixelsHigh, bool premultipliedAlpha)
{
    if (!checkContextAndSize(pixelsWide, pixelsHigh))
        return nullptr;
    GLuint name = upload(rgba, pixelsWide, pixelsHigh);
    if (!name)
        return nullptr;
    auto* texture = new Texture2D();
    texture->m_uName = name;
    texture->m_uGeneration = getGLGeneration();
    texture->m_nPixelsWide = pixelsWide;
    texture->m_nPixelsHigh = pixelsHigh;
    texture->m_bPremultipliedAlpha = premultipliedAlpha;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(const Image& image)
{
    return createWithData(image.getData().data(), image.getWidth(), image.getHeight(), true);
}

Texture2D* Texture2D::createDecoding(int pixelsWide, int pixelsHigh, std::shared_ptr<DecodeJob> job)
{
    if (!job || !checkContextAndSize(pixelsWide, pixelsHigh))
        return nullptr;
    auto* texture = new Texture2D();
    texture->m_pJob = std::move(job);
    texture->m_nPixelsWide = pixelsWide;
    texture->m_nPixelsHigh = pixelsHigh;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createBlank(int pixelsWide, int pixelsHigh)
{
    std::shared_ptr<DecodeJob> job = ImageDecoder::getInstance()->submitBlank(pixelsWide, pixelsHigh);
    return job ? createDecoding(pixelsWide, pixelsHigh, std::move(job)) : nullptr;
}

// True means that no job is left, not that the picture is usable: after a failed decode there is
// still no name. With wait false, a job still running returns false at once.
bool Texture2D::finishDecoding(bool wait)
{
    if (!m_pJob)
        return true;
    if (!wait && !m_pJob->isDone())
        return false;
    m_pJob->wait();
    // uploadRows cuts the full height down to the rows still missing, so strips already sent do
    // not go up twice.
    if (m_pJob->hasTexture())
        takeMadeTexture();
    else
        uploadRows(m_nPixelsHigh);
    return true;
}

// Returns true once the job is used up, even if no texture could be taken and the name is 0.
bool Texture2D::takeMadeTexture()
{
    if (!hasPixelsToUpload() || !m_pJob->hasTexture())
        return false;
    GLuint name = m_pJob->takeTexture(getGLGeneration());
    if (!name)
        VE_LOGE(kTag, "the decoded picture %s cannot be uploaded", m_strPath.c_str());
    m_uName = name;
    m_uGeneration = getGLGeneration();
    // The destructor reads this to offer the name to the decoder for deletion first.
    m_bMadeByDecoder = name != 0;
    m_nRowsUploaded = m_nPixelsHigh;
    m_pJob.reset();
    return true;
}

bool Texture2D::hasPixelsToUpload() const
{
    return m_pJob && m_pJob->isDone();
}

std::size_t Texture2D::uploadPart(std::size_t budgetBytes)
{
    // A texture the decoder made is taken over whole and counts as 0 bytes, since no pixels are
    // sent from here.
    if (!hasPixelsToUpload() || m_pJob->hasTexture()) {
        takeMadeTexture();
        return 0;
    }
    std::size_t rowBytes = static_cast<std::size_t>(m_nPixelsWide) * 4;
    // At least one row goes up however small the budget, so a picture keeps advancing. At 1024
    // pixels wide a row is 4096 bytes, so a budget of 1000000 gives 244 rows, or 999424 bytes.
    return uploadRows(static_cast<int>(std::max<std::size_t>(budgetBytes / rowBytes, 1))) * rowBytes;
}

// Call only with a finished job. Returns the number of rows dealt with, or 0 if the job had to be
// dropped.
int Texture2D::uploadRows(int rows)
{
    const Image& image = m_pJob->image;
    if (!m_pJob->ok) {
        VE_LOGE("image", "%s", m_pJob->error.c_str());
        m_pJob.reset();
        return 0;
    }
    // Strips sent to an earlier context are gone with it, so a generation change halfway ends the
    // upload instead of adding rows to a name that no longer stands for this picture.
    if (image.getWidth() != m_nPixelsWide || image.getHeight() != m_nPixelsHigh || !isGLContextCurrent() ||
        (m_nRowsUploaded > 0 && m_uGeneration != getGLGeneration())) {
        VE_LOGE(kTag, "the decoded picture %s cannot be uploaded", m_strPath.c_str());
        m_pJob.reset();
        return 0;
    }
    rows = std::min(rows, m_nPixelsHigh - m_nRowsUploaded);
    const std::uint8_t* pixels = image.getData().data();
    // After the clamp this holds only if nothing has gone up yet. A 600-row picture taken 256 rows
    // at a time goes up as 256, 256 and 88.
    if (rows == m_nPixelsHigh) {
        m_uName = upload(pixels, m_nPixelsWide, m_nPixelsHigh);
    } else {
        // A large picture goes up in strips over several frames; it draws only once every row is in.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        // The first strip reserves storage for the whole picture; glTexSubImage2D can only write
        // into storage that exists.
        if (m_nRowsUploaded == 0)
            m_uName = upload(nullptr, m_nPixelsWide, m_nPixelsHigh);
        if (m_uName) {
            glBindTexture(GL_TEXTURE_2D, m_uName);
            // The offset counts from the picture's first row even after releaseFirstRows has run,
            // so that call must not shift the remaining rows.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_nRowsUploaded, m_nPixelsWide, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels + static_cast<std::size_t>(m_nRowsUploaded) * m_nPixelsWide * 4);
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    m_uGeneration = getGLGeneration();
    m_nRowsUploaded += rows;
    // Without a name the storage was refused, and further strips would have nowhere to go.
    if (!m_uName || m_nRowsUploaded == m_nPixelsHigh)
        m_pJob.reset();
    else
        m_pJob->image.releaseFirstRows(m_nRowsUploaded);
    return rows;
}

Texture2D::~Texture2D()
{
    // A picture the decoder's uploading thread made goes back to it: its storage is freed there, not in the
    // frame.
    ImageDecoder* decoder = ImageDecoder::getInstance();
    if (GLuint made = m_pJob ? m_pJob->abandon(getGLGeneration()) : 0;
        made && isGLContextCurrent() && !decoder->deleteTexture(made))
        glDeleteTextures(1, &made);
    // After a context change the same number may belong to another texture, so an old name is not
    // deleted.
    if (GLuint name = m_uGeneration == getGLGeneration() ? m_uName : 0;
        name && !(m_bMadeByDecoder && decoder->deleteTexture(name)))
        glDeleteTextures(1, &name);
}

void Texture2D::setNearestFiltering()
{
    GLuint name = getName();
    if (!name)
        return;
    // The binding is put back afterwards, so a caller in the middle of drawing keeps the texture
    // it had bound.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    m_bLinearFiltered = false;
}

// Blocks until the decode is over and uploads what is left. Returns 0 if that failed or if the
// name belongs to another context generation.
GLuint Texture2D::finishAndGetName() const
{
    const_cast<Texture2D*>(this)->finishDecoding(true);
    return m_uGeneration == getGLGeneration() ? m_uName : 0;
}

} // namespace ve
