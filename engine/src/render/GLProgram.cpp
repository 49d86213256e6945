/*
 * Builds and runs the shader programs sprites and shapes are drawn with: one shared vertex shader
 * and a fragment shader chosen by type. Nothing is compiled at creation; use builds the program
 * when first needed and makes it current, after which setProjection can upload its matrix. The
 * program name is tied to the GL generation it was made in, so after the context's resources are
 * released it is ignored and built anew. Uniform values are kept on this side and sent only when
 * changed.
 */
#include "ve/render/GLProgram.h"

#include "ve/base/Log.h"

#include <cstring>
#include <string>

namespace ve {

namespace {

constexpr const char* kTag = "shader";

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kTextureColorShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorShader = R"(
precision mediump float;
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// The test looks at the texture's own alpha, before the vertex colour is applied, so fading a
// sprite does not change its outline. With a threshold of 0.5 a texel of exactly 0.5 is dropped;
// with 0 only fully transparent ones are. A discarded fragment leaves the stencil buffer alone
// too, which lets a picture's shape act as a clipping stencil.
constexpr const char* kAlphaTestShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaThreshold)
        discard;
    gl_FragColor = v_color * texel;
}
)";

const char* fragmentSource(GLProgram::Type type)
{
    switch (type) {
    case GLProgram::Type::PositionTextureColor: return kTextureColorShader;
    case GLProgram::Type::PositionColor: return kColorShader;
    case GLProgram::Type::PositionTextureColorAlphaTest: return kAlphaTestShader;
    }
    return kColorShader;
}

const char* typeName(GLProgram::Type type)
{
    switch (type) {
    case GLProgram::Type::PositionTextureColor: return "position-texture-colour";
    case GLProgram::Type::PositionColor: return "position-colour";
    case GLProgram::Type::PositionTextureColorAlphaTest: return "position-texture-colour alpha test";
    }
    return "?";
}

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one character is kept, so data() has room even when the driver reports no log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // The reported length counts the closing zero, which must not stay inside the string.
    log.resize(std::strlen(log.c_str()));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log;
}

// Returns 0 on failure, with the compiler's log in error and the shader object already deleted; on
// success the caller owns the shader.
GLuint compile(GLenum kind, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLProgram* GLProgram::create(Type type)
{
    auto* program = new GLProgram(type);
    program->autorelease();
    return program;
}

GLProgram::~GLProgram()
{
    releaseGLObject();
}

void GLProgram::setAlphaThreshold(float threshold)
{
    if (threshold == m_fAlphaThreshold)
        return;
    // Only noted here, because glUniform writes to whichever program is current; use sends the
    // value once this one is.
    m_fAlphaThreshold = threshold;
    m_bAlphaThresholdDirty = true;
}

// Gives 0 for a name from an earlier generation, so a stale name is neither handed out nor
// deleted.
GLuint GLProgram::getProgram() const
{
    return m_uGeneration == getGLGeneration() ? m_uProgram : 0;
}

void GLProgram::releaseGLObject()
{
    if (GLuint program = getProgram())
        glDeleteProgram(program);
    m_uProgram = 0;
    m_uGeneration = 0;
    // Clearing the failure as well lets the next use try to build again.
    m_bBuildFailed = false;
}

bool GLProgram::build()
{
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is skipped when the vertex shader fails, so error still holds the first
    // cause.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource(m_eType), error) : 0;
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute locations take effect only at linking, so they are bound before it. The same
        // fixed slots in every program let vertex data be set up without asking which program is
        // in use.
        glBindAttribLocation(program, kAttribPosition, "a_position");
        glBindAttribLocation(program, kAttribColor, "a_color");
        glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = infoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Linked programs keep what they need; the shader objects can go.
    glDeleteShader(vertex);
    // Either name can be 0 after a failed compile; GL ignores deleting 0.
    glDeleteShader(fragment);
    if (!program) {
        VE_LOGE(kTag, "the %s program does not build: %s", typeName(m_eType), error.c_str());
        return false;
    }
    m_uProgram = program;
    m_uGeneration = getGLGeneration();
    m_nProjectionLocation = glGetUniformLocation(program, "u_projection");
    m_nAlphaThresholdLocation = glGetUniformLocation(program, "u_alphaThreshold");
    // The sampler can be set only on the current program; it reads texture unit 0 and is never
    // changed afterwards.
    glUseProgram(program);
    if (GLint sampler = glGetUniformLocation(program, "u_texture"); sampler >= 0)
        glUniform1i(sampler, 0);
    // A freshly linked program has all its uniforms at zero, so both the threshold and the
    // projection must be sent again, even if their values have not changed.
    m_bAlphaThresholdDirty = true;
    m_bProjectionSet = false;
    return true;
}

// On false no program has been made current, so the caller must not draw or set uniforms as if
// this one were.
bool GLProgram::use()
{
    // The old name is dropped without deleting it, as it belongs to a generation that is gone. A
    // failure from that time is forgotten too.
    if (m_uGeneration != getGLGeneration()) {
        m_uProgram = 0;
        m_uGeneration = getGLGeneration();
        m_bBuildFailed = false;
    }
    if (!m_uProgram) {
        // A failed build is remembered, so a broken shader is compiled and logged once rather than
        // at every draw.
        if (m_bBuildFailed || !build()) {
            m_bBuildFailed = true;
            return false;
        }
    }
    glUseProgram(m_uProgram);
    if (m_bAlphaThresholdDirty && m_nAlphaThresholdLocation >= 0)
        glUniform1f(m_nAlphaThresholdLocation, m_fAlphaThreshold);
    // Cleared even for programs without a threshold uniform, as they have nothing to send.
    m_bAlphaThresholdDirty = false;
    return true;
}

// Must follow a successful use of this same program, since the upload goes to the current one. The
// matrix is remembered per program, as GL keeps uniforms per program, so an unchanged projection
// costs only a comparison.
void GLProgram::setProjection(const Mat4& projection)
{
    if (m_bProjectionSet && m_matProjection == projection)
        return;
    m_matProjection = projection;
    m_bProjectionSet = true;
    glUniformMatrix4fv(m_nProjectionLocation, 1, GL_FALSE, projection.m);
}

} // namespace ve
