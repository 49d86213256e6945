/*
 * Runs the pie kitchen in three steps: toppings on a raw pie, the baking, and cream on the baked
 * pie. m_nStage selects the step node that the helpers look into; gotoNext() slides the old step
 * away and reset() then builds the new one, in the order menu, buttons, picker. What the player
 * puts down hangs on the pie and is also held in two lists, toppings and cream, which drive
 * dragging, undo and turning. A touch either works the picker, drags an item already placed,
 * paints a stroke or, as a tap, puts down the selected item.
 */
#include "PaiScene.h"

#include "AnimatePacker.h"
#include "SceneHelpers.h"
#include "StrokeCanvas.h"
#include "shared.h"

#include "ve/actions/IntervalActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Array.h"
#include "ve/base/Log.h"
#include "ve/base/RefPtr.h"
#include "ve/events/Touch.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kLogTag = "PaiScene";

// The tags of menu, next button and pie are repeated as numbers in MonkeyTour.cpp, so a change
// here has to be made there too.
enum Tag {
    TagMenu = 13,
    TagHome = 14,
    TagMusic = 15,
    TagNext = 16,
    TagUndo = 17,
    TagTurn = 18,
    TagTurnBack = 19,
    TagScrollView = 20,
    TagColumn = 21,
    TagPie = 22,
    TagEat = 28,
    TagHighlight = 30,
    TagCanvas = 31,
    TagStroke = 32,
};

// How many pictures the two pickers show, numbered from 01; the indexes used in this code start at
// 0.
constexpr int kToppingCount = 12;
constexpr int kCreamCount = 33;
// Creams below this index are colours that paint strokes; the others are decorations.
constexpr int kFirstDecoration = 16;
constexpr float kBrushScale = 0.25f;
constexpr float kTurnStep = 10;
constexpr float kTurnDuration = 0.1f;
constexpr float kGlideBack = 0.2f;
constexpr int kStrokeZ = 5;

constexpr const char* kMusic = "sound/pai_bgmusic.mp3";
constexpr const char* kPutDownSound = "sound/putdown.mp3";
constexpr const char* kDecorationSound = "sound/jinaiyou.mp3";
constexpr const char* kSqueezeSound = "sound/huanaiyousi.mp3";

constexpr const char* kPieAnimation = "pai";
// Canvases made ahead for the cream strokes; a stroke after these makes its own.
constexpr std::size_t kSpareCanvases = 4;
constexpr const char* kBakedToppingAnimation = "pailater";
constexpr const char* kBrushAnimation = "naiyou";

// The pattern takes exactly one int: "naiyou%02d.png" with 1 gives "naiyou01.png". Names longer
// than 63 characters would be cut off.
std::string numbered(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

// The index must be below the list's count and the list must hold nodes; neither is tested here.
ve::Node* nodeAt(ve::Array* list, std::size_t index)
{
    return static_cast<ve::Node*>(list->objectAtIndex(index));
}

// Strokes and decorations share the cream list, and the type is what tells them apart.
bool isStroke(ve::Node* node)
{
    return dynamic_cast<StrokeCanvas*>(node) != nullptr;
}

} // namespace

ve::Scene* PaiScene::scene()
{
    return createSceneWithLayer<PaiScene>();
}

PaiScene* PaiScene::create()
{
    return finishCreate(new PaiScene());
}

// The brush and the lists are kept by hand: each retain() below has its safeRelease() in the
// destructor. Frames and animations are loaded here because init() already asks for them by name.
PaiScene::PaiScene()
    : KitchenLayer(kMusic, Oven::kPie), m_pBrush(ve::Sprite::create()), m_pItemArray(ve::Array::create()),
      m_pToppingArray(ve::Array::create()), m_pCreamArray(ve::Array::create())
{
    m_pBrush->retain();
    m_pItemArray->retain();
    m_pToppingArray->retain();
    m_pCreamArray->retain();
    m_content.addSpriteFrames("cateScene/big/bigGuoding.plist");
    m_content.loadAnimations("paiScene/paiSceneAni.xml");
    m_content.loadAnimations("animations/animations.xml");
}

PaiScene::~PaiScene()
{
    ve::safeRelease(m_pBrush);
    ve::safeRelease(m_pItemArray);
    ve::safeRelease(m_pToppingArray);
    ve::safeRelease(m_pCreamArray);
    // Comes after the releases, so that the sprites held by these lists and the brush no longer
    // keep their textures in use.
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

bool PaiScene::init()
{
    // Must run first: the step nodes fetched below come from the base class.
    if (!initKitchen())
        return false;
    preloadSceneEffects({kDecorationSound, kSqueezeSound});
    // The init methods below build for whatever stage is set, so it is set before them. Steps 2
    // and 3 stay unfilled until reset() reaches them.
    m_nStage = 1;
    m_pToppingNode = getStepNode(1);
    m_pOvenNode = getStepNode(2);
    m_pCreamNode = getStepNode(3);
    initMember();
    initUI();
    initBtn();
    initScrollViewS();
    setTouchEnabled(true);
    return true;
}

void PaiScene::onEnterTransitionDidFinish()
{
    KitchenLayer::onEnterTransitionDidFinish();
    // The fade's last frame has time to spare; the strokes on the baked pie take these canvases later.
    if (ve::Animation* pies = ve::AnimationCache::getInstance()->getAnimation(kPieAnimation))
        if (ve::SpriteFrame* baked = pies->getFrames().at(1))
            m_spareCanvases.make(baked->getOriginalSize(), kSpareCanvases);
}

void PaiScene::onExitTransitionDidStart()
{
    KitchenLayer::onExitTransitionDidStart();
    // Lets go of canvases that no stroke has used once the scene begins to leave.
    m_spareCanvases.clear();
}

// Building --------------------------------------------------------------------------------------------------

ve::Node* PaiScene::stepNode() const
{
    return getStepNode(m_nStage);
}

// Null when the step or its menu has not been built yet; initUI() creates the menu, so it has to
// run before the methods that use this.
ve::Node* PaiScene::stepMenu() const
{
    ve::Node* step = stepNode();
    return step ? step->getChildByTag(TagMenu) : nullptr;
}

// The pie stands in a different place per step: directly in the step node in 1 and 3, but in the
// oven's tray in 2. Positions inside it must therefore be converted through this sprite and not
// through the step.
ve::Sprite* PaiScene::pie() const
{
    if (m_nStage == 2) {
        ve::Sprite* tray = m_oven.getTray();
        return tray ? dynamic_cast<ve::Sprite*>(tray->getChildByTag(TagPie)) : nullptr;
    }
    ve::Node* step = stepNode();
    return step ? dynamic_cast<ve::Sprite*>(step->getChildByTag(TagPie)) : nullptr;
}

// Clears the selection and any drag. The scroll limit set here is provisional: initScrollViewS()
// replaces it with one measured from the items.
void PaiScene::initMember()
{
    m_nScrollLimit = m_nStage == 1 ? 2400 : 6600;
    m_nSelectedIndex = -1;
    m_bSpriteTouched = false;
}

void PaiScene::initUI()
{
    ve::Node* step = stepNode();
    if (!step)
        return;
    ve::Menu* menu = ve::Menu::create();
    menu->setPosition(0, 0);
    step->addChild(menu, 4, TagMenu);

    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::MenuItemImage* next = createPictureButton("btn/go_next.png", [this](ve::Ref* s) { menuCallback(s); });
    if (next) {
        const ve::Size& size = next->getContentSize();
        next->setPosition(win.width - size.width, size.height / 2);
        // Shown at once in step 1 only. In step 2 it waits for rotateDone(), and in step 3 it
        // stays hidden but still fixes the height at which the pie stands.
        next->setVisible(m_nStage == 1);
        menu->addChild(next, 0, TagNext);
    }
    switch (m_nStage) {
    case 1: addPie(step, next, false); break;
    case 2: initOven(); break;
    case 3:
        addPie(step, next, true);
        moveToppingsOnto(pie());
        break;
    default: break;
    }
}

// The pie rests on the top of the next button. With a button 80 high its centre is at 40 and its
// top at 80, so a pie 300 high is centred at 80 + 150 = 230.
void PaiScene::addPie(ve::Node* step, ve::Node* next, bool baked)
{
    ve::Sprite* pieSprite = ve::Sprite::create();
    if (baked)
        pieSprite->setDisplayFrameWithAnimationName(kPieAnimation, 1);
    else if (ve::SpriteFrame* raw = ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("pai1.png"))
        pieSprite->setSpriteFrame(raw);
    // Without the next button's picture the pie stands on the bottom edge instead.
    float nextTop = next ? next->getPositionY() + next->getContentSize().height / 2 : 0;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    pieSprite->setPosition(win.width / 2, nextTop + pieSprite->getContentSize().height / 2);
    step->addChild(pieSprite, 2, TagPie);
}

// Takes the toppings along from the old pie to the new. The list still holds each one after it
// leaves its parent, so none is freed in between. Coordinates and tags are kept as they were,
// which puts a topping on the same spot as long as the pie pictures have the same size.
void PaiScene::moveToppingsOnto(ve::Node* pieSprite)
{
    if (!pieSprite)
        return;
    for (ve::Ref* object : m_pToppingArray->objects()) {
        auto* topping = static_cast<ve::Node*>(object);
        ve::Vec2 at = topping->getPosition();
        topping->removeFromParent();
        topping->setPosition(at);
        pieSprite->addChild(topping, 0, topping->getTag());
    }
}

void PaiScene::initOven()
{
    // Builds the tray this method needs next. Without a tray no pie is put in, and the toppings
    // stay on the old one.
    buildOven(m_pOvenNode);
    ve::Sprite* tray = m_oven.getTray();
    if (!tray)
        return;
    ve::Sprite* ovenPie = ve::Sprite::create();
    ovenPie->setDisplayFrameWithAnimationName(kPieAnimation, 0);
    const ve::Size& size = tray->getContentSize();
    ovenPie->setPosition(size.width / 2, size.height / 2 + 10);
    // The tag lets pie() find it in the tray, which is how rotateDone() gets at it to show it
    // baked.
    tray->addChild(ovenPie, 3, TagPie);
    moveToppingsOnto(ovenPie);
}

// Needs the menu from initUI(). The oven step gets the music and home buttons alone; the other two
// also get the tools to undo and turn, and step 3 the eat button.
void PaiScene::initBtn()
{
    ve::Node* step = stepNode();
    ve::Node* menu = stepMenu();
    if (!step || !menu)
        return;
    auto callback = [this](ve::Ref* s) { menuCallback(s); };
    CornerButtons corner = createCornerButtons([this](ve::Ref* s) { menuToggleCallback(s); }, callback);

    if (m_nStage != 2) {
        ve::Size visible = ve::Director::getInstance()->getVisibleSize();
        // Stays (0, 0) when the frame's picture is missing, and the tools are then placed relative
        // to that corner.
        ve::Vec2 frameAt;
        ve::Sprite* frame = ve::Sprite::create("menubg.png");
        if (frame) {
            frame->setScaleY(1.5f);
            frameAt = ve::Vec2(visible.width - frame->getContentSize().width / 2 - 20, visible.height / 2);
            frame->setPosition(frameAt);
        }
        // Undo below the frame's centre, turn above it, turn back on it.
        auto tool = [&](const char* file, float side) {
            ve::MenuItemImage* button = createPictureButton(file, callback);
            if (button) {
                float height = button->getContentSize().height;
                // With a button 60 high, side -1 puts it 90 below the frame's centre, 0 on it and
                // 1 puts it 90 above.
                button->setPosition(frameAt.x - 2, frameAt.y + side * (height + 30));
            }
            return button;
        };
        ve::MenuItemImage* undo = tool("btn/undo_btn.png", -1);
        ve::MenuItemImage* turn = tool("btn/rotate_btn.png", 1);
        ve::MenuItemImage* back = tool("btn/rotate_btn_back.png", 0);
        if (isEnlargedScreen()) {
            for (ve::Node* button :
                 {static_cast<ve::Node*>(undo), static_cast<ve::Node*>(turn), static_cast<ve::Node*>(back)})
                if (button)
                    button->setScale(1.5f);
            if (frame)
                frame->setScale(1.5f, 2.0f);
        }
        if (frame)
            step->addChild(frame, 1);
        if (undo)
            menu->addChild(undo, 0, TagUndo);
        if (turn)
            menu->addChild(turn, 0, TagTurn);
        if (m_nStage == 3)
            if (ve::MenuItemImage* eat = createPictureButton("btn/eat_btn.png", callback)) {
                // Set against the corner buttons so that it does not cover them; it needs their
                // positions, which createCornerButtons() has settled above.
                placeLeftOf(eat, leftmostOf(corner));
                menu->addChild(eat, 0, TagEat);
            }
        if (back)
            menu->addChild(back, 0, TagTurnBack);
    }
    if (corner.pMusic)
        menu->addChild(corner.pMusic, 0, TagMusic);
    if (corner.pHome)
        menu->addChild(corner.pHome, 0, TagHome);
}

// Used in steps 1 and 3. The picker's left offset is the home button's width, so initBtn() has to
// come first; without a home button the offset is 0.
void PaiScene::initScrollViewS()
{
    ve::Node* step = stepNode();
    ve::Node* menu = stepMenu();
    ve::Node* home = menu ? menu->getChildByTag(TagHome) : nullptr;
    float x = home ? home->getContentSize().width : 0;
    float y = ve::Director::getInstance()->getWinSize().height / 2;
    const bool toppings = m_nStage == 1;
    ItemPicker::Layout layout;
    layout.nScrollTag = TagScrollView;
    layout.nColumnTag = TagColumn;
    layout.nHighlightTag = TagHighlight;
    layout.nColumnZ = 1;
    layout.nItemZ = toppings ? 10 : -10;
    if (!m_picker.build(
            step, layout, [x, y](const ve::Size&) { return ve::Vec2(x, y); }, m_pItemArray))
        return;

    ItemPicker::Items items;
    items.nCount = toppings ? kToppingCount : kCreamCount;
    const char* pattern = toppings ? "paiScene%02d.png" : "naiyou%02d.png";
    // Picture numbers start at 1, so index 0 becomes paiScene01.png or naiyou01.png.
    items.fnMake = [pattern](int i) { return ve::Sprite::createWithSpriteFrameName(numbered(pattern, i + 1)); };
    items.szHighlightGrowth = toppings ? ve::Size(10, 5) : ve::Size(10, 10);
    ItemPicker::Filled filled = m_picker.fill(items);
    // The first item counts as selected from the start, so a tap on the pie works before anything
    // has been picked.
    m_nSelectedIndex = 0;
    // The limit is how far the column may travel. Toppings 1500 high in a background of 600 give
    // 1500 - 580 = 920; creams of that height with a last item of 100 give 1500 - 600 + 50 = 950.
    float background = m_picker.getBackground()->getContentSize().height;
    if (toppings)
        m_nScrollLimit = static_cast<int>(filled.fHeights - (background - 20));
    else
        m_nScrollLimit = static_cast<int>(filled.fHeights - background + filled.fLastHeight / 2);
}

void PaiScene::setSelectedVisibleState()
{
    m_picker.highlight(m_nSelectedIndex);
}

// Buttons and steps -----------------------------------------------------------------------------------------

void PaiScene::menuCallback(ve::Ref* sender)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
    case TagHome: goHome(); break;
    case TagNext:
        // The next button of a step already sliding away leads nowhere: the slide under way builds the next.
        if (node->getParent() && node->getParent()->getParent() == stepNode())
            gotoNext(m_nStage + 1);
        break;
    case TagUndo: textureRemove(); break;
    case TagTurn: rotate(false); break;
    case TagTurnBack: rotate(true); break;
    case TagEat:
        VE_LOGD(kLogTag, "eat......");
        if (ve::Node* pieSprite = m_pCreamNode ? m_pCreamNode->getChildByTag(TagPie) : nullptr)
            shared::getInstance()->saveSpriteFromRenderTextureNode(pieSprite, shared::PaiNode);
        goToTable();
        break;
    default: break;
    }
}

void PaiScene::menuToggleCallback(ve::Ref* sender)
{
    switchMusic(sender);
}

// Starts the slide and returns; the next step is built by reset() from the slide's callback. A
// step outside 1 to kStepCount changes nothing.
void PaiScene::gotoNext(int step)
{
    if (step < 1 || step > kStepCount)
        return;
    // Keeps fingers off the pie during the slide. reset() turns touches on again for step 3 but
    // not for step 2, where the layer has nothing to pick or paint.
    setTouchEnabled(false);
    // The slid node leaves the layer after the rebuilding; nothing reaches it through its pointer any more.
    if (step == 2) {
        slideStep(
            m_pToppingNode, 1, [this] { reset(); }, true);
        m_pToppingNode = nullptr;
    } else if (step == 3) {
        slideStep(
            m_pOvenNode, 2, [this] { reset(); }, true);
        m_pOvenNode = nullptr;
    }
    // reset() reads this to know what to build. From here on stepNode() already means the new
    // step, even while the old one is still sliding out.
    m_nStage = step;
}

// The order is fixed: initUI() makes the menu, initBtn() fills it, and initScrollViewS() measures
// the home button in it.
void PaiScene::reset()
{
    initMember();
    initUI();
    initBtn();
    // The oven step is complete at this point: it has no picker, and its knob is a control of its
    // own.
    if (m_nStage != 3)
        return;
    initScrollViewS();
    setTouchEnabled(true);
}

// Touches ---------------------------------------------------------------------------------------------------

ve::Vec2 PaiScene::inStep(ve::Vec2 location) const
{
    // Drop zones and the pie's bounding box are in step coordinates, so screen positions pass
    // through here before being compared with them.
    ve::Node* step = stepNode();
    return step ? step->convertToNodeSpace(location) : location;
}

// The part of the pie that accepts items, in step coordinates. A pie of 400 by 300 centred at
// (512, 300) gives x from 327 to 707 and y from 220 to 420. Without a pie, and in the oven step,
// it is an empty rectangle.
ve::Rect PaiScene::dropZone() const
{
    ve::Sprite* p = m_nStage == 2 ? nullptr : pie();
    if (!p)
        return ve::Rect();
    const ve::Size& size = p->getContentSize();
    ve::Vec2 at = p->getPosition();
    return ve::Rect(at.x - size.width / 2 + 15, at.y - 80, size.width - 20, size.height - 100);
}

ve::Node* PaiScene::paintedCanvas() const
{
    ve::Sprite* p = pie();
    return p ? p->getChildByTag(TagCanvas) : nullptr;
}

// Looks for a placed item under the finger that is of the kind now selected; others are not picked
// up. Where several overlap, the one put down first is taken. Its position is handed back in start
// for a drag that has to be undone.
void PaiScene::pickUp(ve::Array* list, ve::Vec2 location, ve::Vec2& start)
{
    ve::Sprite* p = pie();
    if (!p)
        return;
    ve::Vec2 inPie = p->convertToNodeSpace(location);
    for (std::size_t i = 0; i < list->count(); ++i) {
        ve::Node* item = nodeAt(list, i);
        // The type is tested before the tag because a stroke's tag, 32, is also the index of the
        // last cream.
        if (isStroke(item) || item->getTag() != m_nSelectedIndex || !item->getBoundingBox().containsPoint(inPie))
            continue;
        m_bSpriteTouched = true;
        start = item->getPosition();
        m_nTouchedIndex = static_cast<int>(i);
        VE_LOGD(kLogTag, "touched  addsprite index is %d", m_nTouchedIndex);
        return;
    }
}

bool PaiScene::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    ve::Vec2 location = touch->getLocation();
    // Whatever the last touch left behind is cleared first, so that the moves and the lift that
    // follow belong to this touch alone.
    m_bMoved = false;
    m_bDrawing = false;
    m_bSpriteTouched = false;
    m_nTouchedIndex = -1;
    m_ptBegan = location;

    int hit = m_picker.itemAt(location);
    if (hit >= 0) {
        // Set before the branches below, which already work with the new selection. The highlight
        // follows when the touch ends as a tap.
        m_nSelectedIndex = hit;
        VE_LOGD(kLogTag, "touched left index is %d", hit);
    }
    if (m_nStage == 1) {
        pickUp(m_pToppingArray, location, m_ptToppingStart);
    } else if (m_nStage == 3 && m_nSelectedIndex >= kFirstDecoration) {
        // The three cases exclude each other: a decoration is dragged, a colour paints, and a
        // touch never does both.
        pickUp(m_pCreamArray, location, m_ptCreamStart);
    } else if (m_nStage == 3 && m_nSelectedIndex >= 0) {
        ve::Sprite* p = pie();
        // Painting begins inside the pie's box and only if a canvas could be added. The canvas is
        // taken from the spares when there is one, since making it now would delay the stroke.
        if (p && p->getBoundingBox().containsPoint(inStep(location)) &&
            StrokeCanvas::addTo(p, kStrokeZ, TagCanvas, &m_spareCanvases)) {
            VE_LOGD(kLogTag, "pRenderTextureTargetOK");
            m_bDrawing = true;
            // Loops until endStroke() stops it, so each start of a drawing must end there.
            ve::SimpleAudioEngine::getInstance()->playEffect(kSqueezeSound, true);
        }
    }
    return true;
}

void PaiScene::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    m_bMoved = true;
    ve::Vec2 location = touch->getLocation();
    // The picker gets the move first; a move it reports as bounded is not used for the pie as
    // well.
    if (m_picker.scroll(location, touch->getDelta().y, static_cast<float>(m_nScrollLimit)) ==
        ItemPicker::Scroll::Bounded)
        return;
    if (m_nStage != 1 && m_nStage != 3)
        return;
    ve::Sprite* p = pie();
    if (!p)
        return;

    ve::Array* list = m_nStage == 1 ? m_pToppingArray : m_pCreamArray;
    if (m_bSpriteTouched && m_nTouchedIndex >= 0 && static_cast<std::size_t>(m_nTouchedIndex) < list->count()) {
        // The item is a child of the pie, so the finger's position is converted to the pie's
        // coordinates and not to the step's.
        nodeAt(list, static_cast<std::size_t>(m_nTouchedIndex))->setPosition(p->convertToNodeSpace(location));
        if (m_nStage == 1)
            return;
    }

    // Null between strokes or when the child under that tag is of another type; nothing is painted
    // then.
    auto* canvas = dynamic_cast<StrokeCanvas*>(paintedCanvas());
    // Dabs stop while the finger is outside the pie's box and resume when it comes back, within
    // the same stroke.
    if (m_nStage == 3 && m_bDrawing && m_nSelectedIndex < kFirstDecoration && canvas &&
        p->getBoundingBox().containsPoint(inStep(location)) && StrokeCanvas::reaches(m_ptBegan, location)) {
        VE_LOGD(kLogTag, "draw begain..... %d.....", m_nSelectedIndex);
        canvas->dab(m_pBrush, kBrushAnimation, static_cast<std::size_t>(m_nSelectedIndex), kBrushScale,
                    p->convertToNodeSpace(location));
    }
}

// Settles the touch: a tap that hit no placed item selects or puts down, a dragged item is
// dropped, a stroke is finished.
void PaiScene::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    ve::Vec2 location = touch->getLocation();
    m_ptEnded = location;
    ve::Rect zone = dropZone();
    float distance = m_ptBegan.distance(m_ptEnded);

    // Without the last condition a tap on a placed item would add another on top of it.
    if (m_nSelectedIndex >= 0 && ItemPicker::isTap(m_ptBegan, m_ptEnded) && !m_bSpriteTouched) {
        setSelectedVisibleState();
        // Called for taps on the picker too; the zone test inside it keeps those from putting
        // anything on the pie.
        addNewSprite(location, zone);
    }
    if (m_bSpriteTouched && m_nStage == 1)
        dropDragged(location, m_pToppingArray, m_ptToppingStart);
    else if (m_bSpriteTouched && m_nStage == 3)
        dropDragged(location, m_pCreamArray, m_ptCreamStart);
    if (m_nStage == 3 && m_bDrawing)
        endStroke(distance);
    m_bDrawing = false;
}

// Unlike a normal end, this puts down no new item. The far-off point passed to dropDragged() lies
// outside the drop zone, which makes the item glide back.
void PaiScene::onTouchCancelled(ve::Touch* touch, ve::Event*)
{
    // The system took the finger: a dragged item goes back and a stroke ends, so that no squeeze sound is left
    // looping.
    if (m_bSpriteTouched && m_nStage == 1)
        dropDragged(ve::Vec2(-1e6f, -1e6f), m_pToppingArray, m_ptToppingStart);
    else if (m_bSpriteTouched && m_nStage == 3)
        dropDragged(ve::Vec2(-1e6f, -1e6f), m_pCreamArray, m_ptCreamStart);
    if (m_nStage == 3 && m_bDrawing)
        endStroke(m_ptBegan.distance(touch->getLocation()));
    m_bDrawing = false;
}

void PaiScene::dropDragged(ve::Vec2 location, ve::Array* list, ve::Vec2 start)
{
    ve::Sprite* p = pie();
    if (!p || m_nTouchedIndex < 0 || static_cast<std::size_t>(m_nTouchedIndex) >= list->count())
        return;
    ve::Node* item = nodeAt(list, static_cast<std::size_t>(m_nTouchedIndex));
    if (dropZone().containsPoint(inStep(location)))
        item->setPosition(p->convertToNodeSpace(location));
    else
        item->runAction(ve::MoveTo::create(kGlideBack, start));
}

// Closes the stroke whether it is kept or thrown away. Either way the looping squeeze sound ends
// and the spare canvases are prepared for the next one.
void PaiScene::endStroke(float distance)
{
    auto* canvas = dynamic_cast<StrokeCanvas*>(paintedCanvas());
    if (!canvas)
        return;
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
    VE_LOGD(kLogTag, "stopAllEffects");
    if (m_bMoved)
        VE_LOGD(kLogTag, "m_bMoved");
    // Holds the canvas through finish(), which may take it off the pie and with that drop its last
    // other reference.
    ve::RefPtr<StrokeCanvas> keep(canvas);
    if (canvas->finish(m_bMoved, distance, TagStroke)) {
        VE_LOGD(kLogTag, "addObject");
        // From here on the whole stroke counts as one cream item, so a single undo removes it.
        m_pCreamArray->addObject(canvas);
    } else {
        VE_LOGD(kLogTag, "removeFromParentAndCleanup");
    }
    // The lift of the finger has the time the next stroke's touch has not.
    m_spareCanvases.prepare();
}

// Toppings and cream ----------------------------------------------------------------------------------------

void PaiScene::addNewSprite(ve::Vec2 point, const ve::Rect& zone)
{
    if (m_nStage != 1 && m_nStage != 3)
        return;
    ve::Sprite* p = pie();
    if (!p || !zone.containsPoint(inStep(point)))
        return;
    // Colours below index 16 are painted by dragging, so a tap with one of them puts nothing down.
    if (m_nStage == 3 && m_nSelectedIndex < kFirstDecoration)
        return;
    const char* pattern = m_nStage == 1 ? "big_guoding%02d.png" : "naiyou%02d.png";
    ve::Sprite* item = ve::Sprite::createWithSpriteFrameName(numbered(pattern, m_nSelectedIndex + 1));
    if (!item)
        return;
    item->setPosition(p->convertToNodeSpace(point));
    // The index doubles as the tag; pickUp() compares it with the selection to find items of the
    // same kind.
    p->addChild(item, 0, m_nSelectedIndex);
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    if (m_nStage == 1) {
        m_pToppingArray->addObject(item);
        // Kept in step with m_pToppingArray, entry for entry: rotateDone() reads it to find the
        // baked picture of each topping.
        m_vToppingIndexes.push_back(m_nSelectedIndex);
        audio->playEffect(kPutDownSound);
    } else {
        audio->playEffect(kDecorationSound);
        m_pCreamArray->addObject(item);
    }
}

// Undoes one item per press, the newest first. Cream goes before toppings, so in step 3 the baked
// toppings can be removed as well once no cream is left.
void PaiScene::textureRemove()
{
    if (m_pCreamArray->count() > 0) {
        // The array may hold the last reference: the item leaves the pie first.
        nodeAt(m_pCreamArray, m_pCreamArray->count() - 1)->removeFromParent();
        m_pCreamArray->removeObjectAtIndex(m_pCreamArray->count() - 1);
        VE_LOGD(kLogTag, "total naiyou count is %d after removed", static_cast<int>(m_pCreamArray->count()));
        return;
    }
    if (m_pToppingArray->count() == 0)
        return;
    nodeAt(m_pToppingArray, m_pToppingArray->count() - 1)->removeFromParent();
    m_pToppingArray->removeObjectAtIndex(m_pToppingArray->count() - 1);
    // The index list shrinks together with the toppings, or later entries would point to the wrong
    // baked pictures.
    m_vToppingIndexes.pop_back();
    VE_LOGD(kLogTag, "total guoding count is %d after removed", static_cast<int>(m_pToppingArray->count()));
}

// Turns the item put down last by 10 degrees, negative for back. With cream on the pie the
// toppings are out of reach.
void PaiScene::rotate(bool back)
{
    ve::Array* list = m_pCreamArray->count() > 0 ? m_pCreamArray : m_pToppingArray;
    if (list->count() == 0)
        return;
    ve::Node* target = nodeAt(list, list->count() - 1);
    // A stroke put down last blocks the turn; the search does not go on to an earlier item.
    if (isStroke(target))
        return;
    target->runAction(ve::RotateBy::create(kTurnDuration, back ? -kTurnStep : kTurnStep));
}

// The oven --------------------------------------------------------------------------------------------------

void PaiScene::rotateDone()
{
    // Comes first because it stops all effects, the oven's looping sound among them.
    m_oven.playDoneSound();
    // The stage is still 2, so this is the pie in the tray; frame 1 shows it baked.
    if (ve::Sprite* ovenPie = pie())
        ovenPie->setDisplayFrameWithAnimationName(kPieAnimation, 1);
    // Each topping changes to its baked picture by the index stored when it was put down: index 3,
    // placed as big_guoding04.png, takes frame 3 of the baked animation. The loop stops at the
    // shorter of the two lists.
    for (std::size_t i = 0; i < m_pToppingArray->count() && i < m_vToppingIndexes.size(); ++i)
        if (auto* topping = dynamic_cast<ve::Sprite*>(nodeAt(m_pToppingArray, i)))
            topping->setDisplayFrameWithAnimationName(kBakedToppingAnimation,
                                                      static_cast<std::size_t>(m_vToppingIndexes[i]));
    m_oven.openDoor();
    ve::Node* menu = m_pOvenNode ? m_pOvenNode->getChildByTag(TagMenu) : nullptr;
    // The way on to the cream step opens here and not earlier, so the player cannot leave with a
    // pie that is still raw.
    if (ve::Node* next = menu ? menu->getChildByTag(TagNext) : nullptr)
        next->setVisible(true);
}
