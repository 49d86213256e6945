#pragma once
// A clean engine drawing into a headless GL context: a kWidth x kHeight pixel surface, one design point per
// pixel, an empty scene already running, and helpers to write pictures and read pixels back.
#include "TempDir.h"

#include "ve/base/AutoreleasePool.h"
#include "ve/math/Color.h"
#include "ve/platform/GLView.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/render/Image.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ve {
// Found by argument lookup, so that gtest prints colours readably.
inline std::ostream& operator<<(std::ostream& os, const Color4B& c)
{
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace ve

// The opaque colours the pixel tests draw with and look for.
constexpr ve::Color4B kBlack{0, 0, 0, 255};
constexpr ve::Color4B kWhite{255, 255, 255, 255};
constexpr ve::Color4B kRed{255, 0, 0, 255};
constexpr ve::Color4B kGreen{0, 255, 0, 255};
constexpr ve::Color4B kBlue{0, 0, 255, 255};

// RGBA pixels in memory, top row first, as picture files hold them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Picture(int w, int h, ve::Color4B fill = {0, 0, 0, 0})
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(x, y, fill);
    }
    // (x, y) from the top-left corner.
    void set(int x, int y, ve::Color4B c)
    {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    ve::Color4B at(int x, int y) const
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void fillRect(int x, int y, int w, int h, ve::Color4B c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set(i, j, c);
    }
    std::string png() const
    {
        std::vector<unsigned char> bytes = ve::Image::encodePNG(rgba.data(), width, height);
        return {bytes.begin(), bytes.end()};
    }
};

class GLFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        ve::Director* director = ve::Director::getInstance();
        director->reset();
        m_pContext = ve::HeadlessContext::create(kWidth, kHeight);
        ASSERT_NE(m_pContext, nullptr) << "no headless GL context";
        director->setOpenGLView(ve::GLView::create({float(kWidth), float(kHeight)}));
        // The renderer outlives tests; what one test set must not show in the next.
        director->getRenderer()->setClearColor({0, 0, 0, 1});
        m_pScene = ve::Scene::create();
        director->runWithScene(m_pScene);
        drawFrame(); // the scene starts running in this frame
    }
    void TearDown() override
    {
        ve::Director::getInstance()->reset();
        m_pContext.reset();
    }

    ve::Scene* scene() const { return m_pScene; }
    ve::Renderer* renderer() const { return ve::Director::getInstance()->getRenderer(); }
    // One frame of the director: visit, render.
    void drawFrame() { ve::Director::getInstance()->mainLoop(1.0f / 60); }
    const ve::RenderStats& stats() const { return renderer()->getFrameStats(); }

    // The pixel at (x, y) from the bottom-left corner, which is where design point (x + 0.5, y + 0.5) lands.
    ve::Color4B pixel(int x, int y)
    {
        std::vector<std::uint8_t> p = m_pContext->readPixels(x, y, 1, 1);
        return p.size() == 4 ? ve::Color4B{p[0], p[1], p[2], p[3]} : ve::Color4B{};
    }

    // Writes a picture into the temporary folder; its full path.
    std::string writePicture(const std::string& name, const Picture& picture)
    {
        m_dir.write(name, picture.png());
        return m_dir.file(name);
    }

    TempDir m_dir;
    std::unique_ptr<ve::HeadlessContext> m_pContext;
    ve::Scene* m_pScene = nullptr;
};
