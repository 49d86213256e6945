#include "StrokeCanvas.h"

#include "ve/base/Log.h"
#include "ve/render/Sprite.h"

#include <cmath>

namespace {
constexpr const char* kLogTag = "stroke";
} // namespace

StrokeCanvas* StrokeCanvas::addTo(ve::Node* dish, int z, int tag)
{
    if (!dish) {
        VE_LOGE(kLogTag, "a stroke needs a dish to lie on");
        return nullptr;
    }
    const ve::Size& size = dish->getContentSize();
    auto* canvas = new StrokeCanvas();
    if (!canvas->initWithSize(static_cast<int>(std::trunc(size.width + 2 * kMargin)),
                              static_cast<int>(std::trunc(size.height + 2 * kMargin)), Stencil::None)) {
        delete canvas;
        return nullptr;
    }
    canvas->autorelease();
    canvas->setPosition(size.width / 2, size.height / 2);
    dish->addChild(canvas, z, tag);
    return canvas;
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
