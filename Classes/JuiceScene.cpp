/*
 * Runs a juice kitchen: fruit tapped in the picker drops into a jar as box2d bodies, the power
 * switch turns it into a spinning mix and then into standing juice, and the tap switch drains that
 * into a cup, after which the eat button appears. Milk, honey, sugar or water can be poured in
 * from a tilting holder. Progress is kept partly in members such as m_vecPieces and m_bSpinning,
 * and partly in the nodes themselves: the rotation of lid and holder, the index of the switches
 * and the presence of the juice bar are read back as state.
 */
#include "JuiceScene.h"

#include "AnimatePacker.h"
#include "EatScene.h"
#include "ItemPicker.h"
#include "MainScene.h"
#include "PhysicsSprite.h"
#include "SceneHelpers.h"
#include "shared.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/actions/ProgressActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Array.h"
#include "ve/base/Clock.h"
#include "ve/base/Log.h"
#include "ve/events/Touch.h"
#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kLogTag = "JuiceScene";

// TagMilk to TagWater must stay consecutive and in the order of kAdditions, because additionOf()
// subtracts TagMilk to get the index (TagSugar 10 gives entry 2) and showItem() loops over the
// range.
enum Tag {
    TagHome = 2,
    TagMusic = 3,
    TagEat = 4,
    TagScrollView = 5,
    TagColumn = 6,
    TagHighlight = 7,
    TagMilk = 8,
    TagHoney = 9,
    TagSugar = 10,
    TagWater = 11,
    TagHolder = 12,
    TagLid = 13,
    TagBase = 14,
    TagJar = 15,
    TagTap = 16,
    TagMilkLayer = 17,
    TagWaterLayer = 18,
    TagSwirl = 19,
    TagJuiceFill = 20,
    TagCupFill = 21,
    TagPower = 22,
    TagTapSwitch = 23,
    TagSpinner = 24,
    TagCup = 25,
};

constexpr int kFruitCount = 13;
// Degrees of an open lid; 0 is closed. openGaizi() compares the rotation with both values to tell
// a resting lid from a turning one.
constexpr float kLidOpen = 60;
// Points kept free between the picker and the juicer group, and between the group and the right
// screen edge.
constexpr float kFitMargin = 10;
constexpr float kLidTurn = 0.3f;
// Marks the lid's turning action so that setGaiziState() can tell whether one is still running.
constexpr int kLidTurnTag = 1;
// Degrees the holder tilts to pour. The stream is turned back by the same angle, so both uses have
// to share this value.
constexpr float kHolderTilt = 60;
constexpr float kHolderTurn = 0.3f;
// The stream loops of an addition and of the juice at the tap.
constexpr unsigned kStreamLoops = 3;

constexpr const char* kMusic = "sound/juice_bgmusic.mp3";
constexpr const char* kPutDownSound = "sound/putdown.mp3";
constexpr const char* kPowerSound = "sound/power.mp3";
constexpr const char* kLidSound = "sound/gaizi.mp3";
constexpr const char* kTapSound = "sound/longtou.mp3";
constexpr const char* kSpinSound = "sound/xuanzhuan.mp3";
constexpr const char* kFlowSound = "sound/juiceliuchu.mp3";
constexpr const char* kPourSound = "sound/pourout.mp3";
constexpr const char* kSugarSound = "sound/sugar.mp3";

// An animation used as a table of still pictures: powerOn() shows the frame whose index is the
// fruit kind.
constexpr const char* kSwirlFrames = "waterxuanzhuanbg";

// The additions by button tag 8 to 11: the button's picture (also the holder's), the pouring animation and
// its sound, looped; honey pours in silence.
struct Addition {
    const char* picture;
    const char* animation;
    const char* sound;
};
constexpr Addition kAdditions[] = {
    {"juiceScene/milk_btn.png", "milkani", kPourSound},
    {"juiceScene/honey_btn.png", "honeyani", nullptr},
    {"juiceScene/sugar_btn.png", "sugarani", kSugarSound},
    {"juiceScene/water_btn.png", "waterani", kPourSound},
};

const Addition* additionOf(int tag)
{
    // Any other tag gives null, including the 0 that m_nCurAddition holds before the first choice.
    return tag >= TagMilk && tag <= TagWater ? &kAdditions[tag - TagMilk] : nullptr;
}

// A bar that grows upwards from the bottom edge, over a frame of the frame cache; null without the frame.
ve::ProgressTimer* risingBar(const std::string& frameName, float percentage)
{
    if (!ve::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return nullptr;
    ve::ProgressTimer* bar = ve::ProgressTimer::create(ve::Sprite::createWithSpriteFrameName(frameName));
    if (!bar)
        return nullptr;
    bar->setType(ve::ProgressTimer::Type::Bar);
    // A midpoint at the bottom with a change rate of 0 across and 1 upwards keeps the full width
    // and varies only the height: 25 percent shows the lowest quarter.
    bar->setMidpoint(ve::Vec2(0, 0));
    bar->setBarChangeRate(ve::Vec2(0, 1));
    bar->setPercentage(percentage);
    return bar;
}

// An empty sprite showing the first frame of a named animation.
ve::Sprite* firstFrameOf(const std::string& animation)
{
    ve::Sprite* sprite = ve::Sprite::create();
    sprite->setDisplayFrameWithAnimationName(animation, 0);
    return sprite;
}

} // namespace

ve::Scene* JuiceScene::scene()
{
    return createSceneWithLayer<JuiceScene>();
}

JuiceScene* JuiceScene::create()
{
    return finishCreate(new JuiceScene());
}

JuiceScene::JuiceScene() : m_arrPickerItems(ve::Array::create())
{
    // This reference belongs to the scene and is given back in the destructor; the picker holds
    // one of its own.
    m_arrPickerItems->retain();
    // Loaded before init() runs, since initUI() already asks for the swirl's sprite frame by name.
    m_content.loadAnimations("juiceScene/juiceSceneAni.xml");
}

JuiceScene::~JuiceScene()
{
    ve::safeRelease(m_arrPickerItems);
    // Destroying the world also frees the bodies of fruit still lying in the jar.
    m_pWorld.reset();
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

bool JuiceScene::init()
{
    if (!Layer::init())
        return false;
    addWindowBackground(this, "kitchen.png");
    // The order matters: initMember() makes the menus that the next two steps fill, initBtn()
    // places its buttons from the juicer's left edge, and fitJuicerToScreen() measures the picker
    // and the finished group.
    initMember();
    initUI();
    initBtn();
    initScrollViewS();
    fitJuicerToScreen();
    setTouchEnabled(true);
    initPhysics();
    scheduleUpdate();
    return true;
}

void JuiceScene::onEnter()
{
    Layer::onEnter();
    startSceneMusic(kMusic, true);
}

void JuiceScene::update(float dt)
{
    // box2d advances by the frame's own time, with 8 velocity iterations and 1 position iteration
    // per step.
    if (m_pWorld)
        m_pWorld->Step(dt, 8, 1);
}

// Building ---------------------------------------------------------------------------------------------------

ve::Node* JuiceScene::base() const
{
    return getChildByTag(TagBase);
}

// The jar hangs under the base, so this is null when either picture was missing; callers test for
// that.
ve::Node* JuiceScene::getGuozhijijishen() const
{
    ve::Node* juicer = base();
    return juicer ? juicer->getChildByTag(TagJar) : nullptr;
}

ve::Node* JuiceScene::holder() const
{
    return m_pMenu ? m_pMenu->getChildByTag(TagHolder) : nullptr;
}

ve::Node* JuiceScene::lid() const
{
    return m_pMenu ? m_pMenu->getChildByTag(TagLid) : nullptr;
}

ve::Node* JuiceScene::eatButton() const
{
    return m_pMenu ? m_pMenu->getChildByTag(TagEat) : nullptr;
}

// The bar exists only from powerOff() until the tap has drained it or new fruit replaces it. Its
// presence is the sign of finished juice, which onTouchEnded(), turnTap() and clickItem() all rely
// on.
ve::Node* JuiceScene::juiceFill() const
{
    ve::Node* jar = getGuozhijijishen();
    return jar ? jar->getChildByTag(TagJuiceFill) : nullptr;
}

void JuiceScene::initMember()
{
    m_pMenu = ve::Menu::create();
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 3);
    // The switches get a menu of their own at z 5, so that they draw over the juicer at 3 and the
    // cup at 4, while the other buttons stay at 3.
    m_pSwitchMenu = ve::Menu::create();
    m_pSwitchMenu->setPosition(0, 0);
    addChild(m_pSwitchMenu, 5);
    m_nCurAddition = 0;
    // -1 stands for no fruit; addNewSpriteAtPosition() then adds nothing.
    m_nSelectedIndex = -1;
    m_bJuiceFlowing = false;
    m_bSpinning = false;
}

void JuiceScene::initUI()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Sprite* juicer = ve::Sprite::create("juiceScene/guozhiji_dizuo.png");
    // Without the base picture there is no juicer at all: switches, cup, jar and lid are all
    // placed relative to it.
    if (!juicer)
        return;
    const ve::Size& baseSize = juicer->getContentSize();
    juicer->setPosition(win.width / 2 + 20, baseSize.height);
    addChild(juicer, 3, TagBase);
    ve::Vec2 baseAt = juicer->getPosition();
    // The off picture comes first, so index 0 is off and 1 is on, the meaning menuToggleCallback()
    // and toggleState() depend on.
    auto toggle = [this](const char* off, const char* on) {
        return ve::MenuItemToggle::createWithCallback([this](ve::Ref* sender) { menuToggleCallback(sender); },
                                                      ve::MenuItemImage::create(off, off),
                                                      ve::MenuItemImage::create(on, on), nullptr);
    };
    if (ve::MenuItemToggle* power = toggle("juiceScene/power_off_btn.png", "juiceScene/power_on_btn.png")) {
        power->setPosition(baseAt);
        m_pSwitchMenu->addChild(power, 0, TagPower);
    }
    if (ve::MenuItemToggle* tapSwitch = toggle("juiceScene/longtou_off.png", "juiceScene/longtou_on.png")) {
        tapSwitch->setPosition(baseAt.x + 115, baseAt.y + 130);
        m_pSwitchMenu->addChild(tapSwitch, 0, TagTapSwitch);
    }
    if (ve::Sprite* cup = ve::Sprite::create("juiceScene/beizi.png")) {
        // The cup's left edge meets the base's right edge: a base centred at 600 and 200 wide with
        // a cup 80 wide puts the cup's centre at 600 + 100 + 40 = 740.
        cup->setPosition(baseAt.x + baseSize.width / 2 + cup->getContentSize().width / 2, baseAt.y);
        addChild(cup, 4, TagCup);
    }

    ve::Sprite* jar = ve::Sprite::create("juiceScene/guozhiji_jishen.png");
    if (!jar)
        return;
    const ve::Size& jarSize = jar->getContentSize();
    // In the base's own coordinates, with the jar sunk 15 points into it: a base 150 high and a
    // jar 300 high give a centre of 285, so the jar's bottom is at 135.
    jar->setPosition(baseSize.width / 2 - 13, baseSize.height + jarSize.height / 2 - 15);
    juicer->addChild(jar, 0, TagJar);
    // Each layer starts hidden with its lower edge 20 points below the jar's: one 100 high is
    // centred at 30 and spans -20 to 80. Pouring or switching on only changes its visibility.
    auto addLayer = [jar, &jarSize](ve::Sprite* layer, int z, int tag) {
        if (!layer)
            return;
        layer->setPosition(jarSize.width / 2, layer->getContentSize().height / 2 - 20);
        layer->setVisible(false);
        jar->addChild(layer, z, tag);
    };
    addLayer(ve::Sprite::create("juiceScene/milk.png"), 4, TagMilkLayer);
    addLayer(ve::Sprite::create("juiceScene/water.png"), 3, TagWaterLayer);
    addLayer(ve::Sprite::createWithSpriteFrameName("waterxuanzhuan01.png"), 3, TagSwirl);
    if (ve::Sprite* tap = ve::Sprite::create("juiceScene/longtou.png")) {
        const ve::Size& size = tap->getContentSize();
        // The tap overlaps the jar's right side by 24 points and stands level with its bottom.
        tap->setPosition(jarSize.width + size.width / 2 - 24, size.height / 2);
        jar->addChild(tap, 0, TagTap);
    }

    if (ve::MenuItemImage* cover =
            createPictureButton("juiceScene/guozhiji_gaizi.png", [this](ve::Ref* sender) { menuCallback(sender); })) {
        const ve::Size& size = cover->getContentSize();
        // Despite its name this is the centre of the closed lid. The anchor is the lower right
        // corner, so the position is moved half the lid's size right and down from that centre,
        // and the lid swings around that corner as if on a hinge.
        ve::Vec2 corner(baseAt.x - 15, baseAt.y + baseSize.height / 2 + jarSize.height);
        cover->setAnchorPoint(ve::Vec2(1, 0));
        cover->setPosition(corner.x + size.width / 2, corner.y - size.height / 2);
        cover->setRotation(kLidOpen);
        m_pMenu->addChild(cover, 0, TagLid);
    }
}

void JuiceScene::initBtn()
{
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    auto callback = [this](ve::Ref* sender) { menuCallback(sender); };
    ve::MenuItemToggle* music = createMusicToggle([this](ve::Ref* sender) { menuToggleCallback(sender); });
    if (music) {
        const ve::Size& size = music->getContentSize();
        music->setPosition(visible.width - size.width / 2, visible.height - size.height / 2);
        m_pMenu->addChild(music, 0, TagMusic);
    }
    ve::MenuItemImage* home = createPictureButton("btn/main_btn.png", callback);
    if (home) {
        placeLeftOf(home, music);
        m_pMenu->addChild(home, 0, TagHome);
    }
    if (ve::MenuItemImage* eat = createPictureButton("btn/eat_btn.png", callback)) {
        // The two buttons are of different classes, so one side is cast to give the conditional a
        // common type. Without a home button the eat button goes next to the music toggle.
        placeLeftOf(eat, home ? static_cast<ve::Node*>(home) : music);
        // Hidden until showBeziJuiceDone() has a full cup to offer.
        eat->setVisible(false);
        m_pMenu->addChild(eat, 0, TagEat);
    }

    // Beside the juicer, from its left edge outwards: honey, then milk on its left, sugar and water below.
    ve::Node* juicer = base();
    // Without a juicer the additions are lined up from the middle of the screen instead.
    float left = juicer ? juicer->getPositionX() - juicer->getContentSize().width / 2 : visible.width / 2;
    ve::MenuItemImage* honey = createPictureButton(kAdditions[1].picture, callback);
    ve::Vec2 honeyAt;
    float honeyHeight = 0;
    if (honey) {
        const ve::Size& size = honey->getContentSize();
        // Leaves 20 points to the juicer: with its left edge at 500 and a button 80 wide the
        // centre is 440 and the right edge 480. The button's bottom lies at half the screen
        // height.
        honeyAt = ve::Vec2(left - size.width / 2 - 20, visible.height / 2 + size.height / 2);
        honeyHeight = size.height;
        honey->setPosition(honeyAt);
        m_pMenu->addChild(honey, 0, TagHoney);
    }
    ve::MenuItemImage* milk = createPictureButton(kAdditions[0].picture, callback);
    float milkX = honeyAt.x;
    if (milk) {
        const ve::Size& size = milk->getContentSize();
        float honeyHalf = honey ? honey->getContentSize().width / 2 : 0;
        // Milk touches honey's left edge: with honey at 440 and both 80 wide, its centre is 440 -
        // 40 - 40 = 360. The x is kept, as sugar uses it too.
        milkX = honeyAt.x - honeyHalf - size.width / 2;
        milk->setPosition(milkX, visible.height / 2 + size.height / 2);
        m_pMenu->addChild(milk, 0, TagMilk);
    }
    ve::MenuItemImage* sugar = createPictureButton(kAdditions[2].picture, callback);
    float sugarY = visible.height / 2 - 20;
    if (sugar) {
        // Sugar stands under milk with its top edge 20 points below half the screen height.
        sugarY = visible.height / 2 - sugar->getContentSize().height / 2 - 20;
        sugar->setPosition(milkX, sugarY);
        m_pMenu->addChild(sugar, 0, TagSugar);
    }
    if (ve::MenuItemImage* water = createPictureButton(kAdditions[3].picture, callback)) {
        // One water button's width to the right of sugar, so the two touch when their pictures are
        // equally wide.
        water->setPosition(milkX + water->getContentSize().width, sugarY);
        m_pMenu->addChild(water, 0, TagWater);
    }

    // The holder has no picture until an addition is chosen.
    if (ve::MenuItemSprite* tray = ve::MenuItemSprite::create(ve::Sprite::create(), nullptr, callback)) {
        tray->setPressTint(true);
        // The tray tilts around its lower right corner, as the lid does.
        tray->setAnchorPoint(ve::Vec2(1, 0));
        tray->setPosition(honeyAt.x + 90, honeyAt.y + honeyHeight / 2 + 40);
        // The resting place is remembered because the tray bobs around it and may be stopped
        // anywhere on the way; pourOutDone() puts it back here.
        m_ptHolderHome = tray->getPosition();
        m_pMenu->addChild(tray, 0, TagHolder);
    }
}

void JuiceScene::initScrollViewS()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ItemPicker::Layout layout;
    layout.nScrollTag = TagScrollView;
    layout.nColumnTag = TagColumn;
    layout.nHighlightTag = TagHighlight;
    layout.fGap = 10;
    // Turns off the picker's default widening, so the background keeps its own size on enlarged
    // screens.
    layout.bWiderOnEnlargedScreens = false;
    auto place = [&win](const ve::Size& size) { return ve::Vec2(size.width + 10, win.height / 2); };
    if (!m_picker.build(this, layout, place, m_arrPickerItems))
        return;
    ItemPicker::Items items;
    items.nCount = kFruitCount;
    // Pictures are numbered from 01 while fruit kinds start at 0. A missing one leaves an empty
    // item in its place, so an item's index remains its fruit kind.
    items.fnMake = [](int i) { return ve::Sprite::create(numberedName("juiceScene/juiceScene%02d.png", i + 1)); };
    ItemPicker::Filled filled = m_picker.fill(items);
    // Matches the highlight that fill() leaves on the first item.
    m_nSelectedIndex = 0;
    // The heights leave out the 12 gaps of 10 points and the 20 above the first item, 140 in all;
    // the 155 added here cover those and 15 more. With 13 items of 100 in a column 600 high the
    // limit is 1300 - 600 + 155 = 855.
    m_fScrollMax = filled.fHeights - m_picker.getColumn()->getContentSize().height + 25 + 130;
}

void JuiceScene::fitJuicerToScreen()
{
    ve::Sprite* picker = m_picker.getBackground();
    if (!picker)
        return;
    // The additions, the juicer with its switches and lid, and the cup: on narrow screens the additions would
    // lie over the fruit and hide it from the finger. The whole group then moves to the middle of the room right
    // of the picker, and shrinks where that room is still too narrow.
    std::vector<ve::Node*> group;
    // Both menus stand at the layer's origin, so the nodes collected here share one coordinate
    // space and a single mapping fits them all. The jar is not listed because it follows the base,
    // its parent.
    for (int tag : {TagMilk, TagHoney, TagSugar, TagWater, TagLid, TagHolder})
        if (ve::Node* node = m_pMenu->getChildByTag(tag))
            group.push_back(node);
    for (int tag : {TagPower, TagTapSwitch})
        if (ve::Node* node = m_pSwitchMenu->getChildByTag(tag))
            group.push_back(node);
    for (int tag : {TagBase, TagCup})
        if (ve::Node* node = getChildByTag(tag))
            group.push_back(node);
    float minX = 0, maxX = 0;
    bool any = false;
    for (ve::Node* node : group) {
        const ve::Rect box = node->getBoundingBox();
        // The tray has no picture yet and so no width. It must not stretch the measured extent,
        // but it is still moved with the group below.
        if (box.size.width <= 0)
            continue;
        minX = any ? std::min(minX, box.getMinX()) : box.getMinX();
        maxX = any ? std::max(maxX, box.getMaxX()) : box.getMaxX();
        any = true;
    }
    const float left = picker->getBoundingBox().getMaxX() + kFitMargin;
    const float right = ve::Director::getInstance()->getVisibleSize().width - kFitMargin;
    // A group that already fits keeps its original places and size.
    if (!any || (minX >= left && maxX <= right))
        return;
    // The scale never enlarges. With room from 250 to 790 and a group from 100 to 900 it is 540 /
    // 800 = 0.675; the middle 500 moves to 520, so the group's edges land exactly on 250 and 790.
    const float scale = std::min(1.0f, (right - left) / (maxX - minX));
    const float middle = (minX + maxX) / 2, target = (left + right) / 2;
    // Heights shrink towards the bottom of the screen, so nodes keep their places relative to each
    // other.
    auto fit = [&](ve::Vec2 p) { return ve::Vec2(target + (p.x - middle) * scale, p.y * scale); };
    for (ve::Node* node : group) {
        node->setPosition(fit(node->getPosition()));
        node->setScale(scale);
    }
    // The bobbing and the return after pouring use absolute positions, so the remembered place has
    // to go through the same mapping as the tray.
    m_ptHolderHome = fit(m_ptHolderHome);
}

void JuiceScene::initPhysics()
{
    // The world is measured in metres with y upwards and describes the jar's own coordinate space:
    // fruit sprites are children of the jar, so moving or shrinking the juicer needs no change
    // here.
    m_pWorld = std::make_unique<b2World>(b2Vec2(0, -9.8f));
    m_pWorld->SetAllowSleeping(true);

    // The jar's inside: a trapezoid whose sides slant inwards towards the bottom.
    b2BodyDef groundDef;
    groundDef.position.Set(0.875f, 0.25f);
    b2Body* ground = m_pWorld->CreateBody(&groundDef);
    // Corner points relative to the body above: 6.25 wide at the top and 4.375 at the bottom. The
    // first edge closes the top, so fruit is held in even while the lid is drawn open.
    const b2Vec2 edges[4][2] = {
        {{0, 5.9375f}, {6.25f, 5.9375f}},
        {{0.9375f, 0}, {5.3125f, 0}},
        {{0, 5.9375f}, {0.9375f, 0}},
        {{6.25f, 5.9375f}, {5.3125f, 0}},
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        // Two-sided edges stop fruit from either side, so the order of the two end points does not
        // matter.
        shape.SetTwoSided(edge[0], edge[1]);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0;
        ground->CreateFixture(&fixture);
    }
}

// Fruit ------------------------------------------------------------------------------------------------------

ve::Vec2 JuiceScene::randPoint()
{
    srand48(static_cast<long>(ve::Clock::wallSeconds()));
    // In the jar's points: x runs from 70 to 169 and y from 40 to 139.
    long x = lrand48() % 100 + 70;
    long y = lrand48() % 100 + 40;
    return ve::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Drops one piece of the selected fruit at a point of the jar, as a sprite paired with a dynamic
// body, and records its kind for the juice.
void JuiceScene::addNewSpriteAtPosition(ve::Vec2 point)
{
    VE_LOGD(kLogTag, "Add sprite %0.2f x %02.f", point.x, point.y);
    ve::SimpleAudioEngine::getInstance()->playEffect(kPutDownSound);
    ve::Node* jar = getGuozhijijishen();
    if (!jar || !m_pWorld || m_nSelectedIndex < 0)
        return;

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    // box2d works in metres, so points are divided by the ratio that the sprite is given too.
    bodyDef.position.Set(point.x / kPTMRatio, point.y / kPTMRatio);
    b2Body* body = m_pWorld->CreateBody(&bodyDef);
    b2PolygonShape box;
    // The arguments are half sizes: each fruit is a box of 1 by 1 metre, whatever its picture
    // measures.
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.3f;
    body->CreateFixture(&fixture);

    // A missing picture leaves an invisible piece: it still fills the jar and makes juice.
    PhysicsSprite* piece = PhysicsSprite::create(numberedName("juiceScene/sui%02d.png", m_nSelectedIndex + 1));
    if (!piece)
        piece = PhysicsSprite::create();
    jar->addChild(piece, 0);
    piece->setB2Body(body);
    piece->setPTMRatio(kPTMRatio);
    piece->setPosition(point);

    // Keeps each kind once, with the newest choice at the end. With kinds 0, 3, 5, tapping 0 again
    // swaps it with the last and gives 5, 3, 0.
    auto known = std::find(m_vecFruitKinds.begin(), m_vecFruitKinds.end(), m_nSelectedIndex);
    if (known != m_vecFruitKinds.end())
        std::iter_swap(known, m_vecFruitKinds.end() - 1);
    else
        m_vecFruitKinds.push_back(m_nSelectedIndex);
    // powerOn() goes through this list to destroy the bodies, and an empty list makes it refuse to
    // start.
    m_vecPieces.push_back(piece);
}

void JuiceScene::setSelectedVisibleState()
{
    m_picker.highlight(m_nSelectedIndex);
}

// Touches ----------------------------------------------------------------------------------------------------

bool JuiceScene::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    m_ptTouchBegin = touch->getLocation();
    // A touch beside the items sets -1, which makes onTouchEnded() ignore the whole gesture.
    m_nSelectedIndex = m_picker.itemAt(m_ptTouchBegin);
    if (m_nSelectedIndex >= 0) {
        VE_LOGD(kLogTag, "touched left index is %d", m_nSelectedIndex);
        // Touching a fruit already withdraws the offer to eat, even if the touch turns into a
        // scroll.
        if (ve::Node* eat = eatButton())
            eat->setVisible(false);
    }
    return true;
}

void JuiceScene::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    // The result is not needed, since the scene does nothing further with a move.
    m_picker.scroll(touch->getLocation(), touch->getDelta().y, m_fScrollMax);
}

void JuiceScene::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    m_ptTouchEnd = touch->getLocation();
    if (m_nSelectedIndex < 0 || !ItemPicker::isTap(m_ptTouchBegin, m_ptTouchEnd))
        return;
    ve::Node* juice = juiceFill();
    // No fruit goes in while the machine spins or while its juice is running out; juice that
    // merely stands is replaced below.
    if (m_bSpinning || (juice && m_bJuiceFlowing))
        return;
    // Finished juice still standing in the jar makes way for a new batch.
    if (juice)
        juice->removeFromParent();
    setSelectedVisibleState();
    ve::Vec2 point = randPoint();
    // The lid jumps open first, so that the fruit does not fall through a closed one.
    openGaizi(true);
    addNewSpriteAtPosition(point);
}

// Switches ---------------------------------------------------------------------------------------------------

unsigned JuiceScene::toggleState(int tag) const
{
    auto* toggle = dynamic_cast<ve::MenuItemToggle*>(m_pSwitchMenu->getChildByTag(tag));
    // A missing switch counts as off.
    return toggle ? toggle->getSelectedIndex() : 0;
}

void JuiceScene::setToggleState(int tag, unsigned state)
{
    if (auto* toggle = dynamic_cast<ve::MenuItemToggle*>(m_pSwitchMenu->getChildByTag(tag)))
        toggle->setSelectedIndex(state);
}

void JuiceScene::menuToggleCallback(ve::Ref* sender)
{
    auto* toggle = dynamic_cast<ve::MenuItemToggle*>(sender);
    if (!toggle)
        return;
    // The index is already the new one here: 1 means the switch has just been turned on. For music
    // it is the other way round, with 0 as playing.
    unsigned state = toggle->getSelectedIndex();
    switch (toggle->getTag()) {
    case TagMusic: shared::getInstance()->openMusic(state == 0); break;
    case TagPower:
        if (state == 1)
            powerOn();
        else
            powerOff();
        break;
    case TagTapSwitch:
        ve::SimpleAudioEngine::getInstance()->playEffect(kTapSound);
        turnTap(state);
        break;
    default: break;
    }
}

// Replaces the fruit in the jar by one spinning animation in the colour of the juice, or flips the
// switch back when there is nothing to mix or the holder is tilted.
void JuiceScene::powerOn()
{
    VE_LOGD(kLogTag, "果汁机==on==");
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect(kPowerSound);
    ve::Node* tray = holder();
    if (m_vecPieces.empty() || (tray && tray->getRotation() != 0)) {
        setToggleState(TagPower, 0);
        return;
    }
    openGaizi(false);
    // The body is reached through its sprite, so it is destroyed before the sprite is taken out of
    // the jar. Otherwise it would stay in the world as an unseen obstacle for later fruit.
    for (ve::Sprite* piece : m_vecPieces) {
        if (auto* physics = dynamic_cast<PhysicsSprite*>(piece))
            m_pWorld->DestroyBody(physics->getB2Body());
        piece->removeFromParent();
    }
    m_vecPieces.clear();

    ve::Node* jar = getGuozhijijishen();
    if (!jar)
        return;
    // The poured layers vanish into the mix; the swirl takes their place.
    if (ve::Node* milk = jar->getChildByTag(TagMilkLayer))
        milk->setVisible(false);
    if (ve::Node* water = jar->getChildByTag(TagWaterLayer))
        water->setVisible(false);
    if (auto* swirl = dynamic_cast<ve::Sprite*>(jar->getChildByTag(TagSwirl))) {
        swirl->setVisible(true);
        swirl->setDisplayFrameWithAnimationName(kSwirlFrames, static_cast<std::size_t>(lastKind()));
    }
    if (m_vecFruitKinds.empty())
        return;
    // Blocks new fruit until powerOff() clears it.
    m_bSpinning = true;
    // Kind 4 plays "xuanzhuan_05". The swirl above instead takes the kind itself as a frame index,
    // which starts at 0.
    std::string animation = numberedName("xuanzhuan_%02d", lastKind() + 1);
    ve::Sprite* spinner = firstFrameOf(animation);
    const ve::Size& jarSize = jar->getContentSize();
    spinner->setPosition(jarSize.width / 2 + 28, jarSize.height / 2);
    jar->addChild(spinner, 0, TagSpinner);
    // Without the animation the spinner just stands still on its first frame.
    if (ve::Animate* spin = AnimatePacker::getInstance()->getAnimate(animation.c_str()))
        spinner->runAction(ve::RepeatForever::create(spin));
    // The list was emptied above, so the spinner is its only entry and powerOff() can remove it as
    // the last one.
    m_vecPieces.push_back(spinner);
    audio->stopAllEffects();
    // Looped; it ends when powerOff() stops all effects.
    audio->playEffect(kSpinSound, true);
}

void JuiceScene::powerOff()
{
    VE_LOGD(kLogTag, "果汁机==off==");
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect(kPowerSound);
    m_bSpinning = false;
    // After a successful start the list holds just the spinner, which goes now.
    if (!m_vecPieces.empty()) {
        m_vecPieces.back()->removeFromParent();
        m_vecPieces.clear();
    }
    ve::Node* jar = getGuozhijijishen();
    if (!jar)
        return;
    if (ve::Node* swirl = jar->getChildByTag(TagSwirl))
        swirl->setVisible(false);
    if (m_vecFruitKinds.empty())
        return;
    // The juice starts as a full bar. If its frame is missing there is no bar, and the tap will
    // then refuse to open.
    if (ve::ProgressTimer* juice = risingBar(numberedName("guozhiji_dond%02d.png", lastKind() + 1), 100)) {
        const ve::Size& jarSize = jar->getContentSize();
        juice->setPosition(jarSize.width / 2, jarSize.height / 2);
        // At z 2 the juice lies under the water and milk layers at 3 and 4, so an addition poured
        // earlier would cover it had powerOn() not hidden them.
        jar->addChild(juice, 2, TagJuiceFill);
    }
}

void JuiceScene::turnTap(unsigned state)
{
    if (state == 0) {
        VE_LOGD(kLogTag, "off");
        // A flow once started runs to the end.
        if (m_bJuiceFlowing)
            setToggleState(TagTapSwitch, 1);
        return;
    }
    VE_LOGD(kLogTag, "on");
    // Nothing to drain, so the switch goes back to off.
    if (!juiceFill()) {
        setToggleState(TagTapSwitch, 0);
        return;
    }
    showJuiceLiudongAni();
}

// The juice --------------------------------------------------------------------------------------------------

void JuiceScene::showJuiceLiudongAni()
{
    // While this is set the tap cannot be closed and fruit is refused. showBeziJuiceDone() clears
    // it once the cup is full.
    m_bJuiceFlowing = true;
    ve::Node* jar = getGuozhijijishen();
    ve::Node* tap = jar ? jar->getChildByTag(TagTap) : nullptr;
    int kind = m_vecFruitKinds.empty() ? 0 : lastKind();
    std::string animationName = numberedName("liudong_%02d", kind + 1);
    ve::Animation* animation = AnimatePacker::getInstance()->getAnimation(animationName.c_str());
    if (!m_vecFruitKinds.empty() && tap) {
        ve::Sprite* stream = firstFrameOf(animationName);
        const ve::Size& tapSize = tap->getContentSize();
        // In the tap's own coordinates: near its right end and below its lower edge, where the
        // juice comes out.
        stream->setPosition(tapSize.width - 8, -tapSize.height / 2 - 12);
        tap->addChild(stream);
        // The stream removes itself after its loops, and at once when there is no animation to
        // play.
        if (animation)
            stream->runAction(ve::Sequence::create(
                {ve::Repeat::create(ve::Animate::create(animation), kStreamLoops), ve::RemoveSelf::create()}));
        else
            stream->removeFromParent();
    }
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect(kFlowSound);

    // Jar and cup share this time, so one sinks as the other rises: an animation of 0.5 seconds
    // gives 1.5. Without an animation it is 0 and both jump to their end.
    float duration = animation ? animation->getDuration() * kStreamLoops : 0;
    // Once the bar has removed itself the jar counts as empty, and the holder can pour again.
    if (ve::Node* juice = juiceFill())
        juice->runAction(
            ve::Sequence::create({ve::ProgressFromTo::create(duration, 100, 0), ve::RemoveSelf::create()}));

    ve::ProgressTimer* cupFill = risingBar(numberedName("beizi_done%02d.png", kind + 1), 0);
    if (!cupFill)
        return;
    // Takes away the cup's juice from an earlier round, so that two fills never lie on each other.
    removeChildByTag(TagCupFill);
    if (ve::Node* cup = getChildByTag(TagCup)) {
        cupFill->setPosition(cup->getPosition());
        // fitJuicerToScreen() may have shrunk the cup, and the fill has to match it.
        cupFill->setScale(cup->getScaleX());
    }
    // One z below the cup, so the cup is drawn over the juice.
    addChild(cupFill, 3, TagCupFill);
    cupFill->runAction(ve::Sequence::create(
        {ve::ProgressFromTo::create(duration, 0, 100), ve::CallFunc::create([this] { showBeziJuiceDone(); })}));
}

// Ends a flow: releases the tap, stores the juice's kind in the shared object and offers the eat
// button.
void JuiceScene::showBeziJuiceDone()
{
    m_bJuiceFlowing = false;
    setToggleState(TagTapSwitch, 0);
    if (!m_vecFruitKinds.empty())
        shared::getInstance()->m_nJuiceIndex = lastKind();
    if (ve::Node* eat = eatButton())
        eat->setVisible(true);
}

// Buttons ----------------------------------------------------------------------------------------------------

void JuiceScene::menuCallback(ve::Ref* sender)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    if (!node)
        return;
    int tag = node->getTag();
    ve::Node* eat = eatButton();
    switch (tag) {
    case TagHome:
        // Looping effects, such as the spinning sound, would otherwise play on into the next
        // scene.
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
        break;
    case TagEat:
        VE_LOGD(kLogTag, "eat.............");
        shared::getInstance()->resetJuiceData(false);
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, EatScene::scene()));
        break;
    case TagMilk:
    case TagHoney:
    case TagSugar:
    case TagWater: {
        if (eat)
            eat->setVisible(false);
        ve::Node* tray = holder();
        // A tilted holder is busy. Changing the addition then would alter m_nCurAddition before
        // pourOut() reads it at the end of the tilt.
        if (!tray || tray->getRotation() == 0)
            showItem(sender);
        break;
    }
    case TagHolder:
        if (eat)
            eat->setVisible(false);
        clickItem(sender);
        break;
    case TagLid:
        if (eat)
            eat->setVisible(false);
        setGaiziState(sender);
        break;
    default: break;
    }
}

// Sets the lid at once, without a turn, for the steps that need it open or closed. A lid caught
// half-way, say at 30 degrees, is left alone in both directions.
void JuiceScene::openGaizi(bool open)
{
    ve::Node* cover = lid();
    if (!cover)
        return;
    if (open) {
        if (cover->getRotation() <= 0)
            cover->setRotation(kLidOpen);
        return;
    }
    if (cover->getRotation() >= kLidOpen) {
        cover->setRotation(0);
        ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
        audio->stopAllEffects();
        audio->playEffect(kLidSound);
    }
}

void JuiceScene::setGaiziState(ve::Ref* sender)
{
    auto* cover = dynamic_cast<ve::Node*>(sender);
    ve::Node* tray = holder();
    // The lid must stay as it is while something is being poured past it.
    if (!cover || (tray && tray->getRotation() > 0))
        return;
    // A lid still turning finishes its turn first: a second turn from half-way would leave it askew.
    if (cover->getActionByTag(kLidTurnTag))
        return;
    // The turn is relative: an open lid goes from 60 to 0, a closed one from 0 to 60.
    ve::Action* turn = ve::RotateBy::create(kLidTurn, cover->getRotation() > 0 ? -kLidOpen : kLidOpen);
    turn->setTag(kLidTurnTag);
    cover->runAction(turn);
}

// Additions --------------------------------------------------------------------------------------------------

void JuiceScene::showItem(ve::Ref* sender)
{
    auto* tray = dynamic_cast<ve::MenuItemSprite*>(holder());
    auto* button = dynamic_cast<ve::Node*>(sender);
    const Addition* addition = button ? additionOf(button->getTag()) : nullptr;
    if (!tray || !addition)
        return;
    int tag = button->getTag();
    // Hides the chosen button, whose picture now appears in the holder, and brings back the one
    // chosen before.
    for (int other = TagMilk; other <= TagWater; ++other)
        if (ve::Node* node = m_pMenu->getChildByTag(other))
            node->setVisible(other != tag);
    m_nCurAddition = tag;
    if (ve::Sprite* picture = ve::Sprite::create(addition->picture)) {
        tray->setNormalImage(picture);
        tray->setSelectedImage(ve::Sprite::create(addition->picture));
    }
    tray->setVisible(true);
    // A holder that is already bobbing keeps its movement and only changes its picture; a second
    // action would pull against the first.
    if (tray->getNumberOfRunningActions() == 0) {
        // It bobs to invite a tap.
        ve::Sequence* bob = ve::Sequence::create(
            {ve::MoveTo::create(0.3f, m_ptHolderHome + ve::Vec2(0, 20)), ve::MoveTo::create(0.3f, m_ptHolderHome)});
        tray->runAction(ve::RepeatForever::create(bob));
    }
}

void JuiceScene::clickItem(ve::Ref* sender)
{
    // Additions go in only while the machine is off and no finished juice stands in the jar.
    if (toggleState(TagPower) == 1 || juiceFill())
        return;
    auto* tray = dynamic_cast<ve::Node*>(sender);
    // A tap during the tilt must not start a second one.
    if (!tray || tray->getRotation() > 0)
        return;
    openGaizi(true);
    // Ends the bobbing wherever it is; white then shows the picture in its own colours again.
    tray->stopAllActions();
    tray->setColor(ve::Color3B{255, 255, 255});
    // m_nCurAddition is read only when the tilt is over, by pourOut().
    tray->runAction(ve::Sequence::create(
        {ve::RotateBy::create(kHolderTurn, kHolderTilt), ve::CallFunc::create([this, tray] { pourOut(tray); })}));
}

void JuiceScene::pourOut(ve::Ref* sender)
{
    auto* tray = dynamic_cast<ve::Node*>(sender);
    const Addition* addition = additionOf(m_nCurAddition);
    if (!tray || !addition)
        return;
    ve::Sprite* stream = firstFrameOf(addition->animation);
    // Cancels the tray's tilt, 60 - 60 = 0, so the stream falls straight down. Its anchor is the
    // top middle, so it hangs from the tray's edge.
    stream->setRotation(-kHolderTilt);
    stream->setAnchorPoint(ve::Vec2(0.5f, 1));
    const ve::Size& size = tray->getContentSize();
    stream->setPosition(size.width / 2, size.height);
    // The tag tells pourOutDone() which addition was poured.
    tray->addChild(stream, 0, m_nCurAddition);
    if (addition->sound) {
        ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
        audio->stopAllEffects();
        // Looped for as long as the stream runs; pourOutDone() stops it.
        audio->playEffect(addition->sound, true);
    }
    ve::Animate* pour = AnimatePacker::getInstance()->getAnimate(addition->animation);
    ve::CallFunc* done = ve::CallFunc::create([this, stream] { pourOutDone(stream); });
    // The closing step runs even without an animation, or the holder would stay tilted and its
    // button hidden.
    if (pour)
        stream->runAction(ve::Sequence::create({ve::Repeat::create(pour, kStreamLoops), done}));
    else
        stream->runAction(done);
}

void JuiceScene::pourOutDone(ve::Node* stream)
{
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
    if (ve::Node* tray = holder()) {
        // Tilts back and then hides until showItem() is called for the next choice. The position
        // is set at once, since the bobbing may have stopped anywhere.
        tray->runAction(ve::Sequence::create({ve::RotateBy::create(kHolderTurn, -kHolderTilt), ve::Hide::create()}));
        tray->setPosition(m_ptHolderHome);
    }
    // The tag is read before the stream is removed at the end, as it selects both the button and
    // the layer.
    int tag = stream->getTag();
    if (ve::Node* button = m_pMenu->getChildByTag(tag))
        button->setVisible(true);
    // Milk and water stay visible in the jar; honey and sugar leave no layer.
    ve::Node* jar = getGuozhijijishen();
    ve::Node* layer = nullptr;
    if (jar && tag == TagMilk)
        layer = jar->getChildByTag(TagMilkLayer);
    else if (jar && tag == TagWater)
        layer = jar->getChildByTag(TagWaterLayer);
    if (layer)
        layer->setVisible(true);
    stream->removeFromParent();
}
