/*
 * Gathers quads, custom callbacks and groups, then draws them with OpenGL in as few draw calls as
 * their order allows. Added quads are placed in one shared vertex array and culled there, then
 * either merged into an earlier batch or recorded as a new entry in the queue of the innermost
 * open group. render uploads the array once, runs queue 0 and the queues nested in it depth first,
 * and then forgets all that was collected. Entries name their vertices by quad index, so code that
 * moves vertices must correct the entries as well. Buffers belong to one context generation and
 * are made again when that changes.
 */
#include "ve/render/Renderer.h"

#include "ve/base/Log.h"
#include "ve/platform/GLView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ve {

namespace {

constexpr const char* kTag = "render";

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `count` vertices taken to world space by `t`.
void transformVertices(const V2F_C4B_T2F* in, std::size_t count, const AffineTransform& t, V2F_C4B_T2F* out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = {t.apply(in[i].vertices), in[i].colors, in[i].texCoords};
}

// The upright box around one quad's four corners.
struct QuadBox {
    float x0, y0, x1, y1;
};

inline QuadBox boxOf(const V2F_C4B_T2F* quad)
{
    // Starting from the first corner rather than from zero makes the box right for turned and
    // mirrored quads too: corners at x 5, 2, 5, 2 give x0 = 2 and x1 = 5.
    QuadBox box{quad[0].vertices.x, quad[0].vertices.y, quad[0].vertices.x, quad[0].vertices.y};
    for (int v = 1; v < 4; ++v) {
        box.x0 = std::min(box.x0, quad[v].vertices.x);
        box.x1 = std::max(box.x1, quad[v].vertices.x);
        box.y0 = std::min(box.y0, quad[v].vertices.y);
        box.y1 = std::max(box.y1, quad[v].vertices.y);
    }
    return box;
}

// Whether a quad with that box lies wholly outside the cull rectangle; touching its edge keeps it.
bool outside(const QuadBox& box, const Rect& r)
{
    return box.x1 < r.origin.x || box.x0 > r.origin.x + r.size.width || box.y1 < r.origin.y ||
           box.y0 > r.origin.y + r.size.height;
}

// How many batches back, and past how many quads, a quad may look for a batch to join.
constexpr std::size_t kJoinLookBack = 8;
// Joining moves the vertices of the passed quads, so this bounds the copying one join can cost: 64
// quads are 256 vertices.
constexpr std::size_t kJoinMaxPassedQuads = 64;

} // namespace

namespace {
// Every renderer alive, so that a context going away reaches their GL objects without knowing who owns them.
std::vector<Renderer*>& liveRenderers()
{
    // Built on first use, so a renderer constructed during static initialisation still finds the
    // list ready.
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

// Queue 0 is the root and stays open for good. m_vOpenGroups and m_vCulls grow and shrink
// together, so the back of each describes the innermost open group.
Renderer::Renderer() : m_vQueues(1), m_vOpenGroups{0}, m_vCulls(1)
{
    // A busy frame's worth, so that the first frames do not grow the buffer step by step.
    reserveVertices(4096 * 4);
    for (GLProgram::Type type : {GLProgram::Type::PositionTextureColor, GLProgram::Type::PositionColor,
                                 GLProgram::Type::PositionTextureColorAlphaTest})
        m_vPrograms.emplace_back(GLProgram::create(type));
    liveRenderers().push_back(this);
}

Renderer::~Renderer()
{
    // Entries that were added but not rendered still hold a reference to their program, which is
    // given back here.
    forgetCommands();
    std::erase(liveRenderers(), this);
}

void Renderer::releaseAllGLObjects()
{
    for (Renderer* renderer : liveRenderers())
        renderer->releaseGLObjects();
}

void Renderer::beginFrame()
{
    // render reads this flag: with it set, the target is cleared and the statistics are published.
    // A render without beginFrame draws over what the target already holds and leaves m_lastStats
    // alone.
    m_bFrameInProgress = true;
    m_tFrameStart = std::chrono::steady_clock::now();
    m_stats = {};
    clearCullRect();
}

void Renderer::setCullRect(const Rect& rect)
{
    // The far edges come first: origin (10, 20) with size 100 by 50 gives 110, 70, 10, 20.
    const Float4 edges = {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height, rect.origin.x,
                          rect.origin.y};
    // Only the innermost group's rectangle is replaced, so popGroup brings the outer one back
    // unchanged.
    m_vCulls.back() = {true, rect, edges};
}

void Renderer::clearCullRect()
{
    m_vCulls.back() = {};
}

void Renderer::Bounds::add(const Bounds& other)
{
    // This flag is sticky: once a batch holds a quad whose place is not known, the whole batch
    // counts as overlapping everything. It is merged before the early return because such bounds
    // may have no coordinates to add.
    everywhere = everywhere || other.everywhere;
    if (other.empty)
        return;
    if (empty) {
        minX = other.minX, minY = other.minY, maxX = other.maxX, maxY = other.maxY;
        empty = false;
        return;
    }
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool Renderer::Bounds::overlaps(const Bounds& other) const
{
    // Touching counts: no pixel is then drawn in another order than the quads were given.
    if (everywhere || other.everywhere)
        return true;
    // Bounds marked everywhere carry no usable coordinates, which is why they are answered before
    // this comparison. Both ends are inclusive, so boxes spanning 0 to 10 and 10 to 20 overlap.
    return !empty && !other.empty && minX <= other.maxX && other.minX <= maxX && minY <= other.maxY &&
           other.minY <= maxY;
}

// Drops the quads outside the cull rectangle from the last `count` in the vertex array and packs
// the rest to the front of that range, so the caller's first index stays right. The quads must be
// the latest ones appended, because the array is shortened from its end. Of five quads with
// numbers 1 and 3 outside, 2 moves to slot 1 and 4 to slot 2, and m_nVertices falls by 8.
std::size_t Renderer::cullLastQuads(std::size_t count, Bounds& bounds)
{
    const Cull& cull = m_vCulls.back();
    if (!cull.on) {
        // Without a rectangle no boxes are worked out. Later quads then cannot be moved past this
        // batch, though they can still join it while it is the last one.
        bounds.everywhere = true;
        return count;
    }
    const float left = cull.rect.origin.x, right = left + cull.rect.size.width;
    const float bottom = cull.rect.origin.y, top = bottom + cull.rect.size.height;
    // The limits start at the opposite edges. A kept quad has x0 no greater than right and x1 no
    // less than left, so the first one replaces all four.
    float minX = right, minY = top, maxX = left, maxY = bottom; // of the quads kept
    std::size_t first = m_nVertices - count * 4;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        V2F_C4B_T2F* quad = &m_pVertices[first + i * 4];
        const QuadBox box = boxOf(quad);
        if (outside(box, cull.rect))
            continue;
        minX = std::min(minX, box.x0);
        minY = std::min(minY, box.y0);
        maxX = std::max(maxX, box.x1);
        maxY = std::max(maxY, box.y1);
        // Until a quad has been dropped the source and the destination are the same, and nothing
        // needs copying.
        if (kept != i)
            std::copy_n(quad, 4, &m_pVertices[first + kept * 4]);
        ++kept;
    }
    m_nVertices = first + kept * 4;
    m_stats.culledQuads += static_cast<unsigned>(count - kept);
    if (kept > 0)
        bounds.add({minX, minY, maxX, maxY, false, false});
    return kept;
}

// Collecting -----------------------------------------------------------------------------------------------

void Renderer::dropCommandWhileRendering()
{
    VE_LOGE(kTag, "a command added while the commands run is dropped");
}

void Renderer::addCommand(const QuadCommand& command)
{
    // The vertices are uploaded before the first callback runs, so a quad added from a callback
    // would not be in the buffer.
    if (m_bRendering) {
        dropCommandWhileRendering();
        return;
    }
    if (!command.quads || command.quadCount == 0)
        return;
    GLProgram* program = programFor(command.program, command.textureId);
    if (command.quadCount == 1 && command.modelView) {
        // A command of one quad with its model-view transform: placed straight into the frame's vertices.
        transformVertices(&command.quads[0].bl, 4, *command.modelView, appendVertices(4));
        keepPlacedQuad(command.textureId, program, command.blendFunc, command.textureWide, command.textureHigh);
        return;
    }
    // Must be read before appendVertices, which moves m_nVertices past the new quads.
    std::size_t first = m_nVertices / 4;
    // The quads are read as one flat run of vertices. That needs a quad to be exactly four
    // vertices beginning with bl, with nothing between them.
    const V2F_C4B_T2F* in = &command.quads[0].bl;
    V2F_C4B_T2F* out = appendVertices(command.quadCount * 4);
    if (command.modelView)
        transformVertices(in, command.quadCount * 4, *command.modelView, out);
    else
        std::copy_n(in, command.quadCount * 4, out);
    Bounds bounds;
    std::size_t count = cullLastQuads(command.quadCount, bounds);
    if (count == 0)
        return;
    addBatch({Entry::Kind::Quads, command.textureId, program, command.blendFunc, first, count, bounds,
              command.textureWide, command.textureHigh});
}

// Does for a single quad what cullLastQuads and addBatch do together, without their loops. The
// quad must already be the last four vertices of the array.
void Renderer::keepPlacedQuad(GLuint texture, GLProgram* program, BlendFunc blend, int textureWide, int textureHigh)
{
    std::size_t first = m_nVertices / 4 - 1;
    // The same test as cullLastQuads, on this one quad.
    Bounds bounds;
    if (const Cull& cull = m_vCulls.back(); cull.on) {
        const QuadBox box = boxOf(&m_pVertices[first * 4]);
        if (outside(box, cull.rect)) {
            // The quad is the last one in the array, so shortening the array is enough to remove
            // it.
            m_nVertices -= 4;
            ++m_stats.culledQuads;
            return;
        }
        bounds = {box.x0, box.y0, box.x1, box.y1, false, false};
    } else {
        bounds.everywhere = true;
    }
    // Most often the quad follows the one before it in the same batch: what joinEarlierBatch does then, in place.
    std::vector<Entry>& queue = currentQueue();
    if (!queue.empty()) {
        Entry& last = queue.back();
        // A batch is one unbroken run of vertices, so it can be extended in place only by a quad
        // that starts exactly where it ends.
        if (last.first + last.count == first && last.drawsLike(texture, program, blend)) {
            ++last.count;
            last.bounds.add(bounds);
            last.takeTextureSize(textureWide, textureHigh);
            return;
        }
    }
    addBatch({Entry::Kind::Quads, texture, program, blend, first, 1, bounds, textureWide, textureHigh});
}

void Renderer::addBatch(const Entry& quads)
{
    if (joinEarlierBatch(quads))
        return;
    // The entry keeps its program alive until forgetCommands releases it. Quads that joined an
    // earlier batch take no reference of their own, since that batch already holds one.
    quads.program->retain();
    currentQueue().push_back(quads);
}

bool Renderer::joinEarlierBatch(const Entry& quads)
{
    // The order of quads matters only where they overlap: quads that reach none of the batches after an
    // earlier one of the same texture, program and blending are drawn with it, which saves a draw call.
    std::vector<Entry>& queue = currentQueue();
    // For example, batch A holds quads 0 to 9, batch B holds 10 to 12, and quad 13 draws like A. B
    // ends at 13 and differs, so passed becomes 3. If the two do not overlap, A is next, and 0 +
    // 10 + 3 is again 13. Quad 13 then moves to 10, B starts at 11 and A counts 11.
    std::size_t passed = 0; // quads of the batches after the one looked at
    // The condition itself lowers i, so the body sees the entry's index, and queue.size() - i is
    // its distance from the end, 1 for the last entry. An empty queue ends the loop at once
    // without wrapping the unsigned index.
    for (std::size_t i = queue.size(); i-- > 0 && queue.size() - i <= kJoinLookBack;) {
        Entry& earlier = queue[i];
        if (earlier.kind != Entry::Kind::Quads || earlier.first + earlier.count + passed != quads.first)
            return false; // another kind of command, or another queue's quads in between
        if (earlier.drawsLike(quads.texture, quads.program, quads.blend)) {
            auto at = [this](std::size_t quad) { return m_pVertices.get() + quad * 4; };
            // Brings the new quads to the end of the earlier batch and shifts the ones between up,
            // keeping their order. When the earlier batch is the last one, nothing lies between
            // and nothing moves.
            std::rotate(at(earlier.first + earlier.count), at(quads.first), at(quads.first + quads.count));
            // The batches passed over now start later by the number of quads moved in front of
            // them. Entries of other queues need no correction, because the contiguity test above
            // has shown that none of their quads lie in this range.
            for (std::size_t j = i + 1; j < queue.size(); ++j)
                queue[j].first += quads.count;
            earlier.count += quads.count;
            earlier.bounds.add(quads.bounds);
            earlier.takeTextureSize(quads.textureWide, quads.textureHigh);
            return true;
        }
        passed += earlier.count;
        // Going further back would draw the new quads beneath this batch, which shows wherever
        // they overlap. The limit is tested after this batch is counted: 64 passed quads still go
        // on, 65 stop the search.
        if (earlier.bounds.overlaps(quads.bounds) || passed > kJoinMaxPassedQuads)
            return false;
    }
    return false;
}

void Renderer::addCommand(CustomCommand command)
{
    if (m_bRendering) {
        dropCommandWhileRendering();
        return;
    }
    if (!command.func)
        return;
    // For this kind `first` is an index into m_vCustom, so it has to be read before the function
    // is pushed. The entry also stops joinEarlierBatch, so quads added later are not drawn ahead
    // of the callback.
    currentQueue().push_back({Entry::Kind::Custom, 0, nullptr, {}, m_vCustom.size(), 0, {}});
    m_vCustom.push_back(std::move(command.func));
}

void Renderer::pushGroup()
{
    if (m_bRendering) {
        VE_LOGE(kTag, "a group opened while the commands run is dropped");
        return;
    }
    // Queues are handed out in order and reused after forgetCommands, so the list grows only when
    // a frame opens more groups than any before it.
    std::size_t queue = m_nQueuesUsed++;
    if (m_vQueues.size() < m_nQueuesUsed)
        m_vQueues.emplace_back();
    // The entry goes into the parent's queue at the place where the group is to be drawn, so this
    // must come before the new queue is opened. The list is grown first because emplace_back may
    // move the queues and leave a reference from currentQueue dangling.
    currentQueue().push_back({Entry::Kind::Group, 0, nullptr, {}, queue, 0, {}});
    m_vOpenGroups.push_back(queue);
    // The group starts with a copy of its parent's rectangle and may change it without touching
    // the parent's.
    m_vCulls.push_back(m_vCulls.back());
}

void Renderer::popGroup()
{
    // The first element is the root queue, which has to stay for currentQueue and m_vCulls.back()
    // to have something to return.
    if (m_vOpenGroups.size() <= 1) {
        VE_LOGE(kTag, "popGroup without an open group");
        return;
    }
    // The closed group's queue keeps its entries until render. Only later commands go to the
    // parent again.
    m_vOpenGroups.pop_back();
    m_vCulls.pop_back();
}

// Returns the collecting state to a single empty root queue. Queues are cleared rather than
// removed, so their storage serves the next frame. Custom and group entries have no program, hence
// the null test.
void Renderer::forgetCommands()
{
    for (std::size_t q = 0; q < m_nQueuesUsed; ++q) {
        for (const Entry& entry : m_vQueues[q])
            if (entry.program)
                entry.program->release();
        m_vQueues[q].clear();
    }
    m_nQueuesUsed = 1;
    m_vOpenGroups.assign(1, 0);
    m_vCulls.assign(1, {});
    m_nVertices = 0;
    m_vCustom.clear();
}

void Renderer::reserveVertices(std::size_t capacity)
{
    if (capacity <= m_nVertexCapacity)
        return;
    // The new array is left uninitialised and only the vertices in use are copied. Growing
    // invalidates pointers into the old array, so code that keeps a place across an append must
    // keep an index.
    auto grown = std::make_unique_for_overwrite<V2F_C4B_T2F[]>(capacity);
    std::copy_n(m_pVertices.get(), m_nVertices, grown.get());
    m_pVertices = std::move(grown);
    m_nVertexCapacity = capacity;
}

// Running --------------------------------------------------------------------------------------------------

void Renderer::prepareSpriteDrawing()
{
    prepareInSpriteState(GLProgram::Type::PositionTextureColor);
}

void Renderer::prepareFadeDrawing()
{
    prepareInSpriteState(GLProgram::Type::PositionColor);
}

void Renderer::prepareInSpriteState(GLProgram::Type type)
{
    // Does nothing without a current context, so it may be called before there is one.
    if (!isGLContextCurrent() || !prepareGL())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    glBlendFunc(blend.src, blend.dst);
    prepareDrawing(getProgram(type));
    VE_CHECK_GL("readying a program's drawing");
}

void Renderer::prepareDrawing(GLProgram* program)
{
    if (!program || !program->use())
        return;
    // A driver finishes a program for the state it is drawn in at its first draw. A triangle of no area, drawn
    // from a texture set up like the sprites' (clamped, sides no power of two), filtered both ways a batch may
    // be (see drawsTexelsOneForOne), has that done now; it touches no pixel.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::uint8_t texels[3 * 3 * 4] = {};
    // A row of the small texture is 12 bytes. If an alignment of 8 were still set, GL would step
    // 16 bytes per row and read past the array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const V2F_C4B_T2F vertices[3] = {};
    constexpr auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    // With no buffer bound, the attribute pointers below are addresses in client memory, so
    // `vertices` has to live until the draws are done.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].vertices);
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &vertices[0].colors);
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].texCoords);
    for (GLint filter : {GL_LINEAR, GL_NEAREST}) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // A program that samples no texture draws the same with either filter, so one draw is
        // enough for it.
        if (!program->usesTexture())
            break;
    }
    glDeleteTextures(1, &texture);
    // The vertex pointers, the texture and the program above are gone: the next batch sets its own.
    m_bBatchStateValid = false;
}

bool Renderer::prepareGL()
{
    // The usual path once the buffers exist. After a change of generation the old names are
    // overwritten and not deleted, since they belonged to a context that is gone.
    if (m_uGeneration == getGLGeneration() && m_uVertexBuffer)
        return true;
    glGenBuffers(1, &m_uVertexBuffer);
    glGenBuffers(1, &m_uIndexBuffer);
    // Every quad uses the same six indices relative to its first vertex, so one index buffer serves all.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t i = 0; i < kMaxQuadsPerDraw; ++i) {
        // The largest index has to fit 16 bits, which allows at most 16384 quads per draw. Quad 2
        // starts at vertex 8 and gets 8, 9, 10 and 10, 9, 11: with corners in the order bl, br,
        // tl, tr these are two triangles sharing the diagonal from br to tl.
        auto v = static_cast<GLushort>(i * 4);
        GLushort* q = &indices[i * 6];
        q[0] = v;
        q[1] = static_cast<GLushort>(v + 1);
        q[2] = static_cast<GLushort>(v + 2);
        q[3] = static_cast<GLushort>(v + 2);
        q[4] = static_cast<GLushort>(v + 1);
        q[5] = static_cast<GLushort>(v + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    m_uGeneration = getGLGeneration();
    // glGetString may return null, which then counts as any other driver. The flag decides whether
    // markTargetDrawnOutsideFrame records anything.
    const auto* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_bDriverKeepsBatches = driver && std::strstr(driver, "llvmpipe") != nullptr;
    // Texture names noted in an earlier context mean nothing in this one.
    m_vUnfinishedTargets.clear();
    VE_CHECK_GL("creating the renderer's buffers");
    return m_uVertexBuffer != 0 && m_uIndexBuffer != 0;
}

void Renderer::releaseGLObjects()
{
    // Names are deleted only in the generation that made them, because in a newer context the same
    // numbers may belong to other objects. Clearing them and the generation makes the next
    // prepareGL create the buffers again.
    if (m_uGeneration == getGLGeneration() && m_uVertexBuffer) {
        glDeleteBuffers(1, &m_uVertexBuffer);
        glDeleteBuffers(1, &m_uIndexBuffer);
    }
    m_uVertexBuffer = m_uIndexBuffer = 0;
    m_uGeneration = 0;
    for (const RefPtr<GLProgram>& program : m_vPrograms)
        program->releaseGLObject();
    m_bBatchStateValid = false;
}

void Renderer::render()
{
    const GLView* view = m_pView;
    // A callback that calls render comes back here at once. Going on would reach forgetCommands
    // and destroy the queues still being run.
    if (m_bRendering)
        return;
    if (view && isGLContextCurrent() && prepareGL()) {
        m_bRendering = true;
        if (!m_vUnfinishedTargets.empty()) {
            // Waits for the driver only when this pass runs outside a frame or draws from one of
            // the noted textures. Any other frame just empties the list.
            if (!m_bFrameInProgress || drawsUnfinishedTarget())
                glFinish();
            m_vUnfinishedTargets.clear();
        }
        Size win = view->getWindowSizeInPoints();
        Rect pixels = view->convertPointsToPixels({0, 0, win.width, win.height});
        glViewport(static_cast<GLint>(std::lround(pixels.origin.x)), static_cast<GLint>(std::lround(pixels.origin.y)),
                   static_cast<GLsizei>(std::lround(pixels.size.width)),
                   static_cast<GLsizei>(std::lround(pixels.size.height)));
        // The projection works in points while the viewport is in pixels, so quads keep their
        // place at any pixel density. In a window 800 points wide, x = 0 lands on the left edge
        // and x = 800 on the right.
        m_matProjection = Mat4::orthographic(0, win.width, 0, win.height, -1024, 1024);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (m_bFrameInProgress) {
            // Only the colour is cleared: nothing tests depth, and a clipping node clears its own stencil bit
            // before it writes it, reading no other bit it has not set in this frame.
            glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Other code may have changed GL state since the last pass, so the first batch sets up
        // everything anew.
        m_bBatchStateValid = false;
        if (m_nVertices > 0) {
            glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
            // The vertices of all queues go up in one upload, and each batch later picks its part
            // by byte offset.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_nVertices * sizeof(V2F_C4B_T2F)), m_pVertices.get(),
                         GL_STREAM_DRAW);
        }
        runQueue(0);
        VE_CHECK_GL("the frame");
        m_bRendering = false;
    }
    // Done even when there was no view or context to draw with. Otherwise the commands would pile
    // up and keep their programs alive.
    forgetCommands();
    if (m_bFrameInProgress) {
        // The time runs from beginFrame and so includes collecting the commands as well as running
        // them.
        m_stats.cpuMilliseconds = millisecondsSince(m_tFrameStart);
        m_lastStats = m_stats;
        m_bFrameInProgress = false;
    }
}

void Renderer::markTargetDrawnOutsideFrame(GLuint texture)
{
    if (m_bDriverKeepsBatches && texture)
        m_vUnfinishedTargets.push_back(texture);
}

bool Renderer::drawsUnfinishedTarget() const
{
    // Looks through the queues of groups too, as a noted texture may be drawn from any of them.
    for (std::size_t queue = 0; queue < m_nQueuesUsed; ++queue)
        for (const Entry& entry : m_vQueues[queue])
            if (entry.kind == Entry::Kind::Quads && std::find(m_vUnfinishedTargets.begin(), m_vUnfinishedTargets.end(),
                                                              entry.texture) != m_vUnfinishedTargets.end())
                return true;
    return false;
}

void Renderer::runQueue(std::size_t queue)
{
    // Indexing, not iterators: the queue list itself never changes while it runs.
    for (std::size_t i = 0; i < m_vQueues[queue].size(); ++i) {
        const Entry& entry = m_vQueues[queue][i];
        switch (entry.kind) {
        case Entry::Kind::Quads: drawQuads(entry); break;
        case Entry::Kind::Custom:
            m_vCustom[entry.first]();
            ++m_stats.customCommands;
            // A callback may leave any program, texture, buffer or blending bound, so what was
            // remembered about them no longer holds.
            m_bBatchStateValid = false;
            VE_CHECK_GL("a custom command");
            break;
        case Entry::Kind::Group: runQueue(entry.first); break;
        }
    }
}

// Puts GL and the remembered values into the same known state, which the comparisons in drawQuads
// depend on. A binding changed here without its remembered counterpart would make a later batch
// skip a call it needs.
void Renderer::restoreBatchState()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // No program is remembered, so the next batch calls use() whichever program it has.
    m_pBoundProgram = nullptr;
    m_uBoundTexture = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    m_boundBlend = BlendFunc::alphaPremultiplied();
    glBlendFunc(m_boundBlend.src, m_boundBlend.dst);
    m_bBatchStateValid = true;
}

void Renderer::drawQuads(const Entry& entry)
{
    if (!m_bBatchStateValid)
        restoreBatchState();
    if (entry.program != m_pBoundProgram) {
        // A program that cannot be used costs only this batch, and the remembered program stays as
        // it was.
        if (!entry.program->use())
            return;
        m_pBoundProgram = entry.program;
    }
    entry.program->setProjection(m_matProjection);
    // A program without textures leaves the binding alone, so textured batches on either side of
    // it need not bind again.
    if (entry.program->usesTexture() && entry.texture != m_uBoundTexture) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        m_uBoundTexture = entry.texture;
    }
    if (entry.blend != m_boundBlend) {
        glBlendFunc(entry.blend.src, entry.blend.dst);
        m_boundBlend = entry.blend;
    }
    // Comes after the texture is bound, because glTexParameteri acts on the bound texture.
    bool nearest = drawsTexelsOneForOne(entry);
    if (nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    constexpr auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    for (std::size_t done = 0; done < entry.count;) {
        // The shared index buffer covers kMaxQuadsPerDraw quads, so a longer batch is split into
        // several draws and each one is counted.
        std::size_t count = std::min(kMaxQuadsPerDraw, entry.count - done);
        // Each draw starts its vertex pointers at its first quad, so the 16-bit indices always start at 0.
        auto base = static_cast<std::uintptr_t>((entry.first + done) * 4 * sizeof(V2F_C4B_T2F));
        // With a vertex buffer bound, these pointers are byte offsets into it.
        glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V2F_C4B_T2F, vertices)));
        glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V2F_C4B_T2F, colors)));
        glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V2F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++m_stats.drawCalls;
        m_stats.quads += static_cast<unsigned>(count);
        m_stats.vertices += static_cast<unsigned>(count * 4);
        done += count;
    }
    if (nearest) {
        // The filter belongs to the texture and would outlast this batch. Linear is the right
        // value to return to because Sprite::addQuad gives a texture size only for linearly
        // filtered textures, and without a size `nearest` stays false.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    VE_CHECK_GL("a quad batch");
}

bool Renderer::drawsTexelsOneForOne(const Entry& entry) const
{
    if (entry.textureWide <= 0 || entry.textureHigh <= 0 ||
        (entry.program != getProgram(GLProgram::Type::PositionTextureColor) &&
         entry.program != getProgram(GLProgram::Type::PositionTextureColorAlphaTest)))
        return false;
    const float* m = m_matProjection.m;
    // With either of these set, x and y mix, as in a turned projection, and the separate scales
    // below would not describe it.
    if (m[1] != 0 || m[4] != 0)
        return false;
    // From the batch's coordinates to the target's pixels, through the projection and the viewport.
    GLint viewport[4] = {};
    // Asked of GL, so that a viewport set by a custom command counts.
    glGetIntegerv(GL_VIEWPORT, viewport);
    // With 800 points across 1600 pixels, m[0] is 0.0025 and scaleX is 0.0025 * 0.5 * 1600 = 2
    // pixels per point.
    const float scaleX = m[0] * 0.5f * static_cast<float>(viewport[2]);
    const float scaleY = m[5] * 0.5f * static_cast<float>(viewport[3]);
    const float originX = (m[12] * 0.5f + 0.5f) * static_cast<float>(viewport[2]) + static_cast<float>(viewport[0]);
    const float originY = (m[13] * 0.5f + 0.5f) * static_cast<float>(viewport[3]) + static_cast<float>(viewport[1]);
    // Well inside what the rasteriser resolves (a 256th of a pixel, of a texel): such a quad is drawn as if exact.
    constexpr float kClose = 1.0f / 1024;
    auto whole = [](float v) { return std::abs(v - std::round(v)) < kClose; };
    auto same = [](float a, float b) { return std::abs(a - b) < kClose; };
    const auto wide = static_cast<float>(entry.textureWide), high = static_cast<float>(entry.textureHigh);
    // The filter applies to the whole batch, so a single quad that does not fit sends all of them
    // to linear filtering.
    for (std::size_t i = 0; i < entry.count; ++i) {
        const V2F_C4B_T2F* q = &m_pVertices[(entry.first + i) * 4];
        const V2F_C4B_T2F &bl = q[0], &br = q[1], &tl = q[2], &tr = q[3];
        const float left = bl.vertices.x * scaleX + originX, right = br.vertices.x * scaleX + originX;
        const float bottom = bl.vertices.y * scaleY + originY, top = tl.vertices.y * scaleY + originY;
        const float texLeft = bl.texCoords.u * wide, texRight = br.texCoords.u * wide;
        const float texBottom = bl.texCoords.v * high, texTop = tl.texCoords.v * high;
        bool upright = tl.vertices.x == bl.vertices.x && tr.vertices.x == br.vertices.x &&
                       br.vertices.y == bl.vertices.y && tr.vertices.y == tl.vertices.y &&
                       tl.texCoords.u == bl.texCoords.u && tr.texCoords.u == br.texCoords.u &&
                       br.texCoords.v == bl.texCoords.v && tr.texCoords.v == tl.texCoords.v;
        // The quad must cover whole pixels with as many texels, so that pixel centres fall on
        // texel centres and nearest picks what linear would. Texels 64 to 96 drawn on pixels 100
        // to 132 pass, but from pixel 100.5 they fail. Mirrored quads fail as right is then not
        // above left. The vertical difference is taken bottom minus top because v grows downwards.
        if (!upright || right <= left || top <= bottom || !whole(left) || !whole(right) || !whole(bottom) ||
            !whole(top) || !whole(texLeft) || !whole(texTop) || !same(texRight - texLeft, right - left) ||
            !same(texBottom - texTop, top - bottom))
            return false;
    }
    return true;
}

} // namespace ve
