#include "ve/render/Texture2D.h"

#include "ve/base/Log.h"
#include "ve/render/Image.h"

namespace ve {

namespace {
constexpr const char* kTag = "texture";
} // namespace

Texture2D* Texture2D::createWithData(const std::uint8_t* rgba, int pixelsWide, int pixelsHigh, bool premultipliedAlpha)
{
    if (!isGLContextCurrent()) {
        VE_LOGE(kTag, "no GL context: cannot make a %d x %d texture", pixelsWide, pixelsHigh);
        return nullptr;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        VE_LOGE(kTag, "cannot make a %d x %d texture (the driver allows up to %d)", pixelsWide, pixelsHigh, maxSize);
        return nullptr;
    }
    // Only the errors of this upload count.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
        continue;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLenum error = glGetError(); error != GL_NO_ERROR || name == 0) {
        VE_LOGE(kTag, "the driver refused a %d x %d texture (GL error 0x%x)", pixelsWide, pixelsHigh, error);
        glDeleteTextures(1, &name);
        return nullptr;
    }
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

Texture2D::~Texture2D()
{
    if (GLuint name = getName())
        glDeleteTextures(1, &name);
}

void Texture2D::setNearestFiltering()
{
    GLuint name = getName();
    if (!name)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

GLuint Texture2D::getName() const
{
    return m_uGeneration == getGLGeneration() ? m_uName : 0;
}

} // namespace ve
