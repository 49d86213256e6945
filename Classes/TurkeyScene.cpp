/*
 * Runs the cooking of a turkey in three steps: frying pieces in a pan, stuffing and seasoning the
 * raw bird, and roasting it. m_nStage names the step; gotoNext sets it, slides the old step away,
 * and reset then builds the new one. Pieces go from the picker into m_pPanArray, from there by a
 * short flight into the step-2 turkey and m_pTurkeyItems, then into the oven's turkey, and on
 * eating into the shared state. Pepper count and foil flag travel beside them. Nodes are looked up
 * by tag when needed, so the lookups may give null.
 */
#include "TurkeyScene.h"

#include "AnimatePacker.h"
#include "AppDelegate.h"
#include "SceneHelpers.h"
#include "shared.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Array.h"
#include "ve/base/Clock.h"
#include "ve/base/Log.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/EventListener.h"
#include "ve/events/Touch.h"
#include "ve/render/Sprite.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLogTag = "TurkeyScene";

// Nodes are found again by these tags, and the callbacks tell buttons apart by them. The three
// extra parts of a turkey take TagTurkeyPart1 and the two values after it, 1 to 3, so no other
// child of a turkey may use those.
enum Tag {
    TagTurkeyPart1 = 1,
    TagMenu = 14,
    TagHome = 15,
    TagMusic = 16,
    TagEat = 17,
    TagNext = 18,
    TagUndo = 19,
    TagScrollView = 20,
    TagColumn = 21,
    TagHighlight = 22,
    TagBasin = 23,
    TagPower = 24,
    TagPan = 25,
    TagOil = 26,
    TagTray = 27,
    TagRawTurkey = 28,
    TagFoilButton = 29,
    TagFoil = 30,
    TagPepperBottle = 31,
    TagPepperShaker = 32,
    TagOvenTurkey = 38,
    TagSpatula = 39,
    TagHand = 40,
};

constexpr int kItemCount = 20;
// Taps on the pan before this one move one piece each; this one moves all that are left.
constexpr int kTapMovingAll = 5;
constexpr int kSprinklesPerPickUp = 4;
// The rotation doubles as the spatula's state: any angle other than the rest angle means it is
// held, and the touch handlers test just that.
constexpr float kSpatulaRestRotation = 0;
constexpr float kSpatulaHeldRotation = -150;

constexpr const char* kMusic = "sound/turkey_bgmusic.mp3";
constexpr const char* kPutDownSound = "sound/putdown.mp3";
constexpr const char* kPowerSound = "sound/turkey_power.mp3";
constexpr const char* kStoveSound = "sound/turkey_work.mp3";
constexpr const char* kStirSound = "sound/turkey_chaocai.mp3";
constexpr const char* kPepperSound = "sound/turkey_hujiaofen.mp3";

constexpr const char* kCookedAnimation = "chengshu";
constexpr const char* kRoastedAnimation = "turkey_shu";

// An unchecked cast, valid for m_pPanArray and m_pTurkeyItems because pickItem and addInTurkey put
// nothing but sprites into them.
ve::Sprite* spriteAt(ve::Ref* object)
{
    return static_cast<ve::Sprite*>(object);
}

} // namespace

ve::Scene* TurkeyScene::scene()
{
    return createSceneWithLayer<TurkeyScene>();
}

TurkeyScene* TurkeyScene::create()
{
    return finishCreate(new TurkeyScene());
}

TurkeyScene::TurkeyScene()
    : KitchenLayer(kMusic, Oven::kTurkey), m_pItemArray(ve::Array::create()), m_pPanArray(ve::Array::create()),
      m_pTurkeyItems(ve::Array::create())
{
    // These three retains are matched by the releases in the destructor; the arrays must live as
    // long as the scene, across all steps.
    m_pItemArray->retain();
    m_pPanArray->retain();
    m_pTurkeyItems->retain();
    m_content.loadAnimations("turkeyScene/turkeySceneAni.xml");
    m_content.loadAnimations("animations/animations.xml");
}

TurkeyScene::~TurkeyScene()
{
    ve::safeRelease(m_pItemArray);
    ve::safeRelease(m_pPanArray);
    ve::safeRelease(m_pTurkeyItems);
    // After the releases, so that textures whose last user sat in one of the arrays can go too.
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

bool TurkeyScene::init()
{
    if (!initKitchen())
        return false;
    preloadSceneEffects({kPowerSound, kStoveSound, kStirSound, kPepperSound});
    m_pPanNode = getStepNode(1);
    m_pTrayNode = getStepNode(2);
    m_pOvenNode = getStepNode(3);

    // The order matters. The step nodes must be set first, since stepNode() returns them; initBtn
    // makes the menu that initUI fills; and initScrollViewS comes last because it measures the
    // home button and replaces the scroll limit and selected index that initMember set.
    initMember();
    initBtn();
    initUI();
    initScrollViewS();
    setTouchEnabled(true);
    // Seeded once per visit: the pepper dots past the fourth land on spots drawn one after the other.
    srand48(static_cast<long>(ve::Clock::wallSeconds()));
    // Going to the background stopped every effect; a stove still on starts its sounds again on return.
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        ve::EventListenerCustom::create(AppDelegate::kEventForeground, [this](ve::EventCustom*) { resumeStove(); }),
        this);
    return true;
}

// Building --------------------------------------------------------------------------------------------------

ve::Node* TurkeyScene::stepNode() const
{
    switch (m_nStage) {
    case 1: return m_pPanNode;
    case 2: return m_pTrayNode;
    case 3: return m_pOvenNode;
    default: return nullptr;
    }
}

// Null in, null out, so callers can pass a step node that is already gone.
ve::Node* TurkeyScene::stepMenu(ve::Node* step) const
{
    return step ? step->getChildByTag(TagMenu) : nullptr;
}

// The pan stays a child of the step-1 node through step 2 as well. It is gone once gotoNext(3)
// removes that node and clears the pointer.
ve::Node* TurkeyScene::pan() const
{
    return m_pPanNode ? m_pPanNode->getChildByTag(TagPan) : nullptr;
}

// Index 0 of this toggle is the stove off and index 1 the stove on, from the order in which
// initStepOne lists the two pictures. Null once the step-1 node is gone.
ve::MenuItemToggle* TurkeyScene::powerToggle() const
{
    ve::Node* menu = stepMenu(m_pPanNode);
    return menu ? dynamic_cast<ve::MenuItemToggle*>(menu->getChildByTag(TagPower)) : nullptr;
}

// Null while the slide from step 1 is still under way, because initStepTwo builds the turkey only
// when it ends; callers use that to ignore early taps.
ve::Sprite* TurkeyScene::stepTwoTurkey() const
{
    return dynamic_cast<ve::Sprite*>(m_pTrayNode->getChildByTag(TagRawTurkey));
}

// This turkey is a child of the oven's tray, not of the step node, so it goes wherever the tray
// goes.
ve::Sprite* TurkeyScene::ovenTurkey() const
{
    ve::Sprite* tray = m_oven.getTray();
    return tray ? dynamic_cast<ve::Sprite*>(tray->getChildByTag(TagOvenTurkey)) : nullptr;
}

void TurkeyScene::initMember()
{
    if (m_nStage == 1)
        m_fScrollLimit = 4000;
    // The oven shows the pepper and the foil of step 2, so step 3 keeps them.
    if (m_nStage != 3) {
        m_nPepperCount = 0;
        m_bFoilAdded = false;
    }
    // No item chosen: the picker's indexes start at 0, and onTouchEnded acts on 0 or more.
    m_nSelectedIndex = -1;
    m_nPanTapCount = 0;
    m_ptBegan = ve::Vec2();
    m_ptEnded = ve::Vec2();
}

// Gives the current step a menu of its own, with the music and home buttons and the step's own
// extras. It must run before initUI, which looks this menu up by TagMenu to add the next button
// and the step's other buttons.
void TurkeyScene::initBtn()
{
    ve::Node* step = stepNode();
    if (!step)
        return;
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    ve::Menu* menu = ve::Menu::create();
    menu->setPosition(0, 0);

    CornerButtons corner = createCornerButtons([this](ve::Ref* sender) { menuToggleCallback(sender); },
                                               [this](ve::Ref* sender) { menuCallback(sender); });
    if (corner.pMusic)
        menu->addChild(corner.pMusic, 0, TagMusic);
    if (corner.pHome)
        menu->addChild(corner.pHome, 0, TagHome);

    step->addChild(menu, 4, TagMenu);
    if (m_nStage == 1) {
        float scale = isEnlargedScreen() ? 1.5f : 1.0f;
        ve::Vec2 frameAt;
        // The frame is kept invisible but still gives the undo button its place. In a visible area
        // of 1280 x 720 with a frame of 100 x 80 it sits at (1280 - 50 - 20, 360 + 40) = (1210,
        // 400), and the button at (1208, 400).
        if (ve::Sprite* frame = ve::Sprite::create("menubg.png")) {
            const ve::Size& size = frame->getContentSize();
            frameAt = ve::Vec2(visible.width - size.width / 2 - 20, visible.height / 2 + size.height / 2);
            frame->setPosition(frameAt);
            frame->setVisible(false);
            frame->setScale(scale);
            step->addChild(frame, 1);
        }
        if (ve::MenuItemImage* undo =
                createPictureButton("btn/undo_btn.png", [this](ve::Ref* s) { menuCallback(s); })) {
            undo->setScale(scale);
            undo->setPosition(frameAt.x - 2, frameAt.y);
            menu->addChild(undo, 0, TagUndo);
        }
    } else if (m_nStage == 3) {
        if (ve::MenuItemImage* eat = createPictureButton("btn/eat_btn.png", [this](ve::Ref* s) { menuCallback(s); })) {
            placeLeftOf(eat, leftmostOf(corner));
            // Hidden until rotateDone shows it, so the turkey cannot be eaten before it is
            // roasted.
            eat->setVisible(false);
            menu->addChild(eat, 0, TagEat);
        }
    }
}

// Makes the next button and hands it to the builder of the current step, which adds it to its
// menu. It starts hidden: finishFrying shows it in step 1, while initStepTwo shows it at once
// because stuffing and seasoning are optional.
void TurkeyScene::initUI()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::MenuItemImage* next = createPictureButton("btn/go_next.png", [this](ve::Ref* s) { menuCallback(s); });
    if (next) {
        const ve::Size& size = next->getContentSize();
        next->setPosition(win.width - size.width, size.height / 2);
        next->setVisible(false);
    }
    switch (m_nStage) {
    case 1: initStepOne(next); break;
    case 2: initStepTwo(next); break;
    case 3: initStepThree(next); break;
    default: break;
    }
}

// Everything here is placed from something built before it: the basin above the next button, the
// pan and the stove's switch from the basin, the spatula from the pan. Without the basin picture
// nothing further is built, and later lookups of the pan give null.
void TurkeyScene::initStepOne(ve::Node* next)
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Node* menu = stepMenu(m_pPanNode);
    ve::Vec2 nextAt;
    float nextHeight = 0;
    if (next && menu) {
        menu->addChild(next, 0, TagNext);
        nextAt = next->getPosition();
        nextHeight = next->getContentSize().height;
    }

    ve::Sprite* basin = ve::Sprite::create("turkeyScene/buxiugang.png");
    if (!basin)
        return;
    basin->setScale(0.9f);
    // With the next button at y = 40 and 80 high, and a basin picture 300 high, the basin's y is
    // 40 + 40 + 150 + 50 = 280. The height used is the one before scaling.
    basin->setPosition(win.width / 2, nextAt.y + nextHeight / 2 + basin->getContentSize().height / 2 + 50);
    m_pPanNode->addChild(basin, 2, TagBasin);

    ve::Sprite* panSprite = ve::Sprite::create("turkeyScene/pingdiguo1.png");
    if (panSprite) {
        panSprite->setScale(0.9f);
        panSprite->setPosition(basin->getPositionX(), basin->getPositionY() - 50);
        m_pPanNode->addChild(panSprite, 3, TagPan);
        if (ve::Sprite* oil = ve::Sprite::create("turkeyScene/diliao.png")) {
            const ve::Size& size = panSprite->getContentSize();
            oil->setPosition(size.width / 2 + 10, size.height / 2 + 70);
            panSprite->addChild(oil, 0, TagOil);
        }
    }

    ve::MenuItemImage* powerOff =
        ve::MenuItemImage::create("turkeyScene/power_off_btn.png", "turkeyScene/power_off_btn.png");
    ve::MenuItemImage* powerOn =
        ve::MenuItemImage::create("turkeyScene/power_on_btn.png", "turkeyScene/power_on_btn.png");
    // The off picture comes first, so a new toggle stands at index 0, off. The index tests in the
    // touch and stove code depend on this order.
    ve::MenuItemToggle* power = ve::MenuItemToggle::createWithCallback(
        [this](ve::Ref* sender) { menuToggleCallback(sender); }, {powerOff, powerOn});
    if (power && menu) {
        ve::Rect box = basin->getBoundingBox();
        const ve::Size& size = power->getContentSize();
        power->setPosition(box.getMaxX() - size.width / 2 - 50, box.getMinY() - size.height / 2 + 150);
        menu->addChild(power, 0, TagPower);
    }

    // The spatula is a child of the layer, not of the step node, so removing that node would not
    // remove it; finishFrying does. It stays invisible until the stove is lit.
    if (panSprite && !getChildByTag(TagSpatula)) {
        if (ve::Sprite* spatula = ve::Sprite::create("turkeyScene/muchan_shu.png")) {
            spatula->setPosition(panSprite->getPositionX() + panSprite->getContentSize().width / 2 +
                                     spatula->getContentSize().width,
                                 panSprite->getPositionY() + 30);
            spatula->setVisible(false);
            addChild(spatula, 3, TagSpatula);
        }
    }
}

ve::Sprite* TurkeyScene::addRawTurkey(ve::Node* parent, ve::Vec2 position, int z, int tag)
{
    // The body, then the parts behind (tag 1), in front (tag 2) and between (tag 3) the stuffing and foil.
    static const int kPartZ[] = {-1, 9, 5};
    ve::Sprite* turkey = ve::Sprite::createWithSpriteFrameName(numberedName("turkey_sheng%d.png", 1));
    if (!turkey)
        return nullptr;
    turkey->setPosition(position);
    parent->addChild(turkey, z, tag);
    const ve::Size& size = turkey->getContentSize();
    // Pictures 2, 3 and 4 get z -1, 9 and 5 and tags 1, 2 and 3. The foil is added at z 8 and
    // pepper dots at z 4, so picture 3 covers the foil, while picture 4 lies under the foil and
    // over the pepper. rotateDone uses the same tags as frame numbers.
    for (int i = 2; i <= 4; ++i) {
        if (ve::Sprite* part = ve::Sprite::createWithSpriteFrameName(numberedName("turkey_sheng%d.png", i))) {
            part->setPosition(size.width / 2, size.height / 2);
            turkey->addChild(part, kPartZ[i - 2], TagTurkeyPart1 + i - 2);
        }
    }
    return turkey;
}

// Runs when the slide from step 1 has ended. The tray is drawn in two halves, the back at z 1 and
// the front at z 3, so that the turkey at z 2 lies in it. The pan is moved and shrunk rather than
// built again, since the fried pieces are its children.
void TurkeyScene::initStepTwo(ve::Node* next)
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Node* menu = stepMenu(m_pTrayNode);
    if (next && menu) {
        menu->addChild(next, 100, TagNext);
        next->setVisible(true);
    }
    // The pan stays in the step-1 node, which must now draw above this step.
    reorderChild(m_pPanNode, 4);

    ve::Vec2 trayAt(win.width / 2 + 100, win.height / 2);
    if (ve::Sprite* back = ve::Sprite::create("kaoxiang/kaopan1.png")) {
        back->setPosition(trayAt);
        m_pTrayNode->addChild(back, 1, TagTray);
        if (ve::Sprite* front = ve::Sprite::create("kaoxiang/kaopan2.png")) {
            // With the tray's middle at y = 360, a back 200 high and a front 60 high, the front's
            // y is 360 - 100 - 30 + 55 = 285.
            front->setPosition(trayAt.x + 5,
                               trayAt.y - back->getContentSize().height / 2 - front->getContentSize().height / 2 + 55);
            m_pTrayNode->addChild(front, 3);
        }
    }
    addRawTurkey(m_pTrayNode, trayAt, 2, TagRawTurkey);

    // The step-1 node has slid to (-W, 0): the pan shows at (150, 100) on screen, at half size.
    if (ve::Node* panSprite = pan()) {
        panSprite->setPosition(win.width + 150, 100);
        panSprite->setScale(0.5f);
    }

    if (!menu)
        return;
    auto callback = [this](ve::Ref* s) { menuCallback(s); };
    if (ve::MenuItemImage* bottle = createPictureButton("turkeyScene/hujiaoping.png", callback)) {
        bottle->setAnchorPoint(ve::Vec2(0.5f, 0));
        bottle->setPosition(225, 300);
        menu->addChild(bottle, 0, TagPepperBottle);
    }
    // The same picture as the bottle, tilted over the turkey. Only one of the two is on offer at a
    // time: clickHujiaoping swaps the bottle for the shaker, and showHujiaofen swaps back after
    // four sprinkles.
    if (ve::MenuItemImage* shaker = createPictureButton("turkeyScene/hujiaoping.png", callback)) {
        shaker->setAnchorPoint(ve::Vec2(1, 0));
        shaker->setPosition(trayAt.x - 200, trayAt.y + 50);
        shaker->setRotation(60);
        shaker->setVisible(false);
        menu->addChild(shaker, 0, TagPepperShaker);
    }
    if (ve::MenuItemImage* foil = createPictureButton("turkeyScene/xibozhi.png", callback)) {
        foil->setScale(0.6f);
        foil->setPosition(100, 300);
        menu->addChild(foil, 0, TagFoilButton);
    }
}

// Rebuilds in the oven what step 2 left on the bird: the stuffing sprites themselves are moved,
// while foil and pepper are made anew from m_bFoilAdded and m_nPepperCount. initMember must
// therefore leave those two alone in step 3.
void TurkeyScene::initStepThree(ve::Node* next)
{
    if (ve::Node* menu = stepMenu(m_pOvenNode); next && menu)
        menu->addChild(next, 0, TagNext);

    buildOven(m_pOvenNode);
    ve::Sprite* tray = m_oven.getTray();
    if (!tray)
        return;
    const ve::Size& traySize = tray->getContentSize();
    ve::Sprite* turkey = addRawTurkey(tray, ve::Vec2(traySize.width / 2, traySize.height / 2), 2, TagOvenTurkey);
    if (!turkey)
        return;

    // The stuffing moves over from the step-2 turkey, each piece where it lay.
    for (ve::Ref* object : m_pTurkeyItems->objects()) {
        ve::Sprite* item = spriteAt(object);
        // A node must leave its old parent before it gets a new one. m_pTurkeyItems still holds
        // the item in between, so it is not destroyed. Its position is kept and fits, because both
        // turkeys come from addRawTurkey.
        item->removeFromParent();
        item->setScale(0.3f);
        turkey->addChild(item, -1);
    }
    if (m_bFoilAdded)
        addFoil(turkey);
    // The last argument is false so that the count stays as it is; counting these dots again would
    // raise the loop's own limit with each round, and it would not end.
    for (int i = 0; i < m_nPepperCount; ++i)
        addHujiaofenInTurkey(turkey, i, false);
}

void TurkeyScene::initScrollViewS()
{
    ve::Node* menu = stepMenu(m_pPanNode);
    ve::Node* home = menu ? menu->getChildByTag(TagHome) : nullptr;
    // The list starts one home button's width from the left edge, or at the edge itself when there
    // is no such button.
    float x = home ? home->getContentSize().width : 0;
    float y = ve::Director::getInstance()->getWinSize().height / 2;
    ItemPicker::Layout layout;
    layout.nScrollTag = TagScrollView;
    layout.nColumnTag = TagColumn;
    layout.nHighlightTag = TagHighlight;
    if (!m_picker.build(
            m_pPanNode, layout, [x, y](const ve::Size&) { return ve::Vec2(x, y); }, m_pItemArray))
        return;

    ItemPicker::Items items;
    items.nCount = kItemCount;
    items.fnMake = [](int i) {
        // Indexes start at 0 and picture names at 1, so item 0 shows turkeyScene01.png and item 19
        // shows turkeyScene20.png. pickItem makes the same shift for the pieces.
        return ve::Sprite::createWithSpriteFrameName(numberedName("turkeyScene%02d.png", i + 1));
    };
    ItemPicker::Filled filled = m_picker.fill(items);
    m_nSelectedIndex = 0;
    // All items' heights less the column's own, plus 25: 2000 of items over a column of 600 gives
    // a limit of 1425. The column is there, since build succeeded.
    m_fScrollLimit = filled.fHeights - m_picker.getColumn()->getContentSize().height + 25;
}

// Buttons ---------------------------------------------------------------------------------------------------

void TurkeyScene::menuCallback(ve::Ref* sender)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
    case TagHome: goHome(); break;
    case TagEat: {
        VE_LOGD(kLogTag, "eat.............");
        saveData();
        shared* state = shared::getInstance();
        // Emptied first, so that pieces from an earlier turkey do not add up with these. The very
        // sprites of this turkey are handed over, not new ones, along with the pepper count,
        // before goToTable leaves the scene.
        state->m_pTurkeyItems->removeAllObjects();
        state->m_nPepperCount = m_nPepperCount;
        for (ve::Ref* item : m_pTurkeyItems->objects())
            state->m_pTurkeyItems->addObject(item);
        goToTable();
        break;
    }
    case TagNext:
        // The next button of a step that is already sliding away leads nowhere: its step node is about to be
        // rebuilt, or dropped, by the slide under way.
        if (node->getParent() && node->getParent()->getParent() == stepNode())
            gotoNext(m_nStage + 1);
        break;
    case TagUndo: textureRemove(); break;
    case TagFoilButton:
        // The step-2 turkey even while it slides away to the oven, which then carries the foil over.
        addFoil(stepTwoTurkey());
        // The foil goes on once, so its button goes away.
        node->removeFromParent();
        break;
    case TagPepperBottle: clickHujiaoping(); break;
    case TagPepperShaker: showHujiaofen(sender); break;
    default: break;
    }
}

void TurkeyScene::menuToggleCallback(ve::Ref* sender)
{
    auto* toggle = dynamic_cast<ve::MenuItemToggle*>(sender);
    if (!toggle)
        return;
    if (toggle->getTag() == TagMusic)
        switchMusic(toggle);
    else if (toggle->getTag() == TagPower)
        switchStove(toggle);
}

void TurkeyScene::gotoNext(int step)
{
    if (step < 1 || step > 3)
        return;
    // Set before the slide, not after it: from here on stepNode() gives the coming step, which is
    // how menuCallback recognises a second tap on the old next button, and the touch handlers
    // already follow the new step's rules.
    m_nStage = step;
    if (step == 2) {
        slideStep(
            m_pPanNode, 1, [this] { reset(); }, false);
    } else if (step == 3) {
        if (m_pPanNode) {
            // Pieces still in flight must land before the pan goes. Their landing is the last part
            // of an action running on the piece, so removing the pan first would lose them from
            // the turkey and from m_pTurkeyItems.
            landFlyingPieces();
            removeChild(m_pPanNode);
            // Cleared so that pan(), powerToggle() and getNextIsVisible() answer null or false
            // instead of reaching into a removed node.
            m_pPanNode = nullptr;
        }
        slideStep(
            m_pTrayNode, 2, [this] { reset(); }, false);
    }
}

// Called at the end of a slide, when m_nStage already names the new step. Touches are off while it
// builds, and only step 2 turns them on again.
void TurkeyScene::reset()
{
    setTouchEnabled(false);
    initMember();
    initBtn();
    initUI();
    // The oven's knob and menu take their own touches.
    if (m_nStage == 2)
        setTouchEnabled(true);
}

void TurkeyScene::saveData()
{
    shared::getInstance()->m_bTurkeyDone = true;
}

// Looks at the step-1 button whatever the current step is. Since finishFrying is what shows it, a
// visible button also serves as the mark that frying is over, and picking pieces and lighting the
// stove are refused from then on.
bool TurkeyScene::getNextIsVisible() const
{
    ve::Node* menu = stepMenu(m_pPanNode);
    ve::Node* next = menu ? menu->getChildByTag(TagNext) : nullptr;
    return next && next->isVisible();
}

void TurkeyScene::setSelectedVisibleState()
{
    m_picker.highlight(m_nSelectedIndex);
}

// Touches ---------------------------------------------------------------------------------------------------

bool TurkeyScene::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    ve::Vec2 location = touch->getLocation();
    // Cleared at each touch, so that onTouchEnded cannot act on an item chosen by an earlier one.
    m_nSelectedIndex = -1;
    m_bSpatulaTouched = false;
    m_ptBegan = location;
    if (m_nStage != 1)
        return true;

    m_nSelectedIndex = m_picker.itemAt(location);
    // A touch that begins while the spatula is held moves the spatula, wherever on the screen it
    // begins. The answer is fixed here for the whole touch, so the touch that picks the spatula up
    // does not also stir.
    ve::Node* spatula = getChildByTag(TagSpatula);
    if (spatula && spatula->getRotation() != kSpatulaRestRotation)
        m_bSpatulaTouched = true;
    return true;
}

void TurkeyScene::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    if (m_nStage != 1)
        return;
    ve::Vec2 location = touch->getLocation();
    // A held spatula takes the whole touch, so the list is not scrolled then. Otherwise the picker
    // gets the move first, and an answer of Bounded ends the handling here.
    if (!m_bSpatulaTouched &&
        m_picker.scroll(location, touch->getDelta().y, m_fScrollLimit) == ItemPicker::Scroll::Bounded)
        return;

    ve::Node* panSprite = pan();
    // The first move that comes this far takes the hint away, whether or not it stirs. Removing
    // the hand also ends its own action, so the oil has to be faded from here.
    if (ve::Node* hand = getChildByTag(TagHand)) {
        hand->removeFromParent();
        fadeOil();
    }

    ve::Node* spatula = getChildByTag(TagSpatula);
    ve::MenuItemToggle* power = powerToggle();
    // Stirring needs all of these at once: a spatula held since the touch began, a finger over the
    // pan and a lit stove.
    if (spatula && spatula->getRotation() != kSpatulaRestRotation && m_bSpatulaTouched && panSprite &&
        panSprite->getBoundingBox().containsPoint(location) && power && power->getSelectedIndex() == 1) {
        spatula->setPosition(location);
        for (ve::Ref* piece : m_pPanArray->objects()) {
            ve::Sprite* sprite = spriteAt(piece);
            // Half a degree for each move event, however long the move: 60 events turn the pieces
            // by 30 degrees.
            sprite->setRotation(sprite->getRotation() + 0.5f);
        }
    }
}

void TurkeyScene::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    m_ptEnded = touch->getLocation();

    // The item was found where the finger came down; it is picked only if the finger came up close
    // enough to count as a tap, so that scrolling the list drops nothing into the pan.
    if (m_nStage == 1 && m_nSelectedIndex >= 0 && ItemPicker::isTap(m_ptBegan, m_ptEnded)) {
        setSelectedVisibleState();
        pickItem(m_nSelectedIndex);
    }

    if (m_nStage == 2) {
        // By now the step-1 node has slid aside, so the touch is turned into its coordinates
        // before it is compared with the pan's box. With the node at (-1280, 0), a touch at (150,
        // 100) becomes (1430, 100), which is where initStepTwo put the pan.
        ve::Node* panSprite = pan();
        // A tap on the pan while it still slides away from step 1 is ignored: the turkey the pieces would go
        // into is built only when the slide ends.
        if (panSprite && stepTwoTurkey() &&
            panSprite->getBoundingBox().containsPoint(m_pPanNode->convertToNodeSpace(m_ptEnded))) {
            // Counted before the move, so that the fifth tap itself already moves all that are
            // left.
            ++m_nPanTapCount;
            textureMoveToTurkey();
        }
        return;
    }
    if (m_nStage != 1)
        return;

    ve::Node* spatula = getChildByTag(TagSpatula);
    ve::Node* panSprite = pan();
    if (!spatula || !panSprite)
        return;
    // The end of a stir: the spatula goes back to the spot where pickUpSpatula put it, and stays
    // held.
    if (m_bSpatulaTouched) {
        const ve::Size& size = panSprite->getContentSize();
        spatula->setPosition(panSprite->getPositionX() + size.width / 2, panSprite->getPositionY() + size.height / 2);
        return;
    }
    // The spatula was at rest when this touch began. Lifting the finger on it while the stove is
    // on picks it up.
    ve::MenuItemToggle* power = powerToggle();
    if (spatula->getBoundingBox().containsPoint(m_ptEnded) && power && power->getSelectedIndex() == 1)
        pickUpSpatula(spatula, panSprite);
}

void TurkeyScene::pickItem(int index)
{
    ve::Sprite* piece = ve::Sprite::createWithSpriteFrameName(numberedName("sui%02d.png", index + 1));
    ve::Node* panSprite = pan();
    // Nothing more goes in once frying is over, because a new piece would miss finishFrying's
    // change to the cooked picture.
    if (!piece || !panSprite || getNextIsVisible())
        return;
    ve::SimpleAudioEngine::getInstance()->playEffect(kPutDownSound);
    const ve::Size& size = panSprite->getContentSize();
    piece->setPosition(size.width / 2, size.height / 2 + 80);
    piece->setScale(0.7f);
    panSprite->addChild(piece, 3);
    // The index goes in beside its piece, at the same place in both lists. finishFrying pairs them
    // by place to find the cooked picture, so textureRemove takes from both.
    m_vPanIndexes.push_back(index);
    m_pPanArray->addObject(piece);
}

void TurkeyScene::pickUpSpatula(ve::Node* spatula, ve::Node* panSprite)
{
    const ve::Size& size = panSprite->getContentSize();
    ve::Vec2 corner = panSprite->getPosition();
    // From here on the spatula counts as held; nothing in the scene turns it back, and
    // finishFrying removes it.
    spatula->setRotation(kSpatulaHeldRotation);
    static_cast<ve::Sprite*>(spatula)->setFlippedX(true);
    spatula->setPosition(corner.x + size.width / 2, corner.y + size.height / 2);
    // One hint at a time; a second would take the same tag and run a second fade.
    if (getChildByTag(TagHand))
        return;
    ve::Sprite* hand = ve::Sprite::create("turkeyScene/hand.png");
    if (!hand)
        return;
    hand->setPosition(corner.x, corner.y + size.height / 2);
    addChild(hand, 3, TagHand);
    // One stroke across the pan, then straight back to the start, three times.
    ve::BezierConfig stroke{ve::Vec2(0, 0), ve::Vec2(500, -150), ve::Vec2(0, -300)};
    // The same curve run backwards: the control points change places and are measured from the
    // stroke's end, and the whole move is that end negated. So each repeat begins where the first
    // did, and the strokes do not drift.
    ve::BezierConfig back{stroke.controlPoint2 - stroke.endPosition, stroke.controlPoint1 - stroke.endPosition,
                          -stroke.endPosition};
    // The way back takes no time, so the hand jumps to its start; three repeats of 2 seconds show
    // the hint for 6 seconds.
    ve::Sequence* once = ve::Sequence::create({ve::BezierBy::create(2.0f, stroke), ve::BezierBy::create(0, back)});
    // A hint that runs out ends like one a stir takes away: the oil goes too.
    hand->runAction(ve::Sequence::create(
        {ve::Repeat::create(once, 3), ve::CallFunc::create([this] { fadeOil(); }), ve::RemoveSelf::create()}));
}

void TurkeyScene::fadeOil()
{
    ve::Node* panSprite = pan();
    ve::Node* oil = panSprite ? panSprite->getChildByTag(TagOil) : nullptr;
    // An oil picture that already runs an action is fading, so a second call leaves it alone.
    // RemoveSelf takes it out at the end, after which the lookup above finds nothing.
    if (oil && oil->getNumberOfRunningActions() == 0)
        oil->runAction(ve::Sequence::create({ve::FadeOut::create(1.0f), ve::RemoveSelf::create()}));
}

// Frying ----------------------------------------------------------------------------------------------------

void TurkeyScene::switchStove(ve::Ref* sender)
{
    // The cast is sound because menuToggleCallback has checked the type. The index read here is
    // the state the tap has just switched to, so 0 means the stove was turned off, and that ends
    // the frying for good.
    auto* toggle = static_cast<ve::MenuItemToggle*>(sender);
    if (toggle->getSelectedIndex() == 0) {
        finishFrying();
        return;
    }
    // The stove cannot be lit again once the frying is done.
    if (getNextIsVisible()) {
        // Puts the switch back to off, so that its picture agrees with a stove that stays cold.
        toggle->setSelectedIndex(0);
        return;
    }
    if (ve::Node* spatula = getChildByTag(TagSpatula))
        spatula->setVisible(true);
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->playEffect(kPowerSound);
    // The two working sounds loop until finishFrying stops all effects; the click of the switch
    // plays once.
    audio->playEffect(kStoveSound, true);
    audio->playEffect(kStirSound, true);
}

void TurkeyScene::resumeStove()
{
    ve::MenuItemToggle* power = powerToggle();
    // Silent unless the stove is on and frying goes on. The switch is null after step 2, when the
    // pan's node is gone. The click is left out, since nobody pressed anything.
    if (!power || power->getSelectedIndex() != 1 || getNextIsVisible())
        return;
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->playEffect(kStoveSound, true);
    audio->playEffect(kStirSound, true);
}

// Turns raw pieces into cooked ones and opens the way to step 2. Neither stirring nor a filled pan
// is asked for: with an empty pan the loop at the end does nothing and the next button shows all
// the same.
void TurkeyScene::finishFrying()
{
    removeChildByTag(TagHand);
    removeChildByTag(TagSpatula);
    ve::Node* panSprite = pan();
    if (panSprite)
        panSprite->removeChildByTag(TagOil);

    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    // Before the click of the switch, which would otherwise be cut off with the looping sounds.
    audio->stopAllEffects();
    audio->playEffect(kPowerSound);

    ve::Node* menu = stepMenu(m_pPanNode);
    if (ve::Node* next = menu ? menu->getChildByTag(TagNext) : nullptr)
        next->setVisible(true);
    if (ve::MenuItemToggle* power = powerToggle())
        power->setSelectedIndex(0);

    // The frame number is the item index stored by pickItem: a piece picked from item 7 takes
    // frame 7 of the cooked animation, wherever it stands in the pan.
    for (std::size_t i = 0; i < m_pPanArray->count(); ++i)
        spriteAt(m_pPanArray->objectAtIndex(i))
            ->setDisplayFrameWithAnimationName(kCookedAnimation, static_cast<std::size_t>(m_vPanIndexes[i]));
}

// Undoes the latest pick, the last entry of both lists; with an empty pan it does nothing.
void TurkeyScene::textureRemove()
{
    if (m_pPanArray->count() == 0)
        return;
    ve::Ref* last = m_pPanArray->lastObject();
    // The array may hold the last reference; the piece leaves the pan before it leaves the array.
    spriteAt(last)->removeFromParent();
    m_pPanArray->removeObjectAtIndex(m_pPanArray->count() - 1);
    m_vPanIndexes.pop_back();
}

// Stuffing and seasoning ------------------------------------------------------------------------------------

void TurkeyScene::textureMoveToTurkey()
{
    // The flight is measured in the pan's own units, and the pan is at half size in step 2: in a
    // window 1280 wide, (1380, 380) covers 690 x 190 points on screen.
    ve::Vec2 delta(ve::Director::getInstance()->getWinSize().width + 100, 380);
    // Taps one to four go round once. From the fifth on the condition stays true, and the way out
    // is the return when the array is empty.
    do {
        if (m_pPanArray->count() == 0)
            return;
        ve::Sprite* piece = spriteAt(m_pPanArray->lastObject());
        // Out of the array at once, so that the next tap or round takes another piece. The pan
        // still holds this one as its child while it flies.
        m_pPanArray->removeObjectAtIndex(m_pPanArray->count() - 1);
        ve::Spawn* fly = ve::Spawn::create({ve::MoveBy::create(0.2f, delta), ve::ScaleTo::create(0.2f, 0.5f)});
        piece->runAction(ve::Sequence::create({fly, ve::CallFunc::create([this, piece] { addInTurkey(piece); })}));
    } while (m_nPanTapCount >= kTapMovingAll);
}

// Ends each flight early and puts the piece where it was going. gotoNext calls it before it
// removes the pan, in case the player leaves step 2 within the 0.2 seconds of a flight.
void TurkeyScene::landFlyingPieces()
{
    ve::Node* panSprite = pan();
    if (!panSprite)
        return;
    // A copy: each piece leaves the pan as it lands. The pieces left the pan last one first.
    ve::Vector<ve::Node> pieces = panSprite->getChildren();
    for (std::size_t i = pieces.size(); i-- > 0;) {
        auto* piece = dynamic_cast<ve::Sprite*>(pieces.at(i));
        // A running action marks a piece as in flight; one at rest was never sent to the turkey
        // and goes with the pan. The action is stopped first, so its own landing call cannot add
        // the piece a second time.
        if (piece && piece->getNumberOfRunningActions() > 0) {
            piece->stopAllActions();
            addInTurkey(piece);
        }
    }
}

// Puts a new small sprite with the piece's frame into the turkey and drops the piece itself. The
// new one is kept in m_pTurkeyItems, from which step 3 and the shared state get the stuffing.
// Without a turkey nothing is added, but the piece still goes.
void TurkeyScene::addInTurkey(ve::Sprite* piece)
{
    ve::Sprite* turkey = stepTwoTurkey();
    // The piece's current frame: its cooked picture, by name.
    ve::Sprite* item = turkey ? ve::Sprite::createWithSpriteFrame(piece->getSpriteFrame()) : nullptr;
    if (item) {
        const ve::Size& size = turkey->getContentSize();
        item->setScale(0.3f);
        // All pieces land on the same spot: in a turkey of 600 x 400 that is (415, 190).
        item->setPosition(size.width / 2 + 115, size.height / 2 - 10);
        turkey->addChild(item, -1);
        m_pTurkeyItems->addObject(item);
    }
    piece->removeFromParent();
}

void TurkeyScene::clickHujiaoping()
{
    ve::Node* menu = stepMenu(m_pTrayNode);
    if (!menu)
        return;
    // The shaker shows from the start of its fade-in, from clear to opaque.
    if (ve::Node* shaker = menu->getChildByTag(TagPepperShaker)) {
        // Made clear before Show runs, or the shaker could flash at full strength before it fades
        // in.
        shaker->setOpacity(0);
        shaker->runAction(ve::Sequence::create({ve::Show::create(), ve::FadeIn::create(0.2f)}));
    }
    if (ve::Node* bottle = menu->getChildByTag(TagPepperBottle))
        bottle->setVisible(false);
}

void TurkeyScene::showHujiaofen(ve::Ref* sender)
{
    ve::SimpleAudioEngine::getInstance()->playEffect(kPepperSound);
    ve::Sprite* turkey = stepTwoTurkey();
    if (!turkey)
        return;
    addHujiaofenInTurkey(turkey, m_nPepperCount, true);
    // Tested after the new dot is counted: counts 1, 2 and 3 leave here, 4 goes on, and so do 8
    // and 12.
    if (m_nPepperCount % kSprinklesPerPickUp != 0)
        return;
    // Four sprinkles empty the shaker; the bottle stands up again.
    static_cast<ve::Node*>(sender)->runAction(ve::Sequence::create({ve::FadeOut::create(0.2f), ve::Hide::create()}));
    ve::Node* menu = stepMenu(m_pTrayNode);
    if (ve::Node* bottle = menu ? menu->getChildByTag(TagPepperBottle) : nullptr)
        bottle->setVisible(true);
}

void TurkeyScene::addHujiaofenInTurkey(ve::Node* turkey, int index, bool count)
{
    static const ve::Vec2 kOffsets[] = {{-100, 60}, {-140, 20}, {-100, 100}, {-100, 0}};
    // The test below reads the total, not the index. When the oven's dots are laid again, a total
    // of 3 gives spots 0, 1 and 2, while with a total of 6 all six are drawn at random, so they
    // need not lie as they did in step 2.
    long k = index;
    // Past the first four, a dot lands on one of the four spots by the next draw.
    if (m_nPepperCount > kSprinklesPerPickUp)
        k = lrand48() % 100;
    ve::Sprite* dot = turkey ? ve::Sprite::create("turkeyScene/hujiaofensheng.png") : nullptr;
    if (dot) {
        const ve::Size& size = turkey->getContentSize();
        // The remainder keeps k within the four offsets: a draw of 57 gives 57 % 4 = 1, which is
        // 140 left of the middle and 20 above it.
        dot->setPosition(ve::Vec2(size.width / 2, size.height / 2) + kOffsets[k % 4]);
        turkey->addChild(dot, 4);
    }
    // Counted even when the dot's picture could not be made, so the shaker still empties after
    // four sprinkles.
    if (count)
        ++m_nPepperCount;
}

void TurkeyScene::addFoil(ve::Sprite* turkey)
{
    // A second call on the same turkey changes nothing, so one sheet at most lies on it.
    if (!turkey || turkey->getChildByTag(TagFoil))
        return;
    ve::Sprite* foil = ve::Sprite::create("turkeyScene/xibozhi.png");
    if (!foil)
        return;
    const ve::Size& size = turkey->getContentSize();
    foil->setPosition(size.width / 2 + 110, size.height / 2 - 20);
    foil->setScale(0.8f);
    turkey->addChild(foil, 8, TagFoil);
    // Set only once the foil really lies on the bird; step 3 reads it to decide whether the oven's
    // turkey gets foil too.
    m_bFoilAdded = true;
}

// The oven --------------------------------------------------------------------------------------------------

void TurkeyScene::rotateDone()
{
    m_oven.playDoneSound();
    if (ve::Sprite* turkey = ovenTurkey()) {
        // Frame 0 is the roasted body, and the parts tagged 1, 2 and 3 take frames 1, 2 and 3.
        // Stuffing, pepper and foil keep the pictures they have.
        turkey->setDisplayFrameWithAnimationName(kRoastedAnimation, 0);
        for (int tag = TagTurkeyPart1; tag < TagTurkeyPart1 + 3; ++tag)
            if (auto* part = dynamic_cast<ve::Sprite*>(turkey->getChildByTag(tag)))
                part->setDisplayFrameWithAnimationName(kRoastedAnimation, static_cast<std::size_t>(tag));
    }
    // The door opens after the pictures have changed, so the raw bird is not seen through it, and
    // eating is offered last.
    m_oven.openDoor();
    ve::Node* menu = stepMenu(m_pOvenNode);
    if (ve::Node* eat = menu ? menu->getChildByTag(TagEat) : nullptr)
        eat->setVisible(true);
}
