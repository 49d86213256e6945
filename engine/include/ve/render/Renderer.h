#pragma once
// Collects the draw commands of one frame in visit order and runs them on the current GL context.
//
// A frame: beginFrame(), the scene's visit adds commands, render() clears the bound framebuffer, draws into it
// and forgets the commands. Between frames, render() may be called again to run commands collected outside a
// frame (a render target drawn from a touch handler) at once; it draws without clearing. Without a current
// GL context or without a view, render() drops the commands and draws nothing.
//
// Groups (pushGroup/popGroup) bracket the commands of a subtree, so that a clipping node or a render target
// can put its own custom commands around them; batches never merge across a group's edges.
//
// Culling: while a cull rectangle is set, quads that lie wholly outside it (in the space their vertices end up
// in) are dropped as they arrive, so that they neither cost a draw nor break a batch. The director sets the
// window for each frame; a group opened after setCullRect inside another keeps its own rectangle until it is
// closed (a render target culls against its own size). Without a rectangle nothing is culled.
//
// Drawing uses the window in design points as its coordinate space (orthographic projection over the view's
// window size in points) and the view's pixels of that window as the viewport; the director hands it its view.
// Custom commands that draw into something else (a render target) set their own viewport and projection and
// restore the renderer's after.
#include "ve/base/RefPtr.h"
#include "ve/math/Color.h"
#include "ve/math/Mat4.h"
#include "ve/render/GLProgram.h"
#include "ve/render/RenderCommand.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace ve {

class GLView;

// The figures of one frame.
struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned vertices = 0;
    unsigned customCommands = 0;
    // Quads dropped because they lay wholly outside the cull rectangle.
    unsigned culledQuads = 0;
    // CPU time from beginFrame to the end of render: visit, batching and submission (not the GPU's work).
    double cpuMilliseconds = 0;
};

class Renderer {
public:
    // Indices are 16-bit: a draw call reaches at most this many quads; longer batches take several.
    static constexpr std::size_t kMaxQuadsPerDraw = 16384;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The view drawn into, kept alive by whoever sets it (the director); null draws nothing.
    void setView(const GLView* view) { m_pView = view; }
    const GLView* getView() const { return m_pView; }

    void beginFrame();
    void render();
    bool isFrameInProgress() const { return m_bFrameInProgress; }
    // A render target drew into `texture` outside a frame (in a touch, say). The software rasteriser keeps each
    // batch of drawing it was handed, with the framebuffer it drew into, in a slot until it takes that slot again
    // (always the first finished one), and a draw sampling a texture a kept batch drew into first finishes
    // everything drawn before it. So the next target's drawing outside a frame, and a frame that draws the
    // texture, wait for that drawing first and take its slot over: the target's picture then draws without
    // waiting for the frame so far, every frame after, where a frame that does not draw it need not wait.
    void markTargetDrawnOutsideFrame(GLuint texture);
    // What each frame starts from; opaque black by default.
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    const Color4F& getClearColor() const { return m_clearColor; }

    // Collecting --------------------------------------------------------------------------------------
    void addCommand(const QuadCommand& command);
    // Inline (below): a sprite's visit places its quad in the same function.
    void addCommand(const SpriteQuadCommand& command);
    void addCommand(CustomCommand command);
    void pushGroup();
    // Ignored (with one log line) when no group is open.
    void popGroup();
    // The rectangle of the open group (and the groups opened inside it) that quads must touch to be kept;
    // clearCullRect keeps everything. Each frame and each run of render() starts without one.
    void setCullRect(const Rect& rect);
    void clearCullRect();

    // While commands run ------------------------------------------------------------------------------
    // The projection of the batches that follow; render() starts each run with the window's.
    const Mat4& getProjection() const { return m_matProjection; }
    void setProjection(const Mat4& projection) { m_matProjection = projection; }
    // The shared built-in programs.
    GLProgram* getProgram(GLProgram::Type type) const { return m_vPrograms[static_cast<std::size_t>(type)].get(); }
    // Compiles the sprites' program and has the driver ready its drawing with it, before anything is drawn, in
    // the current context.
    void prepareSpriteDrawing();
    // The same for the colour program the fades between scenes draw with.
    void prepareFadeDrawing();
    // The same for one program in the GL state as it stands (blending, stencil, colour mask), for whatever
    // draws with it later in that state; the batches that follow set their own state again.
    void prepareDrawing(GLProgram* program);

    // The figures of the last frame that was rendered.
    const RenderStats& getFrameStats() const { return m_lastStats; }

    // Deletes the buffers and built-in programs of the current context (see releaseGLResources in GL.h).
    void releaseGLObjects();
    // The same for every renderer alive (releaseGLResources calls this).
    static void releaseAllGLObjects();

private:
    struct Cull {
        bool on = false;
        Rect rect;
        // The rectangle's right, top, left and bottom edges, in the order a quad's hull is compared with them.
        Float4 edges = {};
    };
    // Where quads lie, in the coordinates of their queue; everywhere when nobody measured (no cull rectangle).
    struct Bounds {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool everywhere = false;
        bool empty = true;
        void add(const Bounds& other);
        bool overlaps(const Bounds& other) const;
    };
    // A sprite's quad grows the four at once (a Float4).
    static_assert(offsetof(Bounds, maxY) == offsetof(Bounds, minX) + 3 * sizeof(float));
    struct Entry {
        enum class Kind : unsigned char { Quads, Custom, Group };
        Kind kind;
        GLuint texture = 0;
        GLProgram* program = nullptr; // retained until the commands are forgotten
        BlendFunc blend;
        std::size_t first = 0; // quads: first quad; custom: index of the function; group: index of the queue
        std::size_t count = 0;
        Bounds bounds;                        // quads only
        int textureWide = 0, textureHigh = 0; // of a linearly filtered texture, when the quads' maker said

        // Whether quads of that state can be drawn in this batch.
        bool drawsLike(GLuint quadsTexture, const GLProgram* quadsProgram, const BlendFunc& quadsBlend) const
        {
            return kind == Kind::Quads && texture == quadsTexture && program == quadsProgram && blend == quadsBlend;
        }
        // Quads joining the batch bring their texture's size when it had none.
        void takeTextureSize(int wide, int high)
        {
            if (textureWide == 0) {
                textureWide = wide;
                textureHigh = high;
            }
        }
    };

    std::vector<Entry>& currentQueue() { return m_vQueues[m_vOpenGroups.back()]; }
    void forgetCommands();
    // Logs that a command came while the commands run; it is dropped.
    static void dropCommandWhileRendering();
    // Room for `count` more vertices at the end of the frame's, left as they are for the caller to fill.
    V2F_C4B_T2F* appendVertices(std::size_t count)
    {
        if (m_nVertices + count > m_nVertexCapacity)
            reserveVertices(std::max(m_nVertexCapacity * 2, m_nVertices + count));
        V2F_C4B_T2F* out = m_pVertices.get() + m_nVertices;
        m_nVertices += count;
        return out;
    }
    void reserveVertices(std::size_t capacity);
    // Drops the quads of the last `count` in the frame's vertices that the cull rectangle leaves out; how many remain,
    // and where they lie.
    std::size_t cullLastQuads(std::size_t count, Bounds& bounds);
    // Moves the last `count` quads into an earlier batch of the same state when none of the batches after it
    // reaches where they lie; false when there is none.
    bool joinEarlierBatch(const Entry& quads);
    // The command's program, or the built-in one that suits it.
    GLProgram* programFor(GLProgram* program, GLuint texture) const
    {
        if (program)
            return program;
        return getProgram(texture ? GLProgram::Type::PositionTextureColor : GLProgram::Type::PositionColor);
    }
    // The quad just placed at the end of the frame's vertices (a sprite's, or any command of one quad with its
    // model-view transform): culled there, and joined to the batch before it in place when that has its texture,
    // program and blend.
    void keepPlacedQuad(GLuint texture, GLProgram* program, BlendFunc blend, int textureWide, int textureHigh);
    // Puts `quads`, culled already, at the end of the open queue, with an earlier batch where it can.
    void addBatch(const Entry& quads);
    bool prepareGL();
    // prepareDrawing in the sprites' state: no depth, stencil or scissor test, premultiplied blending.
    void prepareInSpriteState(GLProgram::Type type);
    void runQueue(std::size_t queue);
    void drawQuads(const Entry& entry);
    // Whether every quad of the batch lays its texture's pixels one for one onto whole pixels of the target,
    // upright and unmirrored, so that the nearest texel is the colour linear filtering gives.
    bool drawsTexelsOneForOne(const Entry& entry) const;
    void restoreBatchState();
    // Whether a queued batch samples one of the unfinished targets' textures.
    bool drawsUnfinishedTarget() const;

    std::vector<std::vector<Entry>> m_vQueues;
    std::size_t m_nQueuesUsed = 1;
    std::vector<std::size_t> m_vOpenGroups;
    std::vector<Cull> m_vCulls; // one for each open group
    // The frame's vertices: filled in place as quads arrive, never cleared or zeroed in between.
    std::unique_ptr<V2F_C4B_T2F[]> m_pVertices;
    std::size_t m_nVertices = 0;
    std::size_t m_nVertexCapacity = 0;
    std::vector<std::function<void()>> m_vCustom;

    std::vector<RefPtr<GLProgram>> m_vPrograms;
    const GLView* m_pView = nullptr;
    Mat4 m_matProjection;
    Color4F m_clearColor{0, 0, 0, 1};
    bool m_bFrameInProgress = false;
    bool m_bRendering = false;
    std::chrono::steady_clock::time_point m_tFrameStart;
    RenderStats m_stats;
    RenderStats m_lastStats;

    // GL objects and the state the batches last set.
    GLuint m_uVertexBuffer = 0;
    GLuint m_uIndexBuffer = 0;
    unsigned m_uGeneration = 0;
    bool m_bDriverKeepsBatches = false;
    std::vector<GLuint> m_vUnfinishedTargets; // textures targets drew into outside a frame, not waited for yet
    bool m_bBatchStateValid = false;
    GLProgram* m_pBoundProgram = nullptr;
    GLuint m_uBoundTexture = 0;
    BlendFunc m_boundBlend;
};

[[gnu::always_inline]] inline void Renderer::addCommand(const SpriteQuadCommand& command)
{
    if (m_bRendering) {
        dropCommandWhileRendering();
        return;
    }
    const SpriteQuad& q = *command.quad;
    const SpriteQuad::Placed placed = q.place(*command.modelView);
    const Cull& cull = m_vCulls.back();
    // Wholly outside the rectangle (left of it, below it, right of it or above it); touching its edge keeps the
    // quad.
    if (cull.on && anyOf(__builtin_shufflevector(placed.box, cull.edges, 0, 1, 6, 7) >
                         __builtin_shufflevector(placed.box, cull.edges, 4, 5, 2, 3))) {
        ++m_stats.culledQuads;
        return;
    }
    q.write(appendVertices(4), placed, command.rotated);
    GLProgram* program = programFor(command.program, command.textureId);
    // keepPlacedQuad's common case, with the box in hand: the quad follows the one before it in the same batch.
    std::vector<Entry>& queue = currentQueue();
    if (cull.on && !queue.empty()) {
        Entry& last = queue.back();
        if (last.first + last.count == m_nVertices / 4 - 1 &&
            last.drawsLike(command.textureId, program, command.blendFunc) && !last.bounds.empty &&
            (last.textureWide != 0 || command.textureWide == 0)) {
            ++last.count;
            const Float4 bounds = loadFloat4(&last.bounds.minX);
            storeFloat4(&last.bounds.minX,
                        __builtin_shufflevector(min4(bounds, placed.box), max4(bounds, placed.box), 0, 1, 6, 7));
            return;
        }
    }
    keepPlacedQuad(command.textureId, program, command.blendFunc, command.textureWide, command.textureHigh);
}

} // namespace ve
