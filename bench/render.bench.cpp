// Drawing 2,000 moving sprites of one atlas, the engine against a minimal hand-written GL loop that draws the
// same quads. Both run on a headless context the size of the game's window; each frame moves and turns every
// sprite, builds the vertices, uploads them and issues the draws.
//
// Every figure is the CPU time of the calling thread (CLOCK_THREAD_CPUTIME_ID), not wall time: the software
// rasteriser's threads and the other processes of a shared machine stay out of it. glFinish runs after each
// frame, outside the timed part, so that one frame's rasterising does not spill into the next.
//
// BM_EngineOverHandwritten runs the two frame by frame, alternating, and reports the ratio of their CPU times;
// BM_EngineOverHandwrittenBeforeGL does the same for the part before the first GL call (the engine's visit and
// batching against the loop's vertex building), where the driver's share does not hide the difference. The
// goal for both ratios is at most 1.5 (the "goal_ratio" counter). The other two report each side alone. The
// engine's draw calls are a counter: 2,000 sprites of one atlas must take one.
#include "ve/base/CpuTime.h"
#include "ve/platform/GLView.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/render/GL.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/Vertex.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

using namespace ve;

namespace {

constexpr int kSprites = 2000;
constexpr int kWidth = 1334;
constexpr int kHeight = 750;
constexpr int kFrameSize = 32; // 16 frames of 32 x 32 in a 128 x 128 sheet
constexpr float kStep = 1.0f / 60;

constexpr double kGoalRatio = 1.5;

double threadSeconds()
{
    return threadCpuMilliseconds() * 1e-3;
}

// Where sprite i stands and how it is turned at time t; both loops use the same motion.
struct Pose {
    float x, y, degrees;
};
Pose poseAt(int i, float t)
{
    float phase = static_cast<float>(i) * 0.37f;
    return {static_cast<float>(40 + (i * 53) % (kWidth - 80)) + 30 * std::sin(t * 2 + phase),
            static_cast<float>(40 + (i * 29) % (kHeight - 80)) + 30 * std::cos(t * 3 + phase),
            t * 90 + static_cast<float>(i)};
}

Rect frameRect(int i)
{
    int f = i % 16;
    return {static_cast<float>(f % 4 * kFrameSize), static_cast<float>(f / 4 * kFrameSize), kFrameSize, kFrameSize};
}

// The context, the atlas and both ways of drawing, made once.
class World {
public:
    static World& get()
    {
        static World world;
        return world;
    }
    bool ok() const { return m_pContext && m_pSheet && m_uProgram; }

    // One engine frame; the CPU seconds it took.
    double engineFrame()
    {
        m_fEngineTime += kStep;
        double start = threadSeconds();
        moveSprites();
        Director::getInstance()->mainLoop(kStep);
        double seconds = threadSeconds() - start;
        glFinish();
        return seconds;
    }

    // The engine's part before any GL call: moving the sprites, then what the director's frame does before it
    // renders: the visit, with culling against the window, and the batching. The rendering that follows is not
    // timed.
    double engineBuild()
    {
        m_fEngineTime += kStep;
        Renderer* renderer = Director::getInstance()->getRenderer();
        double start = threadSeconds();
        moveSprites();
        renderer->beginFrame();
        renderer->setCullRect({0, 0, kWidth, kHeight});
        Director::getInstance()->getRunningScene()->visit(*renderer, AffineTransform::identity(), false);
        double seconds = threadSeconds() - start;
        renderer->render();
        glFinish();
        return seconds;
    }

    // The same frame by hand: positions, vertices, one upload, one draw.
    double handwrittenFrame()
    {
        m_fHandTime += kStep;
        double start = threadSeconds();
        buildVertices();
        submitHandwritten();
        double seconds = threadSeconds() - start;
        glFinish();
        return seconds;
    }

    // Its part before any GL call: the vertices.
    double handwrittenBuild()
    {
        m_fHandTime += kStep;
        double start = threadSeconds();
        buildVertices();
        double seconds = threadSeconds() - start;
        submitHandwritten();
        glFinish();
        return seconds;
    }

private:
    void moveSprites()
    {
        for (int i = 0; i < kSprites; ++i) {
            Pose p = poseAt(i, m_fEngineTime);
            Sprite* sprite = m_vSprites[static_cast<std::size_t>(i)];
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.degrees);
        }
    }

    void buildVertices()
    {
        const float half = kFrameSize / 2.0f;
        const float wide = static_cast<float>(m_pSheet->getPixelsWide());
        const float high = static_cast<float>(m_pSheet->getPixelsHigh());
        V2F_C4B_T2F* v = m_vVertices.data();
        for (int i = 0; i < kSprites; ++i, v += 4) {
            Pose p = poseAt(i, m_fHandTime);
            float radians = -p.degrees * std::numbers::pi_v<float> / 180;
            float c = std::cos(radians), s = std::sin(radians);
            Rect r = frameRect(i);
            float u0 = r.origin.x / wide, u1 = (r.origin.x + r.size.width) / wide;
            float v0 = r.origin.y / high, v1 = (r.origin.y + r.size.height) / high;
            const float corners[4][4] = {
                {-half, -half, u0, v1}, {half, -half, u1, v1}, {-half, half, u0, v0}, {half, half, u1, v0}};
            for (int k = 0; k < 4; ++k) {
                v[k].vertices = {p.x + c * corners[k][0] - s * corners[k][1],
                                 p.y + s * corners[k][0] + c * corners[k][1]};
                v[k].colors = {255, 255, 255, 255};
                v[k].texCoords = {corners[k][2], corners[k][3]};
            }
        }
    }

    void submitHandwritten()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_pContext->getFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(m_uProgram);
        glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vVertices.size() * sizeof(V2F_C4B_T2F)),
                     m_vVertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
        constexpr auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(8));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_pSheet->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
    }

    World()
    {
        m_pContext = HeadlessContext::create(kWidth, kHeight);
        if (!m_pContext)
            return;
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::create({kWidth, kHeight}));
        std::vector<std::uint8_t> pixels(128 * 128 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 256);
        m_pSheet = Texture2D::createWithData(pixels.data(), 128, 128);
        if (!m_pSheet)
            return;
        m_pSheet->retain();
        Scene* scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(m_pSheet, frameRect(i)));
            scene->addChild(sprite);
            m_vSprites.push_back(sprite);
        }
        director->runWithScene(scene);
        director->mainLoop(kStep);
        buildHandwritten();
    }

    void buildHandwritten()
    {
        const char* vertexSource = "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;"
                                   "uniform mat4 u_projection; varying lowp vec4 v_color; varying mediump vec2 v_uv;"
                                   "void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0);"
                                   " v_color = a_color; v_uv = a_texCoord; }";
        const char* fragmentSource = "precision mediump float; uniform sampler2D u_texture; varying lowp vec4 v_color;"
                                     "varying mediump vec2 v_uv;"
                                     "void main() { gl_FragColor = v_color * texture2D(u_texture, v_uv); }";
        GLuint vs = glCreateShader(GL_VERTEX_SHADER);
        glShaderSource(vs, 1, &vertexSource, nullptr);
        glCompileShader(vs);
        GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(fs, 1, &fragmentSource, nullptr);
        glCompileShader(fs);
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
            return;
        glUseProgram(program);
        Mat4 projection = Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection.m);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        std::vector<GLushort> indices(kSprites * 6);
        for (int i = 0; i < kSprites; ++i) {
            const GLushort q = static_cast<GLushort>(i * 4);
            const GLushort quad[6] = {q,
                                      static_cast<GLushort>(q + 1),
                                      static_cast<GLushort>(q + 2),
                                      static_cast<GLushort>(q + 2),
                                      static_cast<GLushort>(q + 1),
                                      static_cast<GLushort>(q + 3)};
            std::copy(quad, quad + 6, indices.begin() + i * 6);
        }
        glGenBuffers(1, &m_uVertexBuffer);
        glGenBuffers(1, &m_uIndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        m_vVertices.resize(kSprites * 4);
        m_uProgram = program;
    }

    std::unique_ptr<HeadlessContext> m_pContext;
    Texture2D* m_pSheet = nullptr;
    std::vector<Sprite*> m_vSprites; // owned by the running scene
    GLuint m_uProgram = 0;
    GLuint m_uVertexBuffer = 0;
    GLuint m_uIndexBuffer = 0;
    std::vector<V2F_C4B_T2F> m_vVertices;
    float m_fEngineTime = 0;
    float m_fHandTime = 0;
};

bool ready(benchmark::State& state)
{
    if (World::get().ok())
        return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_EngineFrame(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        state.SetIterationTime(World::get().engineFrame());
    const RenderStats& stats = Director::getInstance()->getRenderer()->getFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
}
BENCHMARK(BM_EngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HandwrittenFrame(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        state.SetIterationTime(World::get().handwrittenFrame());
}
BENCHMARK(BM_HandwrittenFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs the engine's and the hand-written loop's part of a frame alternately, so that both see the same machine
// state, and reports their average CPU times and the ratio; false when there is nothing to measure.
bool compareSideBySide(benchmark::State& state, double (World::*engineStep)(), double (World::*handStep)())
{
    if (!ready(state))
        return false;
    World& world = World::get();
    double engine = 0, hand = 0;
    for (auto _ : state) {
        double e = (world.*engineStep)();
        double h = (world.*handStep)();
        engine += e;
        hand += h;
        state.SetIterationTime(e + h);
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engine / frames * 1e6;
    state.counters["handwritten_us"] = hand / frames * 1e6;
    state.counters["ratio"] = engine / hand;
    state.counters["goal_ratio"] = kGoalRatio;
    return true;
}

void BM_EngineOverHandwritten(benchmark::State& state)
{
    if (compareSideBySide(state, &World::engineFrame, &World::handwrittenFrame))
        state.counters["draw_calls"] = Director::getInstance()->getRenderer()->getFrameStats().drawCalls;
}
BENCHMARK(BM_EngineOverHandwritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Without the GL driver's share: what each side does before its first GL call of the frame.
void BM_EngineOverHandwrittenBeforeGL(benchmark::State& state)
{
    compareSideBySide(state, &World::engineBuild, &World::handwrittenBuild);
}
BENCHMARK(BM_EngineOverHandwrittenBeforeGL)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
