// The game asks the engine for its view; the platform's host decides how it is made.
#include "ve/base/AutoreleasePool.h"
#include "ve/platform/GLView.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace ve;

namespace {

TEST(GLViewFactory, WithoutAHostNoViewIsMadeAndOneLineSaysWhy)
{
    // The factory outlives a single test, so it is cleared here rather than relying on what ran
    // before.
    GLView::setFactory(nullptr);
    LogCapture log;
    EXPECT_EQ(GLView::createWithRect("Game", {0, 0, 1334, 750}), nullptr);
    EXPECT_EQ(log.countTag("GLView"), 1u);
}

TEST(GLViewFactory, TheInstalledFactoryGetsTheRequestAndItsViewIsReturned)
{
    std::string title;
    Rect rect;
    float zoom = 0;
    // The lambda refers to this test's locals, so it must be uninstalled before they go out of
    // scope.
    GLView::setFactory([&](const std::string& t, Rect r, float z) {
        title = t, rect = r, zoom = z;
        return GLView::create(r.size * z);
    });
    GLView* view = GLView::createWithRect("Game", {0, 0, 1334, 750}, 0.5f);
    // Cleared ahead of the ASSERT, which would leave the test early on a null view.
    GLView::setFactory(nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(title, "Game");
    EXPECT_EQ(rect, (Rect{0, 0, 1334, 750}));
    EXPECT_EQ(zoom, 0.5f);
    // 1334 x 750 at zoom 0.5 is 667 x 375.
    EXPECT_EQ(view->getFrameSize(), (Size{667, 375}));
    AutoreleasePool::current().drain();
}

} // namespace
