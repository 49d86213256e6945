// The cream stroke canvas on the real engine with the generated pie brush ("naiyou", 120 x 120 dabs): its size
// and place on the dish, where a dab lands in its pixels, and which strokes stay at their end.
#include "GameFixture.h"

#include "AnimatePacker.h"
#include "StrokeCanvas.h"

#include "ve/base/RefPtr.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/Sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

class StrokeCanvasTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        AnimatePacker::getInstance()->loadAnimations("paiScene/paiSceneAni.xml");
        ve::Scene* scene = ve::Scene::create();
        m_pDish = ve::Sprite::create();
        m_pDish->setContentSize(ve::Size(200.5f, 100));
        m_pDish->setPosition(600, 300);
        m_pDish->setScale(0.5f);
        scene->addChild(m_pDish);
        runScene(scene);
    }

    // The alpha of the canvas pixel (x, y), counted from its lower-left corner.
    static std::uint8_t alphaAt(const StrokeCanvas* canvas, int x, int y)
    {
        std::vector<std::uint8_t> pixels = canvas->readPixels();
        std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas->getPixelsWide()) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         3;
        return at < pixels.size() ? pixels[at] : 0;
    }

    ve::Sprite* m_pDish = nullptr;
    ve::RefPtr<ve::Sprite> m_pBrush = ve::Sprite::create();
};

TEST_F(StrokeCanvasTest, LiesCentredOnTheDishAndPaintsEachDabWhereTheFingerIs)
{
    StrokeCanvas* canvas = StrokeCanvas::addTo(m_pDish, 5, 31);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(m_pDish->getChildByTag(31), canvas);
    EXPECT_EQ(canvas->getLocalZOrder(), 5);
    EXPECT_EQ(canvas->getPixelsWide(), 220) << "whole points";
    EXPECT_EQ(canvas->getPixelsHigh(), 120);
    EXPECT_EQ(canvas->getPosition(), ve::Vec2(100.25f, 50));
    EXPECT_EQ(alphaAt(canvas, 10, 10), 0);

    // The dish's corner is 10 pixels in from the canvas's; a dab of 0.25 covers about 13 points round its centre.
    canvas->dab(m_pBrush.get(), "naiyou", 3, 0.25f, ve::Vec2(0, 0));
    EXPECT_EQ(canvas->getDabCount(), 1);
    EXPECT_FLOAT_EQ(m_pBrush->getScale(), 0.25f);
    EXPECT_GT(alphaAt(canvas, 10, 10), 200);
    EXPECT_EQ(alphaAt(canvas, 30, 10), 0);
    EXPECT_EQ(alphaAt(canvas, 110, 60), 0);
    canvas->dab(m_pBrush.get(), "naiyou", 3, 0.25f, ve::Vec2(100, 50));
    EXPECT_GT(alphaAt(canvas, 110, 60), 200);
    EXPECT_GT(alphaAt(canvas, 10, 10), 200) << "earlier dabs stay";
    EXPECT_EQ(m_pBrush->getParent(), nullptr);
}

TEST_F(StrokeCanvasTest, AStrokeTakesASpareOfItsSizeAndPaintsItAsANewCanvas)
{
    // The decoder's uploading thread makes the spares' storage once it has its context.
    ve::ImageDecoder* decoder = ve::ImageDecoder::getInstance();
    for (int tries = 0; !decoder->isUploading() && tries < 2000; ++tries) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(decoder->isUploading());
    StrokeCanvas::Spares spares;
    spares.make(m_pDish->getContentSize(), 2);
    ASSERT_EQ(spares.count(), 2u);
    auto paint = [this](StrokeCanvas* canvas) {
        for (float x : {0.0f, 40.0f, 120.0f})
            canvas->dab(m_pBrush.get(), "naiyou", 3, 0.25f, ve::Vec2(x, 30));
        return canvas->readPixels();
    };
    StrokeCanvas* spare = StrokeCanvas::addTo(m_pDish, 5, 31, &spares);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spares.count(), 2u) << "a canvas taken is asked for again";
    EXPECT_EQ(m_pDish->getChildByTag(31), spare);
    EXPECT_EQ(spare->getPosition(), ve::Vec2(100.25f, 50));
    const std::vector<std::uint8_t> painted = paint(spare);
    m_pDish->removeAllChildren();
    StrokeCanvas* fresh = StrokeCanvas::addTo(m_pDish, 5, 31);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(paint(fresh), painted);

    // The strokes after the first take canvases of storage the uploading thread made, made ready as a stroke
    // ends or as the next one begins: they paint as a new canvas does.
    for (bool prepared : {true, false, true}) {
        m_pDish->removeAllChildren();
        if (prepared)
            spares.prepare();
        StrokeCanvas* next = StrokeCanvas::addTo(m_pDish, 5, 31, &spares);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(paint(next), painted) << prepared;
        EXPECT_EQ(spares.count(), 2u);
    }

    // A dish of another size makes its own canvas and leaves the spares waiting.
    m_pDish->removeAllChildren();
    m_pDish->setContentSize(ve::Size(300, 100));
    StrokeCanvas* other = StrokeCanvas::addTo(m_pDish, 5, 31, &spares);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPixelsWide(), 320);
    EXPECT_EQ(spares.count(), 2u);
}

TEST_F(StrokeCanvasTest, TapsAndStrokesThatPaintedNothingLeaveTheDish)
{
    struct Case {
        bool moved;
        float distance;
        int dabs;
        bool stays;
    };
    const Case cases[] = {
        {false, 9.9f, 1, false}, {false, 10, 1, true}, {true, 2, 1, true}, {true, 40, 0, false}, {false, 40, 0, false},
    };
    for (const Case& c : cases) {
        StrokeCanvas* canvas = StrokeCanvas::addTo(m_pDish, 5, 31);
        ASSERT_NE(canvas, nullptr);
        for (int i = 0; i < c.dabs; ++i)
            canvas->dab(m_pBrush.get(), "naiyou", 0, 0.25f, ve::Vec2(50, 50));
        EXPECT_EQ(canvas->finish(c.moved, c.distance, 32), c.stays) << c.moved << " " << c.distance << " " << c.dabs;
        EXPECT_EQ(m_pDish->getChildByTag(32) != nullptr, c.stays);
        EXPECT_EQ(m_pDish->getChildByTag(31), nullptr);
        m_pDish->removeAllChildren();
    }
    EXPECT_EQ(StrokeCanvas::addTo(nullptr, 5, 31), nullptr);
    EXPECT_FALSE(StrokeCanvas::reaches(ve::Vec2(10, 10), ve::Vec2(15, 10)));
    EXPECT_TRUE(StrokeCanvas::reaches(ve::Vec2(10, 10), ve::Vec2(15.1f, 10)));
}

} // namespace
