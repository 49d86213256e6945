#include "StrokeCanvas.h"

#include "ve/base/Log.h"
#include "ve/render/Sprite.h"

#include <cmath>

namespace {
constexpr const char* kLogTag = "stroke";
} // namespace

StrokeCanvas* StrokeCanvas::create(ve::Size dish)
{
    auto* canvas = new StrokeCanvas();
    if (!canvas->initWithSize(side(dish.width), side(dish.height), Stencil::None)) {
        delete canvas;
        return nullptr;
    }
    canvas->autorelease();
    return canvas;
}

void StrokeCanvas::Spares::make(ve::Size dish, std::size_t count)
{
    while (m_vCanvases.size() < count) {
        StrokeCanvas* canvas = StrokeCanvas::create(dish);
        if (!canvas)
            return;
        m_vCanvases.emplace_back(canvas);
    }
}

StrokeCanvas* StrokeCanvas::addTo(ve::Node* dish, int z, int tag, Spares* spares)
{
    if (!dish) {
        VE_LOGE(kLogTag, "a stroke needs a dish to lie on");
        return nullptr;
    }
    const ve::Size& size = dish->getContentSize();
    ve::RefPtr<StrokeCanvas> canvas;
    if (spares && !spares->m_vCanvases.empty()) {
        StrokeCanvas* spare = spares->m_vCanvases.back().get();
        if (spare->getPixelsWide() == side(size.width) && spare->getPixelsHigh() == side(size.height)) {
            canvas = spare;
            spares->m_vCanvases.pop_back();
        }
    }
    if (!canvas)
        canvas = create(size);
    if (!canvas)
        return nullptr;
    canvas->setPosition(size.width / 2, size.height / 2);
    dish->addChild(canvas.get(), z, tag);
    return canvas.get();
}

void StrokeCanvas::dab(ve::Sprite* brush, const char* animation, std::size_t frame, float scale, ve::Vec2 inDish)
{
    if (!brush)
        return;
    brush->setDisplayFrameWithAnimationName(animation, frame);
    brush->setScale(scale);
    // The canvas's lower-left corner lies at (-kMargin, -kMargin) in the dish, and its first pixel is where
    // the brush's origin lands.
    brush->setPosition(inDish + ve::Vec2(kMargin, kMargin));
    begin();
    brush->visit();
    end();
    ++m_nDabs;
}

bool StrokeCanvas::finish(bool moved, float distance, int finishedTag)
{
    if ((!moved && distance < kTapDistance) || m_nDabs == 0) {
        removeFromParent();
        return false;
    }
    setTag(finishedTag);
    return true;
}
