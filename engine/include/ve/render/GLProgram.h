#pragma once
// A shader program of the batched drawing. All programs read the same vertex format (Vertex.h) through the
// fixed attribute locations below and take the projection as the uniform u_projection; vertices arrive in
// world (design-point) space.
//
// - PositionTextureColor: texel times vertex colour (the sprites' program).
// - PositionColor: vertex colour only (colour layers, untextured shapes).
// - PositionTextureColorAlphaTest: as PositionTextureColor, but discards fragments whose texel alpha is at
//   or below the alpha threshold, so that only the opaque parts of a stencil picture mark the stencil buffer.
//
// A program compiles on first use in a context and again after the context changed (see GL.h). Uniform
// values are part of the program: two stencils with different thresholds need two program objects.
#include "ve/base/Ref.h"
#include "ve/math/Mat4.h"
#include "ve/render/GL.h"

namespace ve {

class GLProgram : public Ref {
public:
    enum class Type { PositionTextureColor, PositionColor, PositionTextureColorAlphaTest };

    static constexpr GLuint kAttribPosition = 0;
    static constexpr GLuint kAttribColor = 1;
    static constexpr GLuint kAttribTexCoord = 2;

    // A new program object (autoreleased); nothing is compiled until it is used.
    static GLProgram* create(Type type);
    ~GLProgram() override;

    Type getType() const { return m_eType; }
    bool usesTexture() const { return m_eType != Type::PositionColor; }

    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float threshold);

    // Makes the program current (building it if needed) and uploads its changed uniforms; false, with one log
    // line per build, when the driver refuses the shaders.
    bool use();
    // Sets u_projection of the program in use.
    void setProjection(const Mat4& projection);
    // The GL program name, 0 until built in the current context.
    GLuint getProgram() const;
    // Deletes the GL program of the current context; the next use builds it again.
    void releaseGLObject();

private:
    explicit GLProgram(Type type) : m_eType(type) {}
    bool build();

    Type m_eType;
    GLuint m_uProgram = 0;
    unsigned m_uGeneration = 0;
    bool m_bBuildFailed = false;
    GLint m_nProjectionLocation = -1;
    GLint m_nAlphaThresholdLocation = -1;
    float m_fAlphaThreshold = 0;
    bool m_bAlphaThresholdDirty = true;
    Mat4 m_matProjection;
    bool m_bProjectionSet = false;
};

} // namespace ve
