#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Log.h"
#include "ve/platform/UserDefault.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"

#include <cmath>

namespace {

constexpr const char* kLanguageKey = "language";
constexpr const char* kMusicKey = "musicEnable";
constexpr const char* kEffectKey = "effectEnable";

// The box's part of what the window target caught, upright, with the part of the box outside the window
// transparent: cutting the window's texture to the whole box would stretch its edge pixels over that part.
ve::Sprite* cutOut(ve::RenderTexture* window, const ve::Rect& box)
{
    const int width = static_cast<int>(std::ceil(box.size.width));
    const int height = static_cast<int>(std::ceil(box.size.height));
    ve::RenderTexture* target = width >= 1 && height >= 1
                                    ? ve::RenderTexture::create(width, height, ve::RenderTexture::Stencil::None)
                                    : nullptr;
    if (!target || !target->getTexture())
        return nullptr;
    ve::Rect shown(0, 0, static_cast<float>(window->getPixelsWide()), static_cast<float>(window->getPixelsHigh()));
    // The window target holds the bottom row first, so the rectangle selects the part upside down.
    ve::Rect inside = box.intersection(shown);
    if (inside.size.width > 0 && inside.size.height > 0) {
        if (ve::Sprite* part = ve::Sprite::createWithTexture(window->getTexture(), inside, false)) {
            part->setFlippedY(true);
            part->setAnchorPoint(ve::Vec2(0, 0));
            part->setPosition(inside.origin - box.origin);
            target->begin();
            part->visit();
            target->end();
        }
    }
    ve::Sprite* snapshot = ve::Sprite::createWithTexture(target->getTexture(), ve::Rect(ve::Vec2(), box.size), false);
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
    if (!node)
        return;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    // The dishes hold no clipping, so the snapshot needs no stencil.
    ve::RenderTexture* window =
        ve::RenderTexture::create(static_cast<int>(std::trunc(win.width)), static_cast<int>(std::trunc(win.height)),
                                  ve::RenderTexture::Stencil::None);
    if (!window)
        return;
    window->setPosition(0, 0);
    window->begin();
    node->visit();
    window->end();

    ve::Sprite** slot = nullptr;
    if (type == PaiNode)
        slot = &m_pPaiSprite;
    else if (type == CateNode)
        slot = &m_pCateSprite;
    else
        return;
    ve::safeRelease(*slot);

    ve::Sprite* snapshot = cutOut(window, node->getBoundingBox());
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
    m_pTurkeyItems->removeAllObjects();
}

bool shared::getIsAllJuiceNull() const
{
    for (int left : m_nJuiceLeft)
        if (left > 0)
            return false;
    return true;
}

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
