/*
 * Builds a small scene of a backdrop, five turning movers and a player piece, and the application
 * that puts it on screen. applicationDidFinishLaunching prepares the view and then runs
 * DemoLayer::scene, whose init creates the pieces and tags them. update and the touch handlers
 * find the pieces again by those tags instead of keeping pointers, so a missing piece is simply
 * skipped.
 */
#include "DemoApp.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/IntervalActions.h"
#include "ve/base/RefPtr.h"
#include "ve/events/Touch.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/GLView.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <cmath>
#include <iterator>

using namespace ve;

namespace {

struct Piece {
    const char* picture;
    Color3B fallback;
};

constexpr Piece kMovers[DemoLayer::kMoverCount] = {
    {"mainScene/btn_turkey.png", {230, 120, 40}}, {"mainScene/btn_pie.png", {220, 190, 90}},
    {"mainScene/btn_cake.png", {240, 150, 190}},  {"mainScene/btn_juice.png", {250, 200, 30}},
    {"mainScene/btn_table.png", {120, 180, 90}},
};
constexpr Piece kPlayer = {"btn/main_btn.png", {70, 140, 230}};
constexpr Piece kBackdrop = {"mainScene/mainBG.png", {40, 48, 72}};
constexpr float kFallbackSide = 160;

// A picture from the assets, or a square of `white` tinted with the fallback colour when the picture is missing.
// The squares share one texture, so that they go out as one draw call.
Sprite* makePiece(const Piece& piece, float side, RefPtr<Texture2D>& white)
{
    // A picture that exists but does not load falls through to the square as well. A loaded
    // picture keeps its natural size; side applies to the square alone.
    if (FileUtils::getInstance()->isFileExist(piece.picture))
        if (Sprite* sprite = Sprite::create(piece.picture))
            return sprite;
    // Made at the first missing picture and handed back through the reference, so the caller's
    // next calls reuse it.
    if (!white) {
        static const std::uint8_t kWhite[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                       255, 255, 255, 255, 255, 255, 255, 255};
        white = Texture2D::createWithData(kWhite, 2, 2);
    }
    Sprite* sprite = white ? Sprite::createWithTexture(white.get()) : nullptr;
    // An empty sprite rather than null, so init can use the result without checking it.
    if (!sprite)
        return Sprite::create();
    // The texture is 2 units wide, so a side of 160 needs a scale of 80.
    sprite->setScale(side / 2);
    sprite->setColor(piece.fallback);
    return sprite;
}

} // namespace

Scene* DemoLayer::scene()
{
    Scene* scene = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (DemoLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

bool DemoLayer::init()
{
    if (!Layer::init())
        return false;
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    Vec2 centre = origin + Vec2{visible.width / 2, visible.height / 2};

    RefPtr<Texture2D> white;
    Sprite* backdrop = makePiece(kBackdrop, 2, white);
    backdrop->setPosition(centre);
    // The square backdrop starts 2 units wide at scale 1; to cover 1200 by 800 it ends with scales
    // of 600 and 400. A picture is stretched the same way, without keeping its proportions. An
    // empty sprite may have no size, hence the check before dividing.
    Size size = backdrop->getContentSize() * backdrop->getScaleX();
    if (size.width > 0 && size.height > 0)
        backdrop->setScale(backdrop->getScaleX() * visible.width / size.width,
                           backdrop->getScaleY() * visible.height / size.height);
    addChild(backdrop, -1, kTagBackdrop);

    for (int i = 0; i < kMoverCount; ++i) {
        Sprite* mover = makePiece(kMovers[i], kFallbackSide, white);
        // Five movers divide the width into six equal gaps: 200, 400, 600, 800 and 1000 on a width
        // of 1200.
        mover->setPosition(origin.x + visible.width * (i + 1) / (kMoverCount + 1), centre.y);
        // One turn takes 4 seconds for the first mover and 8 for the last, and neighbours turn
        // opposite ways.
        mover->runAction(RepeatForever::create(RotateBy::create(4.0f + i, i % 2 ? -360.0f : 360.0f)));
        addChild(mover, 0, kTagFirstMover + i);
    }

    Sprite* player = makePiece(kPlayer, kFallbackSide * 0.75f, white);
    player->setPosition(centre.x, origin.y + visible.height * 0.2f);
    player->setName("player");
    addChild(player, 1, kTagPlayer);

    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void DemoLayer::update(float dt)
{
    // The movers bob up and down, each a little out of step with the next.
    m_fTime += dt;
    // With a height of 800 a mover swings between 200 and 600. Only y is set, so the x given in
    // init stays.
    float height = Director::getInstance()->getVisibleSize().height;
    for (int i = 0; i < kMoverCount; ++i)
        if (Node* mover = getChildByTag(kTagFirstMover + i))
            mover->setPositionY(height / 2 + height * 0.25f * std::sin(m_fTime * 1.5f + i * 0.9f));
}

bool DemoLayer::onTouchBegan(Touch* touch, Event*)
{
    if (Node* player = getChildByTag(kTagPlayer))
        player->setPosition(touch->getLocation());
    return true;
}

void DemoLayer::onTouchMoved(Touch* touch, Event*)
{
    if (Node* player = getChildByTag(kTagPlayer))
        player->setPosition(touch->getLocation());
}

void DemoApp::initGLContextAttrs()
{
    setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool DemoApp::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    // A view that is already there is kept. Returning false below makes the host give up the
    // start.
    if (!director->getOpenGLView()) {
        GLView* view = GLView::createWithRect("Velmora demo", {0, 0, 1334, 750}, 1.0f);
        if (!view)
            return false;
        director->setOpenGLView(view);
    }
    director->getOpenGLView()->setDesignResolutionSize(2334, 750, ResolutionPolicy::FixedHeight);
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0f / 60);
    // Comes after the view is set up, because DemoLayer::init lays its pieces out from the
    // director's visible size.
    director->runWithScene(DemoLayer::scene());
    return true;
}

void DemoApp::applicationDidEnterBackground()
{
    // The host's loop sees that the director is no longer animating and idles until
    // startAnimation.
    Director::getInstance()->stopAnimation();
}

void DemoApp::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
}
