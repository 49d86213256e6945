/*
 * Keeps the dish snapshots, turkey data and juice levels in memory, while the three settings go
 * through UserDefault on each call with no copy held here. A snapshot begins in
 * saveSpriteFromRenderTextureNode, which chooses the slot, has snapshotOf draw the node off screen
 * and retains the resulting sprite. That reference belongs to the slot until a new snapshot, a
 * reset or the destructor releases it.
 */
#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Log.h"
#include "ve/platform/UserDefault.h"
#include "ve/render/RenderCommand.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"

#include <cmath>

namespace {

constexpr const char* kLanguageKey = "language";
constexpr const char* kMusicKey = "musicEnable";
constexpr const char* kEffectKey = "effectEnable";

// The node drawn once into a target the size of its bounding box, upright. Only the part of the box inside the
// window is drawn, the rest left transparent, as if cut from the screen: the dish at the table shows what the
// kitchen showed.
ve::Sprite* snapshotOf(ve::Node* node)
{
    const ve::Rect box = node->getBoundingBox();
    const int width = static_cast<int>(std::ceil(box.size.width));
    const int height = static_cast<int>(std::ceil(box.size.height));
    ve::RenderTexture* target = width >= 1 && height >= 1
                                    ? ve::RenderTexture::create(width, height, ve::RenderTexture::Stencil::None)
                                    : nullptr;
    if (!target || !target->getTexture())
        return nullptr;
    const ve::Size win = ve::Director::getInstance()->getWinSize();
    const ve::Rect shown(0, 0, std::trunc(win.width), std::trunc(win.height));
    const ve::Rect inside = box.intersection(shown);
    if (inside.size.width > 0 && inside.size.height > 0) {
        // The pixels of the target whose centres lie inside the window.
        auto first = [](float edge) { return static_cast<GLint>(std::ceil(edge - 0.5f)); };
        // A pixel counts when its centre, index plus 0.5, is at or past the edge. For a box 200
        // wide starting at x = -30.4, left is ceil(29.9) = 30 and right is ceil(199.5) = 200, one
        // past the last pixel, so the scissor is 170 wide.
        const GLint left = first(inside.getMinX() - box.getMinX()), bottom = first(inside.getMinY() - box.getMinY());
        const GLint right = first(inside.getMaxX() - box.getMinX()), top = first(inside.getMaxY() - box.getMinY());
        ve::Renderer* renderer = ve::Director::getInstance()->getRenderer();
        target->begin();
        // Queued as a command so that the scissor takes effect between begin and the node's own
        // drawing; the bounds are captured by value, so it needs none of this function's locals.
        renderer->addCommand(ve::CustomCommand{[=] {
            glEnable(GL_SCISSOR_TEST);
            glScissor(left, bottom, right - left, top - bottom);
        }});
        // Brings the box's lower left corner to the target's origin: a box at (300, 120) is drawn
        // shifted by (-300, -120).
        node->visit(ve::AffineTransform::translation(-box.getMinX(), -box.getMinY()));
        renderer->addCommand(ve::CustomCommand{[] { glDisable(GL_SCISSOR_TEST); }});
        target->end();
    }
    ve::Sprite* snapshot = ve::Sprite::createWithTexture(target->getTexture(), ve::Rect(ve::Vec2(), box.size), false);
    // OpenGL fills the target from the bottom row up, so without the flip the dish would appear
    // upside down.
    if (snapshot)
        snapshot->setFlippedY(true);
    return snapshot;
}

} // namespace

shared::shared() : m_pTurkeyItems(ve::Array::create())
{
    m_pTurkeyItems->retain();
    resetJuiceData(true);
}

shared::~shared()
{
    ve::safeRelease(m_pPaiSprite);
    ve::safeRelease(m_pCateSprite);
    ve::safeRelease(m_pTurkeyItems);
}

void shared::setLanguage(LanguageType language)
{
    ve::UserDefault* store = ve::UserDefault::getInstance();
    store->setIntegerForKey(kLanguageKey, language);
    store->flush();
}

shared::LanguageType shared::getLanguage() const
{
    int stored = ve::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, English);
    if (stored == English || stored == Chinese)
        return static_cast<LanguageType>(stored);
    // The bad value stays in the store, so later calls fall back to English too, but without
    // another warning.
    if (!m_bLanguageWarned) {
        m_bLanguageWarned = true;
        VE_LOGW("shared", "the stored language %d is none the game has; using English", stored);
    }
    return English;
}

bool shared::getMusicEnable() const
{
    return ve::UserDefault::getInstance()->getBoolForKey(kMusicKey, true);
}

bool shared::getEffectEnable() const
{
    return ve::UserDefault::getInstance()->getBoolForKey(kEffectKey, true);
}

void shared::openMusic(bool on)
{
    ve::SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(on ? 1.0f : 0.0f);
    ve::UserDefault* store = ve::UserDefault::getInstance();
    store->setBoolForKey(kMusicKey, on);
    store->flush();
}

void shared::openEffect(bool on)
{
    ve::SimpleAudioEngine::getInstance()->setEffectsVolume(on ? 1.0f : 0.0f);
    ve::UserDefault* store = ve::UserDefault::getInstance();
    store->setBoolForKey(kEffectKey, on);
    store->flush();
}

void shared::saveSpriteFromRenderTextureNode(ve::Node* node, NodeType type)
{
    ve::Sprite** slot = nullptr;
    if (type == PaiNode)
        slot = &m_pPaiSprite;
    else if (type == CateNode)
        slot = &m_pCateSprite;
    // A null node or unknown type leaves both snapshots alone; past this point the old one is
    // given up even if the new drawing fails.
    if (!node || !slot)
        return;
    ve::safeRelease(*slot);
    ve::Sprite* snapshot = snapshotOf(node);
    if (!snapshot)
        return;
    snapshot->retain();
    *slot = snapshot;
}

void shared::initPaiData()
{
    ve::safeRelease(m_pPaiSprite);
}

void shared::initCateData()
{
    ve::safeRelease(m_pCateSprite);
}

void shared::initTurkeyData()
{
    m_nPepperCount = 0;
    m_bTurkeyDone = false;
    // Emptied, not replaced: the array retained in the constructor serves until the destructor.
    m_pTurkeyItems->removeAllObjects();
}

bool shared::getIsAllJuiceNull() const
{
    for (int left : m_nJuiceLeft)
        if (left > 0)
            return false;
    return true;
}

// With clearIndex false the levels go back to 100, say from 40, 0 and 100, but the chosen index
// stays.
void shared::resetJuiceData(bool clearIndex)
{
    if (clearIndex)
        m_nJuiceIndex = -1;
    for (int& left : m_nJuiceLeft)
        left = 100;
}

void shared::resetTextureData()
{
    ve::safeRelease(m_pPaiSprite);
    ve::safeRelease(m_pCateSprite);
}
