/*
 * Lends out off-screen canvases for strokes and draws dabs into them. Spares keeps two stocks,
 * canvases ready for use and blank textures still to be turned into canvases; adopt moves one from
 * the second stock to the first, and take hands a canvas out and asks for a replacement. addTo
 * tries the spares first and makes a canvas on the spot when they give none. After that come the
 * dab calls and one finish, which keeps or drops the canvas.
 */
#include "StrokeCanvas.h"

#include "ve/base/Log.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"

#include <cmath>

namespace {
constexpr const char* kLogTag = "stroke";
} // namespace

StrokeCanvas* StrokeCanvas::create(ve::Size dish, ve::Texture2D* storage)
{
    auto* canvas = new StrokeCanvas();
    if (!canvas->initWithSize(side(dish.width), side(dish.height), Stencil::None, storage)) {
        delete canvas;
        return nullptr;
    }
    canvas->autorelease();
    return canvas;
}

void StrokeCanvas::Spares::make(ve::Size dish, std::size_t count)
{
    m_dish = dish;
    m_uCount = count;
    // While there is no canvas yet, a round makes one directly. Later rounds ask for storage, and
    // where createBlank gives null they make a whole canvas instead. A failed create has to leave
    // the loop, since the count would never rise.
    while (this->count() < count) {
        ve::Texture2D* storage =
            m_vCanvases.empty() ? nullptr : ve::Texture2D::createBlank(side(dish.width), side(dish.height));
        if (storage) {
            m_vStorage.emplace_back(storage);
            continue;
        }
        StrokeCanvas* canvas = StrokeCanvas::create(dish);
        if (!canvas)
            return;
        m_vCanvases.emplace_back(canvas);
    }
}

void StrokeCanvas::Spares::clear()
{
    m_vCanvases.clear();
    m_vStorage.clear();
    m_uCount = 0;
}

void StrokeCanvas::Spares::askForStorage()
{
    if (count() >= m_uCount)
        return;
    if (ve::Texture2D* storage = ve::Texture2D::createBlank(side(m_dish.width), side(m_dish.height)))
        m_vStorage.emplace_back(storage);
}

bool StrokeCanvas::Spares::adopt(bool wait)
{
    if (m_vStorage.empty() || (!wait && !m_vStorage.front()->hasPixelsToUpload()))
        return false;
    // Held here so that the texture outlives its removal from the list.
    ve::RefPtr<ve::Texture2D> storage = m_vStorage.front();
    m_vStorage.erase(m_vStorage.begin());
    storage->finishDecoding(true);
    StrokeCanvas* canvas = storage->getName() ? create(m_dish, storage.get()) : nullptr;
    if (canvas)
        m_vCanvases.emplace_back(canvas);
    // A failed canvas leaves the stock one short, and this asks for its replacement; after a
    // success the count is the same as before.
    askForStorage();
    return canvas != nullptr;
}

void StrokeCanvas::Spares::prepare()
{
    adopt(false);
}

ve::RefPtr<StrokeCanvas> StrokeCanvas::Spares::take(ve::Size dish)
{
    if (!fits(dish, side(m_dish.width), side(m_dish.height)))
        return nullptr;
    if (m_vCanvases.empty())
        adopt(true);
    if (m_vCanvases.empty())
        return nullptr;
    ve::RefPtr<StrokeCanvas> canvas = m_vCanvases.back();
    m_vCanvases.pop_back();
    askForStorage();
    return canvas;
}

StrokeCanvas* StrokeCanvas::addTo(ve::Node* dish, int z, int tag, Spares* spares)
{
    if (!dish) {
        VE_LOGE(kLogTag, "a stroke needs a dish to lie on");
        return nullptr;
    }
    const ve::Size& size = dish->getContentSize();
    ve::RefPtr<StrokeCanvas> canvas = spares ? spares->take(size) : ve::RefPtr<StrokeCanvas>();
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
        // The dish may hold the last reference, so nothing of the canvas is used after this line.
        removeFromParent();
        return false;
    }
    setTag(finishedTag);
    return true;
}
