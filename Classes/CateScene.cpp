/*
 * Runs the cake-decorating screen: the left column chooses a category, the right column an item of
 * it, and the finger applies that item to the cake. onTouchBegan decides whether a touch belongs
 * to a picker or to the cake, and m_nSelectedIndex then counts within whichever was hit, so the
 * touch flags must be read with it. m_nLeftIndex and m_nRightIndex carry the current choice to the
 * steps that change the cake. Decorations and strokes are children of the cake sprite, while
 * m_pCateItems keeps them in the order they were made, so that undo, rotate and zoom act on the
 * last one.
 */
#include "CateScene.h"

#include "AnimatePacker.h"
#include "EatScene.h"
#include "MainScene.h"
#include "SceneHelpers.h"
#include "StrokeCanvas.h"
#include "shared.h"

#include "ve/actions/IntervalActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Array.h"
#include "ve/base/Log.h"
#include "ve/events/Touch.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLogTag = "CateScene";

// Both pickers use TagSelected for their highlight. A decoration's tag is its category number,
// which may equal a tag here, but decorations are children of the cake and not of the layer. The
// two stroke tags are also used under the cake and must stay above the category numbers.
enum Tag {
    TagTurntable = 10,
    TagCake = 11,
    TagLeftScroll = 22,
    TagLeftColumn = 23,
    TagRightScroll = 24,
    TagRightColumn = 25,
    TagSelected = 26,
    TagStrokeDrawing = 27,
    TagStrokeDone = 29,
};

// Categories: 0-3 the cakes, 4 cream dollops, 5 and 6 thin and thick cream, 7 toppings, 8 sweets in three
// random colourings, 11 candles, the rest decorations.
constexpr int kCreamDollops = 4;
constexpr int kThinCream = 5;
constexpr int kThickCream = 6;
constexpr int kToppings = 7;
constexpr int kSweets = 8;
constexpr int kCandles = 11;
// Categories above this one have letter pictures, framed without a margin.
constexpr int kLastFramedWithMargin = 12;
// Indexed by category, as the number of entries in the right column and not of pictures: category
// 8 has 22 entries for pictures 1 to 28, because its first three entries stand for three
// colourings each.
constexpr int kRightCounts[CateScene::kCategoryCount] = {15, 15, 15, 15, 17, 16, 16, 12, 22,
                                                         10, 10, 24, 15, 26, 26, 26, 26};

constexpr float kItemGap = 5;
constexpr float kThinBrushScale = 0.25f;
constexpr float kThickBrushScale = 0.35f;
// Canvases made ahead for the cream strokes; a stroke after these makes its own.
constexpr std::size_t kSpareCanvases = 4;
constexpr float kRotateStep = 10;
constexpr float kRotateDuration = 0.1f;
constexpr float kZoomStep = 0.1f;
constexpr float kZoomMax = 4.0f;
constexpr float kZoomMin = 0.2f;
constexpr float kSendHomeDuration = 0.2f;
// Kept free on each side of the cake when fitCakeToScreen shrinks it.
constexpr float kCakeMargin = 10;
constexpr ve::Color3B kGrey{166, 166, 166};
constexpr ve::Color3B kWhite{255, 255, 255};

constexpr const char* kMusic = "sound/cate_bgmusic.mp3";
constexpr const char* kCreamSound = "sound/huanaiyousi.mp3";
constexpr const char* kDollopSound = "sound/jinaiyou.mp3";
constexpr const char* kPutDownSound = "sound/putdown.mp3";
constexpr const char* kBrushAnimation = "small06";

// The pattern must take exactly one int. A result longer than 63 characters is cut off, not
// overrun.
std::string numbered(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

std::string numbered(const char* pattern, int a, int b)
{
    char name[64];
    std::snprintf(name, sizeof(name), pattern, a, b);
    return name;
}

// These categories are painted as strokes; they are not placed as single items.
bool isCream(int category)
{
    return category == kThinCream || category == kThickCream;
}

// Categories 0 to 5 show the pictures numbered one above them; 5 and 6 share theirs.
int pictureNumber(int category)
{
    // Category 4 gives 5 and 5 gives 6, while 6 stays 6 and so reads the same pictures as 5.
    return category <= kThinCream ? category + 1 : category;
}

// The right picker's picture of item i; category 8 shows one colouring of each of its first three sweets.
std::string rightPicture(int category, int item)
{
    int number = item + 1;
    // Entries 0, 1 and 2 show pictures 1, 4 and 7, and entry 3 goes on with 10. The numbers in
    // between are the other colourings, which addInCate chooses from.
    if (category == kSweets)
        number = item < 3 ? 1 + 3 * item : item + 7;
    return numbered("right%02d_%02d.png", pictureNumber(category), number);
}

// The cast is unchecked, so the array must hold nodes only, and callers keep the index below its
// count.
ve::Node* nodeAt(ve::Array* array, std::size_t index)
{
    return static_cast<ve::Node*>(array->objectAtIndex(index));
}

} // namespace

ve::Scene* CateScene::scene()
{
    return createSceneWithLayer<CateScene>();
}

CateScene* CateScene::create()
{
    return finishCreate(new CateScene());
}

CateScene::CateScene()
{
    // Loaded in the constructor because init already looks up frames and animations by name.
    m_content.loadAnimations("cateScene/small/cateScene.xml");
    m_content.loadAnimations("cateScene/big/cateScene.xml");
}

// When the animation "big01" or its first frame is missing, no canvases are made ahead and each
// stroke has to make its own.
void CateScene::onEnterTransitionDidFinish()
{
    ve::Layer::onEnterTransitionDidFinish();
    // The fade's last frame has time to spare; the cream strokes take these canvases later. Every cake kind
    // is as large as the first.
    if (ve::Animation* cakes = ve::AnimationCache::getInstance()->getAnimation(numbered("big%02d", 1)))
        if (ve::SpriteFrame* cake = cakes->getFrames().at(0))
            m_spareCanvases.make(cake->getOriginalSize(), kSpareCanvases);
}

void CateScene::onExitTransitionDidStart()
{
    ve::Layer::onExitTransitionDidStart();
    // Touches are off from here on and nothing else looks a frame up: the sheets of the cake kinds and
    // decorations not on show go before the next scene's pictures arrive, in the fade's first frame rather
    // than in the one that builds the next scene.
    scheduleOnce(
        [this](float) {
            m_spareCanvases.clear();
            m_content.release();
        },
        0, "releaseContent");
}

CateScene::~CateScene()
{
    // These four releases answer the four retains in initMember.
    ve::safeRelease(m_pLeftItems);
    ve::safeRelease(m_pRightItems);
    ve::safeRelease(m_pCateItems);
    ve::safeRelease(m_pBrush);
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

bool CateScene::init()
{
    if (!Layer::init())
        return false;
    preloadSceneEffects({kCreamSound, kDollopSound});
    // The order of these steps matters. initMember makes the arrays the pickers fill, and initUI
    // the cake that the first fill of the right column gives a picture. initBtn comes before the
    // pickers because the left one starts at the home button's width, and the right picker is
    // placed against the left. fitCakeToScreen is last, as it measures the cake, the right picker
    // and the tool column.
    initMember();
    initUI();
    initBtn();
    initLeftScrollViewS();
    initRightClipNode();
    initRightScrollViewS();
    fitCakeToScreen();
    setTouchEnabled(true);
    return true;
}

void CateScene::onEnter()
{
    Layer::onEnter();
    startSceneMusic(kMusic, true);
}

// Building --------------------------------------------------------------------------------------------------

void CateScene::initMember()
{
    m_pLeftItems = ve::Array::create();
    m_pRightItems = ve::Array::create();
    m_pCateItems = ve::Array::create();
    m_pBrush = ve::Sprite::create();
    // The retains keep the objects for the life of the scene, beyond this function.
    m_pLeftItems->retain();
    m_pRightItems->retain();
    m_pCateItems->retain();
    m_pBrush->retain();
    // Starting values only: filling a column replaces its limit with one worked out from its
    // pictures.
    m_fLeftScrollLimit = 3400;
    m_fRightScrollLimit = 3400;
    m_ptBegan = ve::Vec2();
    m_ptEnded = ve::Vec2();
    // -1 stands for no choice; getRightCount, initCate and addInCate each test for it.
    m_nLeftIndex = -1;
    m_nRightIndex = -1;
    m_nSelectedIndex = -1;
    m_bTouchCate = false;
    m_bMoveItem = false;
    m_bTouchLeft = false;
    m_bTouchRight = false;
}

void CateScene::initUI()
{
    addWindowBackground(this, "kitchen.png");
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Vec2 turntableAt(win.width / 2 + 80, win.height / 2 - 50);
    if (ve::Sprite* turntable = ve::Sprite::create("cateScene/biaohuatai.png")) {
        turntable->setPosition(turntableAt);
        addChild(turntable, 1, TagTurntable);
    }
    // The sprite has no picture yet. initCate gives it one when the right column is first filled.
    ve::Sprite* cake = ve::Sprite::create();
    cake->setPosition(turntableAt.x + 10, turntableAt.y + 50);
    addChild(cake, 1, TagCake);
}

void CateScene::initBtn()
{
    ve::Menu* menu = ve::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, BtnMenu);

    // The buttons are laid out from right to left, each against the one before it.
    ve::MenuItemToggle* music = createMusicToggle([this](ve::Ref* sender) { menuToggleCallback(sender); });
    if (music)
        placeLeftOf(music, nullptr);
    ve::MenuItemImage* home = createPictureButton("btn/main_btn.png", [this](ve::Ref* s) { menuCallback(s); });
    if (home)
        placeLeftOf(home, music);
    ve::MenuItemImage* eat = createPictureButton("btn/eat_btn.png", [this](ve::Ref* s) { menuCallback(s); });
    // Without a home button the eat button moves up next to the music button, so no gap is left.
    if (eat)
        placeLeftOf(eat, home ? static_cast<ve::Node*>(home) : music);
    if (home)
        menu->addChild(home, 0, BtnHome);
    if (music)
        menu->addChild(music, 0, BtnMusic);
    if (eat)
        menu->addChild(eat, 0, BtnEat);
    // Called after the menu has joined the layer, because initRightBtn finds it by its tag.
    initRightBtn();
}

void CateScene::initRightBtn()
{
    auto* menu = dynamic_cast<ve::Menu*>(getChildByTag(BtnMenu));
    if (!menu)
        return;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    const bool enlarged = isEnlargedScreen();
    ve::Vec2 frameAt;
    if (ve::Sprite* frame = ve::Sprite::create("menubg.png")) {
        frame->setScaleY(1.5f);
        const ve::Size& size = frame->getContentSize();
        // The height counts at its stretched size, which puts the frame's lower edge 80 points up:
        // a picture 200 high is 300 when stretched, and its centre lies at 230.
        frameAt = ve::Vec2(win.width - size.width / 2 - 20, 1.5f * size.height / 2 + 80);
        frame->setPosition(frameAt);
        // Only the scale changes here. The position worked out for the smaller frame stays, and
        // the buttons are placed from it.
        if (enlarged)
            frame->setScale(1.5f, 2.0f);
        addChild(frame, 1);
        m_pToolFrame = frame;
    }

    // Rotate and enlarge share the upper place, rotate back and shrink the middle one; the category decides
    // which pair shows.
    struct Button {
        const char* picture;
        int tag;
        // Counted from the middle of the frame: 1 is the place above, 0 the middle and -1 the
        // place below.
        int row;
    };
    static const Button kButtons[] = {
        {"btn/rotate_btn.png", BtnRotate, 1},   {"btn/rotate_btn_back.png", BtnRotateBack, 0},
        {"btn/zoombig_btn.png", BtnZoomBig, 1}, {"btn/zoomsmall_btn.png", BtnZoomSmall, 0},
        {"btn/undo_btn.png", BtnUndo, -1},
    };
    for (const Button& b : kButtons) {
        ve::MenuItemImage* button = createPictureButton(b.picture, [this](ve::Ref* s) { menuCallback(s); });
        if (!button)
            continue;
        // A button 100 high gives a step of 130, so the rows lie at +130, 0 and -130 from the
        // frame's centre.
        const float step = button->getContentSize().height + 30;
        button->setPosition(frameAt.x - 2, frameAt.y + static_cast<float>(b.row) * step);
        if (enlarged)
            button->setScale(1.5f);
        menu->addChild(button, 0, b.tag);
    }
}

void CateScene::initLeftScrollViewS()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Node* home = menuItem(BtnHome);
    // The column starts to the right of the home button's width, or at the screen edge when there
    // is no such button.
    const float x = home ? home->getContentSize().width : 0;
    ItemPicker::Layout layout;
    layout.nScrollTag = TagLeftScroll;
    layout.nColumnTag = TagLeftColumn;
    layout.nHighlightTag = TagSelected;
    layout.fViewCut = 12;
    layout.nItemZ = 10;
    layout.fGap = kItemGap;
    // If the picker can't be built, m_nLeftIndex stays -1; getRightCount then returns -1 and the
    // right column stays empty too.
    if (!m_leftPicker.build(
            this, layout, [&](const ve::Size&) { return ve::Vec2(x, win.height / 2); }, m_pLeftItems))
        return;

    // The first category is the current one from the start, and initRightScrollViewS relies on it
    // being set.
    m_nLeftIndex = 0;
    ItemPicker::Items items;
    items.nCount = kCategoryCount;
    // Categories count from 0 but their pictures from 1, so category 0 shows left01.png.
    items.fnMake = [](int i) { return ve::Sprite::create(numbered("cateScene/left%02d.png", i + 1)); };
    ItemPicker::Filled filled = m_leftPicker.fill(items);
    const float backgroundHeight = m_leftPicker.getBackground()->getContentSize().height;
    // The limit is what the filled column has beyond its visible part. With 17 pictures of 100 on
    // a background 700 high it is 1700 + 170 - (700 + 85 - 20) = 1105.
    m_fLeftScrollLimit =
        filled.fHeights + 10 * static_cast<float>(filled.nCount) - (backgroundHeight + kItemGap * kCategoryCount - 20);
}

void CateScene::initRightClipNode()
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ScrollViewS* left = m_leftPicker.getScrollView();
    // The position is the middle of the scroll view, so half its width is added to reach its right
    // edge.
    const float leftEdge = left ? left->getPositionX() + left->getContentSize().width / 2 : 0;
    ItemPicker::Layout layout;
    layout.pBackground = "scrollBG1.png";
    layout.nScrollTag = TagRightScroll;
    layout.nColumnTag = TagRightColumn;
    layout.nHighlightTag = TagSelected;
    layout.fViewCut = 12;
    layout.nItemZ = 10;
    layout.fGap = kItemGap;
    m_rightPicker.build(
        this, layout, [&](const ve::Size& size) { return ve::Vec2(leftEdge + size.width / 2 + 20, win.height / 2); },
        m_pRightItems);
}

void CateScene::initRightScrollViewS()
{
    // Cleared first, so that each early return below leaves a column with no way to scroll. This
    // method runs once from init and again after each tap on a category.
    m_fRightScrollLimit = 0;
    m_pRightItems->removeAllObjects();
    const int count = getRightCount();
    if (count <= 0 || !m_rightPicker.getColumn())
        return;
    // A new category begins with its first item. For a cake category this also puts the first cake
    // of that kind on the turntable, through initCate below.
    m_nRightIndex = 0;
    const int category = m_nLeftIndex;
    ItemPicker::Items items;
    items.nCount = count;
    items.bStopAtMissing = true;
    items.fnMake = [category](int i) { return ve::Sprite::createWithSpriteFrameName(rightPicture(category, i)); };
    if (category > kLastFramedWithMargin)
        items.szHighlightGrowth = ve::Size(0, 0);
    ItemPicker::Filled filled = m_rightPicker.fill(items);
    // After an incomplete fill the limit stays 0, and the cake and the tool buttons keep their
    // former state.
    if (!filled.bComplete)
        return;
    // The same sum as for the left column, but measured against the height of the column instead
    // of the background.
    m_fRightScrollLimit = filled.fHeights + 10 * static_cast<float>(filled.nCount) -
                          (m_rightPicker.getColumn()->getContentSize().height + kItemGap * count - 20);
    // Both calls read the indices set above, so they have to come after the fill.
    initCate();
    changeMenuItemState();
}

void CateScene::fitCakeToScreen()
{
    ve::Sprite* cake = getCake();
    ve::Node* turntable = getChildByTag(TagTurntable);
    ve::Sprite* picker = m_rightPicker.getBackground();
    // A cake with no picture has no width, and the scale below divides by it.
    if (!cake || !turntable || !picker || !m_pToolFrame || cake->getContentSize().width <= 0)
        return;
    // On narrow screens the cake, where it stands, would reach under the right picker or the tool column, out
    // of the finger's way; it moves to the middle of the room between them and, where that is still too
    // narrow, shrinks with its turntable until it fits.
    const float left = picker->getBoundingBox().getMaxX();
    const float right = m_pToolFrame->getBoundingBox().getMinX();
    const ve::Rect box = cake->getBoundingBox();
    // A cake that already fits is left exactly where initUI put it.
    if (box.getMinX() >= left && box.getMaxX() <= right)
        return;
    // With edges at 300 and 700 a cake 500 wide gets (400 - 20) / 500 = 0.76. One 300 wide would
    // get 1.27, which is capped at 1, so it only moves.
    const float scale = std::min(1.0f, (right - left - 2 * kCakeMargin) / box.size.width);
    const float dx = (left + right) / 2 - box.getMidX();
    // A copy taken before the loop, because the cake itself is moved first and the turntable still
    // needs the old position.
    const ve::Vec2 pivot = cake->getPosition();
    for (ve::Node* node : {static_cast<ve::Node*>(cake), turntable}) {
        // Distances from the cake shrink with the scale, so the two stay matched: the turntable
        // lies 10 left of and 50 below the cake, which at 0.76 becomes 7.6 and 38.
        node->setPosition(pivot.x + dx + (node->getPositionX() - pivot.x) * scale,
                          pivot.y + (node->getPositionY() - pivot.y) * scale);
        node->setScale(scale);
    }
}

int CateScene::getRightCount() const
{
    // -1 when no category is chosen, which callers treat like an empty column.
    return m_nLeftIndex >= 0 && m_nLeftIndex < kCategoryCount ? kRightCounts[m_nLeftIndex] : -1;
}

void CateScene::initCate()
{
    ve::Sprite* cake = getCake();
    // Only categories 0 to 3 are cakes; while decorating with the others, the cake keeps its
    // picture.
    if (!cake || m_nLeftIndex < 0 || m_nLeftIndex > 3 || m_nRightIndex < 0)
        return;
    // The right index is the frame within the kind's animation: item 4 of category 2 is frame 4 of
    // "big03".
    cake->setDisplayFrameWithAnimationName(numbered("big%02d", m_nLeftIndex + 1),
                                           static_cast<std::size_t>(m_nRightIndex));
}

void CateScene::changeMenuItemState()
{
    ve::MenuItem* rotate = menuItem(BtnRotate);
    ve::MenuItem* rotateBack = menuItem(BtnRotateBack);
    ve::MenuItem* zoomBig = menuItem(BtnZoomBig);
    ve::MenuItem* zoomSmall = menuItem(BtnZoomSmall);
    // The pairs share their places, so the buttons are changed all together or not at all.
    if (!rotate || !rotateBack || !zoomBig || !zoomSmall)
        return;
    const int c = m_nLeftIndex;
    // Cakes, cream strokes and sweets grey the zoom buttons out. For toppings the buttons are
    // hidden instead, and the rotate pair takes their places.
    const bool zoomOff = c <= 3 || isCream(c) || c == kSweets;
    for (ve::MenuItem* zoom : {zoomBig, zoomSmall}) {
        zoom->setEnabled(!zoomOff);
        zoom->setColor(zoomOff ? kGrey : kWhite);
        zoom->setVisible(c != kToppings);
    }
    rotate->setVisible(c == kToppings);
    rotateBack->setVisible(c == kToppings);
}

void CateScene::setLeftSelectedVisibleState()
{
    // The index still refers to the left column here, as onTouchEnded calls this only for a touch
    // that began there.
    if (m_nSelectedIndex < 0)
        return;
    m_nLeftIndex = m_nSelectedIndex;
    m_leftPicker.highlight(m_nSelectedIndex);
}

void CateScene::setRightSelectedVisibleState()
{
    if (m_nSelectedIndex < 0)
        return;
    m_nRightIndex = m_nSelectedIndex;
    m_rightPicker.highlight(m_nSelectedIndex);
    // In a cake category the tapped cake appears at once; for other categories this call changes
    // nothing.
    initCate();
}

ve::Sprite* CateScene::getCake() const
{
    return dynamic_cast<ve::Sprite*>(getChildByTag(TagCake));
}

ve::MenuItem* CateScene::menuItem(int tag) const
{
    ve::Node* menu = getChildByTag(BtnMenu);
    return menu ? dynamic_cast<ve::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

// Buttons ---------------------------------------------------------------------------------------------------

void CateScene::menuCallback(ve::Ref* sender)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
    case BtnHome:
        // The cream sound loops until it is stopped, and leaving in the middle of a stroke must
        // not carry it into the next scene.
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
        break;
    case BtnRotate: rotate(false); break;
    case BtnRotateBack: rotate(true); break;
    case BtnZoomBig: zoom(BtnZoomBig); break;
    case BtnZoomSmall: zoom(BtnZoomSmall); break;
    case BtnUndo: textureRemove(); break;
    case BtnEat:
        // The table serves the cake at its own size, whatever the screen shrank it to here.
        if (ve::Sprite* cake = getCake()) {
            const float fitted = cake->getScale();
            cake->setScale(1);
            shared::getInstance()->saveSpriteFromRenderTextureNode(cake, shared::CateNode);
            // This scene stays visible during the fade, so the fitted size is put back after the
            // picture is taken.
            cake->setScale(fitted);
        }
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, EatScene::scene()));
        break;
    default: break;
    }
}

void CateScene::menuToggleCallback(ve::Ref* sender)
{
    // Index 0 is the toggle's state for music on.
    if (auto* toggle = dynamic_cast<ve::MenuItemToggle*>(sender))
        shared::getInstance()->openMusic(toggle->getSelectedIndex() == 0);
}

// Touches ---------------------------------------------------------------------------------------------------

bool CateScene::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    // The touch state is shared by all handlers, so everything left from the previous touch is
    // cleared before the new one is sorted.
    m_bTouchLeft = false;
    m_bTouchRight = false;
    m_bTouchCate = false;
    m_bMoveItem = false;
    m_bMoved = false;
    m_nSelectedIndex = -1;
    const ve::Vec2 location = touch->getLocation();
    m_ptBegan = location;
    if (m_leftPicker.contains(location)) {
        // A touch between two items gives a negative index and leaves the flag off, so lifting the
        // finger selects nothing.
        m_nSelectedIndex = m_leftPicker.itemAt(location);
        m_bTouchLeft = m_nSelectedIndex >= 0;
    } else if (m_rightPicker.contains(location)) {
        m_nSelectedIndex = m_rightPicker.itemAt(location);
        m_bTouchRight = m_nSelectedIndex >= 0;
        if (m_bTouchRight)
            VE_LOGD(kLogTag, "touched  right index is %d", m_nSelectedIndex);
    } else {
        // The cake is asked last: a touch over a picker never starts a stroke or picks up a
        // decoration, even where the cake reaches below it.
        cakeTouchBegan(location);
    }
    return true;
}

void CateScene::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    // Set by any movement, also one that scrolls a column; cakeTouchEnded passes it on when it
    // finishes a stroke.
    m_bMoved = true;
    const ve::Vec2 location = touch->getLocation();
    const float dy = touch->getDelta().y;
    // The column under the finger scrolls, whatever the touch began on.
    if (m_leftPicker.scroll(location, dy, m_fLeftScrollLimit) != ItemPicker::Scroll::Outside)
        return;
    if (m_rightPicker.scroll(location, dy, m_fRightScrollLimit) != ItemPicker::Scroll::Outside)
        return;
    cakeTouchMoved(location);
}

void CateScene::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    m_ptEnded = touch->getLocation();
    const bool tap = ItemPicker::isTap(m_ptBegan, m_ptEnded);
    if (m_nSelectedIndex >= 0) {
        // The item is the one found when the touch began. A longer drag is a scroll and ends in
        // dropPickedItem, which does nothing unless a decoration was picked up.
        if (m_bTouchLeft && tap) {
            setLeftSelectedVisibleState();
            // Must follow the selection, because the column is filled for the category in
            // m_nLeftIndex.
            initRightScrollViewS();
        } else if (m_bTouchRight && tap) {
            setRightSelectedVisibleState();
        } else {
            dropPickedItem();
        }
    }
    // Runs for every touch, as a stroke has to be finished and its sound stopped even when the
    // finger lifts over a picker.
    cakeTouchEnded();
}

// Decorating ------------------------------------------------------------------------------------------------

void CateScene::cakeTouchBegan(ve::Vec2 location)
{
    ve::Sprite* cake = getCake();
    if (!cake)
        return;
    const int c = m_nLeftIndex;
    // The bounding box is in the layer's coordinates, so the touch is converted to those;
    // decorations are tested in the cake's own space further down.
    if (cake->getBoundingBox().containsPoint(convertToNodeSpace(location))) {
        m_bTouchCate = true;
        // The canvas goes in at 5, above the decorations at 2, and keeps TagStrokeDrawing while
        // the finger is down, which is how the later handlers find it.
        if (isCream(c) && StrokeCanvas::addTo(cake, 5, TagStrokeDrawing, &m_spareCanvases)) {
            ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
            audio->stopAllEffects();
            audio->playEffect(kCreamSound, true);
        }
    }
    if (!checkIsEnableMoved())
        return;
    // The newest decoration of the selected category under the finger is picked up; strokes never match, their
    // tags lie beyond the categories.
    const ve::Vec2 inCake = cake->convertToNodeSpace(location);
    // There is no break on purpose: later entries are newer, so the last match overwrites the
    // earlier ones.
    for (std::size_t i = 0; i < m_pCateItems->count(); ++i) {
        ve::Node* item = nodeAt(m_pCateItems, i);
        if (item->getTag() == c && item->getBoundingBox().containsPoint(inCake)) {
            m_bMoveItem = true;
            m_nSelectedIndex = static_cast<int>(i);
            // dropPickedItem sends the decoration back here when it is let go outside the cake.
            m_ptItemHome = item->getPosition();
        }
    }
}

void CateScene::cakeTouchMoved(ve::Vec2 location)
{
    ve::Sprite* cake = getCake();
    if (!cake)
        return;
    // A second finger on undo may have removed the dragged item meanwhile.
    if (m_bMoveItem && m_nSelectedIndex >= 0 && static_cast<std::size_t>(m_nSelectedIndex) < m_pCateItems->count())
        nodeAt(m_pCateItems, static_cast<std::size_t>(m_nSelectedIndex))
            ->setPosition(cake->convertToNodeSpace(location));

    // Paint is added only if the touch began on the cake and the finger is over it now, so a
    // stroke may leave the cake and come back. Thin and thick cream share one brush animation and
    // differ in its scale.
    auto* stroke = dynamic_cast<StrokeCanvas*>(cake->getChildByTag(TagStrokeDrawing));
    if (stroke && m_bTouchCate && isCream(m_nLeftIndex) &&
        cake->getBoundingBox().containsPoint(convertToNodeSpace(location)) &&
        StrokeCanvas::reaches(m_ptBegan, location))
        stroke->dab(m_pBrush, kBrushAnimation, static_cast<std::size_t>(m_nRightIndex),
                    m_nLeftIndex == kThinCream ? kThinBrushScale : kThickBrushScale,
                    cake->convertToNodeSpace(location));
}

void CateScene::dropPickedItem()
{
    // The index may be out of date, since undo can shorten the array during the drag.
    if (!m_bMoveItem || static_cast<std::size_t>(m_nSelectedIndex) >= m_pCateItems->count())
        return;
    ve::Sprite* cake = getCake();
    ve::Node* item = nodeAt(m_pCateItems, static_cast<std::size_t>(m_nSelectedIndex));
    // m_ptEnded was set by onTouchEnded just before. On the cake the decoration stays under the
    // finger; elsewhere it glides home in 0.2 seconds.
    if (cake && cake->getBoundingBox().containsPoint(convertToNodeSpace(m_ptEnded)))
        item->setPosition(cake->convertToNodeSpace(m_ptEnded));
    else
        item->runAction(ve::MoveTo::create(kSendHomeDuration, m_ptItemHome));
}

void CateScene::cakeTouchEnded()
{
    const float distance = m_ptBegan.distance(m_ptEnded);
    // Only a tap on a free part of the cake adds something. If the tap hit a decoration of the
    // same category, m_bMoveItem is set and no second one is laid on top.
    if (m_bTouchCate && distance < ItemPicker::kTapDistance && !m_bMoveItem && checkIsEnableMoved())
        addInCate(m_ptEnded);

    ve::Sprite* cake = getCake();
    auto* stroke = cake ? dynamic_cast<StrokeCanvas*>(cake->getChildByTag(TagStrokeDrawing)) : nullptr;
    if (!stroke)
        return;
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
    // A stroke that finish accepts joins the decorations, so undo removes it in its turn like any
    // other entry.
    if (stroke->finish(m_bMoved, distance, TagStrokeDone))
        m_pCateItems->addObject(stroke);
    // The lift of the finger has the time the next stroke's touch has not.
    m_spareCanvases.prepare();
}

void CateScene::addInCate(ve::Vec2 location)
{
    const int c = m_nLeftIndex;
    const int r = m_nRightIndex;
    ve::Sprite* cake = getCake();
    if (c < 0 || r < 0 || !cake)
        return;
    // Toppings and candles have larger pictures of their own for the cake; the other categories
    // reuse the picker's. For sweets, item 1 gives 4, 5 or 6 by chance and item 3 gives 10, in
    // step with rightPicture. Cakes and cream strokes don't reach this point, as
    // checkIsEnableMoved holds them back.
    std::string picture;
    if (c == kCreamDollops)
        picture = numbered("right%02d_%02d.png", 5, r + 1);
    else if (c == kToppings)
        picture = numbered("big_guoding%02d.png", r + 1);
    else if (c == kSweets)
        picture = numbered("right%02d_%02d.png", kSweets, r < 3 ? 1 + 3 * r + getRandNumber() : r + 7);
    else if (c == kCandles)
        picture = numbered("big_lazhu%02d.png", r + 1);
    else
        picture = numbered("right%02d_%02d.png", c, r + 1);
    ve::Sprite* item = ve::Sprite::createWithSpriteFrameName(picture);
    if (!item)
        return;
    item->setPosition(cake->convertToNodeSpace(location));
    // The category serves as the tag: cakeTouchBegan compares it to find what can be picked up,
    // and isRotateEnable to recognise a topping.
    cake->addChild(item, 2, c);
    m_pCateItems->addObject(item);
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect(c == kCreamDollops ? kDollopSound : kPutDownSound);
    // The large pictures keep their size, while the picker's pictures are reduced to sit on the
    // cake.
    item->setScale(c == kToppings || c == kCandles ? 1.0f : 0.7f);
}

int CateScene::getRandNumber() const
{
    // Gives 0, 1 or 2, added to the first colouring's number. lrand48 is never negative, so no
    // lower bound is needed.
    return static_cast<int>(lrand48() % 1000 % 3);
}

bool CateScene::checkIsEnableMoved() const
{
    // True for what is placed piece by piece: category 4 and everything from 7 up. It is false for
    // cakes, for both creams and for -1.
    return m_nLeftIndex == kCreamDollops || m_nLeftIndex >= kToppings;
}

bool CateScene::isRotateEnable() const
{
    if (m_pCateItems->count() == 0)
        return false;
    // Only the newest entry counts, so a topping can no longer be turned once something else has
    // been added after it.
    const int tag = static_cast<ve::Node*>(m_pCateItems->lastObject())->getTag();
    return tag == kToppings;
}

void CateScene::rotate(bool back)
{
    if (!isRotateEnable())
        return;
    // The turn is relative, so taps add up: three of them make 30 degrees.
    static_cast<ve::Node*>(m_pCateItems->lastObject())
        ->runAction(ve::RotateBy::create(kRotateDuration, back ? -kRotateStep : kRotateStep));
}

void CateScene::zoom(btn_iTag button)
{
    if (m_pCateItems->count() == 0 || !isZoomEnable())
        return;
    auto* entry = static_cast<ve::Node*>(m_pCateItems->lastObject());
    const float scale = entry->getScale();
    // The limit is compared before the step is taken, so a scale of exactly 4 still grows once, to
    // 4.1.
    if (button == BtnZoomBig && scale <= kZoomMax)
        entry->setScale(scale + kZoomStep);
    else if (button == BtnZoomSmall && scale >= kZoomMin)
        entry->setScale(scale - kZoomStep);
}

void CateScene::textureRemove()
{
    if (m_pCateItems->count() == 0)
        return;
    auto* entry = static_cast<ve::Node*>(m_pCateItems->lastObject());
    // The array may hold the last reference; the entry leaves the cake before it leaves the array.
    entry->removeFromParent();
    // The count was checked above, so subtracting 1 can't wrap around.
    m_pCateItems->removeObjectAtIndex(m_pCateItems->count() - 1);
}
