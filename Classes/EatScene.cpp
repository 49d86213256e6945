/*
 * Lays a table where the dishes and drinks held in the shared state are consumed by touch and can
 * be photographed. Set-up places scenery, cups and plates first, then wraps each finished dish in
 * an inverted clipping node whose stencil collects bite pictures. A bite cuts a hole and can mark
 * a cell of that dish's grid; once nearly all cells are marked, the dish goes. A held cup drains
 * through a repeating callback. An empty cup or plate leads on to the scene belonging to it, and
 * only one such departure is accepted.
 */
#include "EatScene.h"

#include "AnimatePacker.h"
#include "CateScene.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "SceneHelpers.h"
#include "TablePhoto.h"
#include "TurkeyScene.h"
#include "shared.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/actions/ProgressActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Clock.h"
#include "ve/events/Touch.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Cups use 14 to 16, children 100 to 102 and juice bars 106 to 108, reached through an index, so
// the numbers inside these runs must stay free. Cup and plate tags also choose the next scene in
// menuCallback.
enum Tag {
    TagMenu = 10,
    TagHome = 11,
    TagMusic = 12,
    TagCamera = 19,
    TagCatePlate = 13,
    TagCup1 = 14,
    TagPaiPlate = 17,
    TagTurkeyPlate = 18,
    TagChild1 = 100,
    TagJuiceBar1 = 106,
    TagPhotoFlash = 110,
    TagPhotoFailed = 111,
};

// Above the dishes (z 10) and everything else on the table.
constexpr const char* kBiteSound = "sound/eat.mp3";
constexpr const char* kShutterSound = "sound/shutter.mp3";
constexpr int kPhotoZ = 20;
constexpr float kFlashSeconds = 0.4f;
constexpr float kFailedNoteSeconds = 3.0f;

// Same index order as the children and m_nJuiceLeft. The cases in menuCallback repeat these three
// numbers, so a change here must be made there too.
constexpr int kCupTags[3] = {14, 15, 16};
constexpr float kPlateRowY = 150;
constexpr float kDrinkInterval = 0.1f;
// Far more than a glass needs: at 5 a step, a level of 100 is gone after 20 steps, about two
// seconds. drink() unschedules itself when the glass is empty.
constexpr unsigned kDrinkRepeats = 1000;

void fadeTo(ve::Scene* scene)
{
    ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, scene));
}

// The sprite frame an animation starts with, or null when it is not loaded.
ve::SpriteFrame* firstFrameOf(const char* animationName)
{
    ve::Animation* animation = AnimatePacker::getInstance()->getAnimation(animationName);
    if (!animation || animation->getFrames().empty())
        return nullptr;
    return animation->getFrames().front();
}

} // namespace

ve::Scene* EatScene::scene()
{
    return createSceneWithLayer<EatScene>();
}

EatScene* EatScene::create()
{
    return finishCreate(new EatScene());
}

// Loaded before init runs, which already asks for these by name: the children's first frames in
// initUI and the turkey's parts in createClipper.
EatScene::EatScene()
{
    m_content.addSpriteFrames("turkeyScene/turkey.plist");
    m_content.loadAnimations("eatScene/eatSceneAni.xml");
}

// Balances the retains made in createClipper, then resets the data of each dish that was started.
// One counted bite is enough for that, so a half-eaten dish does not come back whole, while an
// untouched one stays in the shared state for the next visit.
EatScene::~EatScene()
{
    ve::safeRelease(m_pPaiStencil);
    ve::safeRelease(m_pCateStencil);
    ve::safeRelease(m_pTurkeyStencil);
    shared* state = shared::getInstance();
    if (m_nTurkeyEatenCount > 0)
        state->initTurkeyData();
    if (m_nPaiEatenCount > 0)
        state->initPaiData();
    if (m_nCateEatenCount > 0)
        state->initCateData();
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

// The order matters: initBtn adds its buttons to m_pMenu, and createClipper reads the positions of
// plates that initUI has placed, without checking that they exist.
bool EatScene::init()
{
    if (!Layer::init())
        return false;
    preloadSceneEffects({kBiteSound, kShutterSound});
    m_pMenu = ve::Menu::create({});
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 1, TagMenu);
    initUI();
    initBtn();
    createClipper(PaiTag);
    createClipper(CateTag);
    createClipper(TurkeyTag);
    setTouchEnabled(true);
    schedule(&EatScene::updateAni, 5.0f);
    return true;
}

void EatScene::initUI()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    const float W = win.width, H = win.height;

    // A picture that cannot be loaded is replaced by an empty sprite, so the layout below can use
    // every returned pointer unchecked. Its size may then be zero, which is why the room's scale
    // is guarded.
    auto place = [this](const char* file, int tag, int z, ve::Vec2 position) {
        ve::Sprite* sprite = ve::Sprite::create(file);
        if (!sprite)
            sprite = ve::Sprite::create();
        sprite->setPosition(position);
        addChild(sprite, z, tag);
        return sprite;
    };

    ve::Sprite* room = place("mainScene/mainBG.png", ve::Node::kInvalidTag, 0, {W / 2, H / 2});
    ve::Size roomSize = room->getContentSize();
    if (roomSize.width > 0 && roomSize.height > 0)
        room->setScale(W / roomSize.width, H / roomSize.height);

    // At z 4 this covers the lower part of the children, who sit at z 3 and 1; cups and plates
    // share its z and are added after it.
    ve::Sprite* floor = place("mainScene/mainBG1.png", ve::Node::kInvalidTag, 4, {W / 2, 0});
    floor->setPositionY(floor->getContentSize().height / 2);
    // Only the width is stretched: a window 1136 wide gives a scale of about 1.18, and 960 leaves
    // the picture as it is.
    floor->setScaleX(W / 960);

    ve::Sprite* house = place("eatScene/fangzi.png", ve::Node::kInvalidTag, 0, {0, 0.65f * H});
    house->setPositionX(house->getContentSize().width / 2);

    ve::Sprite* picture = place("eatScene/huati.png", ve::Node::kInvalidTag, 0, {0, 0});
    ve::Size pictureSize = picture->getContentSize();
    picture->setPosition(W - pictureSize.width / 2, 0.4f * H + (pictureSize.height / 2) * room->getScaleY());

    const char* childAnimations[3] = {"children01_ani01", "children02_ani01", "children03_ani01"};
    const ve::Vec2 childPositions[3] = {{185, 483}, {W / 2, 495}, {W - 140, 380}};
    const int childZ[3] = {3, 3, 1};
    ve::Sprite* children[3];
    for (int i = 0; i < 3; ++i) {
        children[i] = ve::Sprite::create();
        // The frame also gives the sprite its size, which the bounding box test in onTouchEnded
        // needs before any animation has run.
        if (ve::SpriteFrame* frame = firstFrameOf(childAnimations[i]))
            children[i]->setSpriteFrame(frame);
        children[i]->setPosition(childPositions[i]);
        addChild(children[i], childZ[i], TagChild1 + i);
    }

    place("eatScene/yizi.png", ve::Node::kInvalidTag, 0,
          {children[2]->getPositionX() + 20, children[2]->getPositionY() - 100});

    // Derived from the children's first positions, so cup 1 starts at x 185 + 60 = 245. The
    // adjustments below move children and cups separately; a cup does not follow its child by
    // itself.
    const ve::Vec2 cupPositions[3] = {{children[0]->getPositionX() + 60, 330},
                                      {children[1]->getPositionX() + 10, 320},
                                      {children[2]->getPositionX() + 30, 100}};
    ve::Sprite* cups[3];
    for (int i = 0; i < 3; ++i)
        cups[i] = place("eatScene/beizi.png", kCupTags[i], 4, cupPositions[i]);

    shared* state = shared::getInstance();
    // A negative index means no juice has been chosen. The cups then get no bar, and a cup without
    // a bar is what onTouchEnded takes as the way to the juice scene.
    if (state->m_nJuiceIndex >= 0) {
        char file[64];
        std::snprintf(file, sizeof file, "juiceScene/suitu/beizi_done%02d.png", state->m_nJuiceIndex + 1);
        for (int i = 0; i < 3; ++i) {
            // All three cups use the same file, so if it is missing for one there is no point in
            // trying the others. Index 0 asks for beizi_done01.png.
            if (ve::FileUtils::getInstance()->fullPathForFilename(file).empty())
                break;
            ve::ProgressTimer* bar = ve::ProgressTimer::create(ve::Sprite::create(file));
            if (!bar)
                break;
            bar->setType(ve::ProgressTimer::Type::Bar);
            // Midpoint at the bottom and change in height only: the juice sinks from the top down
            // as the percentage falls.
            bar->setMidpoint({0, 0});
            bar->setBarChangeRate({0, 1});
            ve::Size cup = cups[i]->getContentSize();
            bar->setPosition(cup.width / 2, cup.height / 2);
            // Starts from the stored level, so a glass left half full is still half full when the
            // table is set again.
            bar->setPercentage(static_cast<float>(state->m_nJuiceLeft[i]));
            bar->setScale(0.55f);
            // The negative z puts the juice behind the cup's own picture.
            cups[i]->addChild(bar, -1, TagJuiceBar1 + i);
        }
    }

    // Every plate stands in the low row of the narrow screens: higher up (the turkey's at 240, the others at
    // 180), cup 2 would stand on the turkey and cup 1 on the pie.
    ve::Sprite* turkeyPlate = place("eatScene/turkeypan.png", TagTurkeyPlate, 4, {W / 2 - 80, kPlateRowY});

    // Adjustment A: every screen but the two tablet layouts the positions above were made for.
    bool tabletLayout = (visible.width == 1024 && visible.height == 768) || visible.width == 2048;
    if (!tabletLayout) {
        children[0]->setPositionY(418);
        children[1]->setPositionY(430);
        // Child 3 moves before cup 3 is placed from it: x goes from W - 140 to W - 180, and the
        // cup lands at W - 120.
        children[2]->setPosition(children[2]->getPositionX() - 40, 325);
        cups[0]->setPosition(cups[0]->getPositionX() - 30, 300);
        cups[1]->setPositionY(310);
        cups[2]->setPosition(children[2]->getPositionX() + 60, 100);
    }

    ve::Sprite* paiPlate = place("eatScene/paipan.png", TagPaiPlate, 4, {0, kPlateRowY});
    ve::Sprite* catePlate = place("eatScene/catepan.png", TagCatePlate, 4, {0, kPlateRowY});
    // The pie plate to the left of the turkey's, the cake plate to its right, these gaps apart.
    auto besideTheTurkey = [&](float leftGap, float rightGap) {
        // The gaps lie between the plates' edges. With the turkey's plate at x 400 and 200 wide, a
        // pie plate 200 wide and a gap of 40, the pie plate's centre is 400 - 100 - 100 - 40 =
        // 160.
        float x = turkeyPlate->getPositionX(), half = turkeyPlate->getContentSize().width / 2;
        paiPlate->setPositionX(x - half - paiPlate->getContentSize().width / 2 - leftGap);
        catePlate->setPositionX(x + half + catePlate->getContentSize().width / 2 + rightGap);
    };
    besideTheTurkey(40, 60);

    // Adjustment B: the two narrow phone screens.
    if (visible.width == 1136 || visible.width == 854) {
        // The narrowest has no room for cup 3 beside the three dishes: the row is centred, and the cup stands
        // at the back of the table like the other two.
        bool narrowest = visible.width == 854;
        // The turkey's plate must move first, since the other two are then placed from its new
        // position.
        turkeyPlate->setPositionX(narrowest ? W / 2 : W / 2 - 100);
        besideTheTurkey(50, 50);
        // Adds to the shift of adjustment A, which also ran for these widths: cup 1 goes from x
        // 245 to 215 and now to 185.
        cups[0]->setPosition(cups[0]->getPositionX() - 30, 300);
        cups[1]->setPositionY(310);
        cups[2]->setPosition(children[2]->getPositionX() - 30, narrowest ? 300 : 200);
    }
}

// Builds the row from right to left, each button placed beside the one before it. If a button
// could not be made, the next takes the nearest neighbour that exists, or null as the first one
// does.
void EatScene::initBtn()
{
    ve::MenuItemToggle* music = createMusicToggle([this](ve::Ref* sender) { menuToggleCallback(sender); });
    if (music) {
        placeLeftOf(music, nullptr);
        m_pMenu->addChild(music, 0, TagMusic);
    }
    ve::MenuItemImage* home =
        createPictureButton("btn/main_btn.png", [this](ve::Ref* sender) { menuCallback(sender); });
    if (home) {
        placeLeftOf(home, music);
        m_pMenu->addChild(home, 0, TagHome);
    }
    if (ve::MenuItemImage* camera = createPictureButton("btn/camera_btn.png", [this](ve::Ref*) { takePhoto(); })) {
        // The cast gives both branches a common type; the two menu item classes do not convert to
        // each other.
        placeLeftOf(camera, home ? static_cast<ve::Node*>(home) : music);
        m_pMenu->addChild(camera, 0, TagCamera);
    }
}

void EatScene::takePhoto()
{
    ve::SimpleAudioEngine::getInstance()->playEffect(kShutterSound);
    // The flash and the note of an earlier photo are not part of the table.
    removeChildByTag(TagPhotoFlash);
    removeChildByTag(TagPhotoFailed);
    ve::Size win = ve::Director::getInstance()->getWinSize();
    // An empty result means the photo was not saved. The player then sees a note in the chosen
    // language, which stays three seconds, fades and removes itself, in place of the flash.
    if (TablePhoto::save(this, m_pMenu).empty()) {
        bool chinese = shared::getInstance()->getLanguage() == shared::Chinese;
        if (ve::Sprite* note =
                ve::Sprite::create(chinese ? "eatScene/photo_failed_ch.png" : "eatScene/photo_failed_en.png")) {
            note->setPosition(win.width / 2, win.height / 2);
            addChild(note, kPhotoZ, TagPhotoFailed);
            note->runAction(ve::Sequence::create(
                {ve::DelayTime::create(kFailedNoteSeconds), ve::FadeOut::create(0.5f), ve::RemoveSelf::create()}));
        }
        return;
    }
    // Added only after the save, so the white layer cannot end up in the picture.
    ve::LayerColor* flash = ve::LayerColor::create({255, 255, 255, 255}, win.width, win.height);
    addChild(flash, kPhotoZ, TagPhotoFlash);
    flash->runAction(ve::Sequence::create({ve::FadeOut::create(kFlashSeconds), ve::RemoveSelf::create()}));
}

// Puts a dish on its plate inside a clipper tagged with the same tag. If the dish has not been
// made, it returns before adding anything; eatFood later finds no clipper and treats the plate as
// empty.
void EatScene::createClipper(_iTag tag)
{
    ve::ClippingNode* clipper = ve::ClippingNode::create();
    // Inverted, the dish is drawn wherever the stencil is not, so an empty stencil shows all of it
    // and each bite picture cuts a hole. The alpha threshold keeps the nearly transparent edges of
    // a bite from cutting.
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0.05f);
    clipper->setTag(tag);

    shared* state = shared::getInstance();
    ve::Sprite* dish = nullptr;
    auto useStencil = [clipper](ve::Node*& stencil) {
        if (!stencil) {
            stencil = ve::Node::create();
            // The scene keeps its own reference until the destructor, so the pointer stays valid
            // after the clipper is removed with a finished dish.
            stencil->retain();
        }
        clipper->setStencil(stencil);
    };

    if (tag == PaiTag || tag == CateTag) {
        dish = tag == PaiTag ? state->m_pPaiSprite : state->m_pCateSprite;
        if (!dish)
            return;
        ve::Node* plate = getChildByTag(tag == PaiTag ? TagPaiPlate : TagCatePlate);
        // The sprite belongs to the shared state and may still hang in another parent; a node can
        // have only one. Passing false leaves its actions and callbacks alone.
        dish->removeFromParentAndCleanup(false);
        dish->setPosition(plate->getPosition());
        dish->setScale(0.4f);
        useStencil(tag == PaiTag ? m_pPaiStencil : m_pCateStencil);
        clipper->addChild(dish);
    } else {
        if (!state->m_bTurkeyDone)
            return;
        dish = ve::Sprite::createWithSpriteFrameName("turkey_shu1.png");
        if (!dish)
            dish = ve::Sprite::create();
        ve::Size body = dish->getContentSize();
        // Drawing order round the body picture: the first part and the placed pieces go behind it
        // at -1, pepper lies on it at 4, and the other two parts come above the pepper at 5 and 9.
        const int layerZ[3] = {-1, 9, 5};
        for (int i = 0; i < 3; ++i) {
            char frameName[32];
            std::snprintf(frameName, sizeof frameName, "turkey_shu%d.png", i + 2);
            if (ve::Sprite* part = ve::Sprite::createWithSpriteFrameName(frameName)) {
                part->setPosition(body.width / 2, body.height / 2);
                dish->addChild(part, layerZ[i], i + 1);
            }
        }
        // Unlike the pie and the cake, the turkey is put together anew, and only these pieces are
        // moved over from the shared state. The list itself is not changed, so walking it while
        // reparenting is sound.
        for (ve::Ref* object : state->m_pTurkeyItems->objects()) {
            auto* piece = dynamic_cast<ve::Node*>(object);
            if (!piece)
                continue;
            ve::Vec2 position = piece->getPosition();
            piece->removeFromParentAndCleanup(false);
            piece->setPosition(position);
            dish->addChild(piece, -1);
            piece->setScale(0.6f);
        }
        for (int i = 0; i < state->m_nPepperCount; ++i)
            addHujiaofenInTurkey(dish, i);
        ve::Node* plate = getChildByTag(TagTurkeyPlate);
        dish->setPosition(plate->getPositionX() + 10, plate->getPositionY());
        dish->setScale(0.56f);
        useStencil(m_pTurkeyStencil);
        clipper->addChild(dish);
    }
    // Dish and clipper carry the same tag on different levels: eatFood finds the clipper in the
    // layer and the dish inside it, and checkIsTouming picks the grid by the dish's tag.
    dish->setTag(tag);
    addChild(clipper, 10);
}

// The four places repeat, so a fifth shake (i = 4) lies exactly on the first. On a body of 400 by
// 300, i = 1 gives (200 - 140, 150 + 20) = (60, 170).
void EatScene::addHujiaofenInTurkey(ve::Node* turkey, int i)
{
    ve::Sprite* dot = ve::Sprite::create("turkeyScene/hujiaofensheng.png");
    if (!dot || !turkey)
        return;
    ve::Size size = turkey->getContentSize();
    const ve::Vec2 offsets[4] = {{-100, 60}, {-140, 20}, {-100, 100}, {-100, 0}};
    ve::Vec2 offset = offsets[i % 4];
    dot->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
    turkey->addChild(dot, 4);
}

// Serves the home button and also the touch code, which passes a cup or plate as the sender. An
// unknown tag returns before any scene is built.
void EatScene::menuCallback(ve::Ref* sender)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    // The table is left once: a later call in the same touch would build a scene only to throw it away.
    if (!node || m_bLeaving)
        return;
    std::function<ve::Scene*()> next;
    switch (node->getTag()) {
    case TagHome:
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        next = MainScene::scene;
        break;
    case TagCatePlate: next = CateScene::scene; break;
    case 14:
    case 15:
    case 16: next = JuiceScene::scene; break;
    case TagPaiPlate: next = PaiScene::scene; break;
    case TagTurkeyPlate: next = TurkeyScene::scene; break;
    default: return;
    }
    ve::Scene* scene = next();
    // A scene that could not be built is logged by the fade; the table stays usable.
    m_bLeaving = scene != nullptr;
    fadeTo(scene);
}

void EatScene::menuToggleCallback(ve::Ref* sender)
{
    auto* toggle = dynamic_cast<ve::MenuItemToggle*>(sender);
    // The toggle's first state, index 0, stands for music on.
    if (toggle)
        shared::getInstance()->openMusic(toggle->getSelectedIndex() == 0);
}

void EatScene::onEnter()
{
    Layer::onEnter();
    startSceneMusic("sound/eat_bgmusic.mp3", true);
}

// Eating and drinking -----------------------------------------------------------------------------------

bool EatScene::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    ve::Vec2 location = touch->getLocation();
    shared* state = shared::getInstance();
    for (int i = 0; i < 3; ++i) {
        ve::Node* cup = getChildByTag(kCupTags[i]);
        if (!cup || !cup->getBoundingBox().containsPoint(location))
            continue;
        // Set even for a cup without juice, because onTouchEnded needs the mark to lead to the
        // juice scene. Only the looping sound depends on there being something to drink.
        m_bDrinking[i] = true;
        if (state->m_nJuiceLeft[i] > 0 && state->m_nJuiceIndex != -1) {
            ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
            audio->stopAllEffects();
            audio->playEffect("sound/drink.mp3", true, 1.0f, 0.0f, 1.0f);
        }
        schedule(&EatScene::drink, kDrinkInterval, kDrinkRepeats, kDrinkInterval);
        break;
    }
    // Claims touches that hit no cup as well, since bites, plates and children are handled when
    // the touch ends.
    return true;
}

void EatScene::onTouchMoved(ve::Touch*, ve::Event*) {}

// The cups are checked before stopDrinking clears their marks, and stopDrinking comes before
// eatFood because it silences all effects, the bite included. Only the cup where the touch began
// counts, wherever the finger is lifted. A glass emptied during this touch has lost its mark in
// drink(), so it takes another touch to leave for the juice scene.
void EatScene::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    ve::Vec2 location = touch->getLocation();
    for (int i = 0; i < 3; ++i) {
        ve::Node* cup = getChildByTag(kCupTags[i]);
        if (m_bDrinking[i] && cup && !cup->getChildByTag(TagJuiceBar1 + i))
            menuCallback(cup);
    }
    stopDrinking();
    eatFood(location);
    for (int i = 0; i < 3; ++i) {
        ve::Node* child = getChildByTag(TagChild1 + i);
        if (child && child->getBoundingBox().containsPoint(location))
            initAniByChild(i);
    }
}

// A touch taken away by the system (the app leaving, say) stops drinking but neither bites nor leads anywhere.
void EatScene::onTouchCancelled(ve::Touch*, ve::Event*)
{
    stopDrinking();
}

void EatScene::stopDrinking()
{
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
    unschedule(&EatScene::drink);
    for (bool& drinking : m_bDrinking)
        drinking = false;
}

// One step for the held cup: lowers the stored level by 5 and lets the bar slide down meanwhile.
// Without a bar there is nothing to do.
void EatScene::drink(float dt)
{
    int cup = -1;
    for (int i = 0; i < 3 && cup < 0; ++i)
        if (m_bDrinking[i])
            cup = i;
    if (cup < 0)
        return;
    ve::Node* cupNode = getChildByTag(kCupTags[cup]);
    auto* bar = cupNode ? dynamic_cast<ve::ProgressTimer*>(cupNode->getChildByTag(TagJuiceBar1 + cup)) : nullptr;
    if (!bar)
        return;
    shared* state = shared::getInstance();
    float level = static_cast<float>(state->m_nJuiceLeft[cup]);
    // Reached one step after the level hits zero, so the last slide from 5 to 0 is still seen
    // before the bar goes. A level that is no multiple of 5 can drop below zero, say from 3 to -2,
    // and is caught here as well.
    if (level <= 0) {
        if (state->getIsAllJuiceNull())
            state->resetJuiceData(true);
        m_bDrinking[cup] = false;
        bar->removeFromParent();
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        unschedule(&EatScene::drink);
        return;
    }
    state->m_nJuiceLeft[cup] = static_cast<int>(level - 5);
    bar->runAction(ve::ProgressFromTo::create(dt, level, level - 5));
}

// For each dish, a touch on its plate either bites, while a clipper stands there, or opens that
// dish's scene. All three are tested in turn, so overlapping plates can both answer one touch.
void EatScene::eatFood(const ve::Vec2& location)
{
    struct Dish {
        int clipperTag;
        int plateTag;
        float extraWidth;
        ve::Node** stencil;
        std::vector<bool>* grid;
    };
    // The turkey's area reaches 30 further right, as its dish stands 10 to the right of the
    // plate's centre.
    const Dish dishes[3] = {
        {TurkeyTag, TagTurkeyPlate, 30, &m_pTurkeyStencil, &m_vTurkeyEaten},
        {PaiTag, TagPaiPlate, 0, &m_pPaiStencil, &m_vPaiEaten},
        {CateTag, TagCatePlate, 0, &m_pCateStencil, &m_vCateEaten},
    };
    shared* state = shared::getInstance();
    for (const Dish& dish : dishes) {
        // Once the touch has led away, the table is only waiting for the fade.
        if (m_bLeaving)
            return;
        ve::Node* clipper = getChildByTag(dish.clipperTag);
        ve::Node* plate = getChildByTag(dish.plateTag);
        if (!plate)
            continue;
        ve::Size plateSize = plate->getContentSize();
        ve::Rect hitArea(0, 0, plateSize.width + dish.extraWidth, plateSize.height);
        if (clipper && hitArea.containsPoint(plate->convertToNodeSpace(location))) {
            ve::Sprite* bite = ve::Sprite::create("eatScene/lzb.png");
            if (bite && *dish.stencil) {
                // The touch location serves directly as the position because the stencil is never
                // moved from the origin.
                bite->setPosition(location);
                (*dish.stencil)->addChild(bite);
            }
            auto* food = dynamic_cast<ve::Sprite*>(clipper->getChildByTag(dish.clipperTag));
            if (checkIsTouming(food, *dish.stencil, bite, location)) {
                // With the clipper gone, the next touch on this plate takes the other branch and
                // leads to its scene. Pie and cake also give up the shared sprite here; the turkey
                // has none, and its data is reset in the destructor.
                clipper->removeFromParent();
                dish.grid->clear();
                if (dish.clipperTag == PaiTag)
                    ve::safeRelease(state->m_pPaiSprite);
                else if (dish.clipperTag == CateTag)
                    ve::safeRelease(state->m_pCateSprite);
            }
        } else if (plate->getBoundingBox().containsPoint(location)) {
            menuCallback(plate);
        }
    }
}

// Marks the grid cell under the touch and returns true when at most one cell is left. The sound
// plays even if the cell was marked already; with dish, stencil or bite missing, nothing happens.
bool EatScene::checkIsTouming(ve::Sprite* dish, ve::Node* stencil, ve::Sprite* bite, const ve::Vec2& location)
{
    if (!dish || !stencil || !bite)
        return false;
    ve::SimpleAudioEngine::getInstance()->playEffect(kBiteSound, false, 1.0f, 0.0f, 1.0f);
    float s = dish->getScale();
    ve::Size dishSize = dish->getContentSize();
    float bw = std::trunc(bite->getContentSize().width);
    float bh = std::trunc(bite->getContentSize().height);
    if (bw <= 0 || bh <= 0)
        return false;
    // Cells are as large as a bite and only whole ones count. A dish of 1000 by 700 at scale 0.4
    // covers 400 by 280; with a bite of 100 by 100 that makes 4 columns, 2 rows and n = 8. A touch
    // in the top strip of 80 cuts a hole but marks no cell.
    int cols = static_cast<int>(std::trunc(s * dishSize.width / bw));
    int rows = static_cast<int>(std::trunc(s * dishSize.height / bh));
    int n = cols * rows;

    std::vector<bool>* grid = nullptr;
    int* eatenCount = nullptr;
    switch (dish->getTag()) {
    case PaiTag: grid = &m_vPaiEaten, eatenCount = &m_nPaiEatenCount; break;
    case TurkeyTag: grid = &m_vTurkeyEaten, eatenCount = &m_nTurkeyEatenCount; break;
    case CateTag: grid = &m_vCateEaten, eatenCount = &m_nCateEatenCount; break;
    default: return false;
    }
    // Sized at the first bite and kept for the later ones; eatFood empties it when the dish is
    // finished.
    if (grid->empty())
        grid->assign(static_cast<std::size_t>(n), false);

    // Node space ignores the dish's own scale, so the point is scaled to match the cells. In the
    // example above, (600, 350) becomes (240, 140): column 2, row 1, k = 2 * 2 + 1 = 5.
    ve::Vec2 p = dish->convertToNodeSpace(location) * s;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            std::size_t k = static_cast<std::size_t>(c * rows + r);
            ve::Rect cell(c * bw, r * bh, bw, bh);
            if (k < grid->size() && cell.containsPoint(p) && !(*grid)[k]) {
                (*grid)[k] = true;
                // Counts newly marked cells only; the destructor reads it to tell whether the dish
                // was started.
                ++*eatenCount;
            }
        }
    }
    int eaten = 0;
    for (bool cell : *grid) {
        // One cell may stay unmarked, so the player need not hunt for the last crumb: with n = 8,
        // the seventh marked cell finishes the dish.
        if (cell && ++eaten >= n - 1)
            return true;
    }
    return false;
}

// The children --------------------------------------------------------------------------------------------

void EatScene::updateAni(float)
{
    playAni();
}

void EatScene::playAni()
{
    srand48(static_cast<long>(ve::Clock::wallSeconds()));
    initAniByChild(static_cast<int>(lrand48() % 1000));
}

// Takes 0 to 2 from a touch on a child, or a larger number from the timer, and reduces it: 500 % 3
// = 2 is the third child. With variant 0 that gives children03_ani01.
void EatScene::initAniByChild(int n)
{
    int child = n % 3;
    auto* sprite = dynamic_cast<ve::Sprite*>(getChildByTag(TagChild1 + child));
    if (!sprite)
        return;
    srand48(static_cast<long>(ve::Clock::wallSeconds()));
    int variant = static_cast<int>((lrand48() % 1000) % 3);
    char name[32];
    std::snprintf(name, sizeof name, "children%02d_ani%02d", child + 1, variant + 1);
    playSound(child, variant);
    ve::Animation* animation = AnimatePacker::getInstance()->getAnimation(name);
    if (!animation)
        return;
    if (variant == 2)
        animation->setLoops(2);
    // An animation still running would go on changing frames beside the new one. Stopping it can
    // leave the sprite on a middle frame, so the first frame is set before the new animation
    // starts, and that is the frame restored at its end.
    sprite->stopAllActions();
    if (!animation->getFrames().empty())
        sprite->setSpriteFrame(animation->getFrames().front());
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(ve::Animate::create(animation));
}

// Variant 2 has one sound shared by all three children; the others have a file per child and
// variant, so child 0 with variant 1 plays children01_ani02.mp3.
void EatScene::playSound(int child, int variant)
{
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    if (variant == 2) {
        audio->playEffect("sound/paishou.mp3", false, 1.0f, 0.0f, 1.0f);
        return;
    }
    char file[64];
    std::snprintf(file, sizeof file, "sound/children%02d_ani%02d.mp3", child + 1, variant + 1);
    audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
