/*
 * Moves, scales and clips one container node inside a fixed window. The touches held in m_vTouches
 * choose the mode: one drags by shifting the container's position, two rescale it, and lifting the
 * last finger after a drag schedules deaccelerateScrolling, which repeats the last drag step in
 * shrinking form and finally calls relocateContainer. Bounds are worked out afresh from the
 * container's size, anchor and scale, but the glide's stop limits are those stored by the latest
 * updateInset. Drawing is separate: visit queues one command before and one after the children,
 * and these set and undo the scissor.
 */
#include "ScrollViewS.h"

#include "ve/actions/IntervalActions.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/EventListener.h"
#include "ve/platform/GLView.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace {

// The glide keeps 95 % of its step each frame; a drag beyond the bounds follows the finger at 35 %.
constexpr float kDeceleration = 0.95f;
constexpr float kOutOfBoundsFactor = 0.35f;
// The glide may overshoot the bounds by this part of the view size before it stops.
constexpr float kInsetRatio = 0.2f;
// Physical travel (7/160 inch) below which a touch still counts as resting.
constexpr float kMoveThresholdInches = 7.0f / 160.0f;
// Shared by animated offset changes, animated zooms and the slide back into bounds.
constexpr float kAnimationSeconds = 0.15f;
// Without a view, or with one that reports no density, a point is taken as one pixel at this density.
constexpr int kFallbackDPI = 160;

// A value exactly on a bound counts as inside, so content resting at its edge starts a drag at
// full speed and is damped from the next move on.
bool outside(float value, float low, float high)
{
    return value < low || value > high;
}

} // namespace

ScrollViewS* ScrollViewS::create()
{
    return finishCreate(new ScrollViewS());
}

ScrollViewS* ScrollViewS::create(const ve::Size& size, ve::Node* container)
{
    auto* view = new ScrollViewS();
    if (view->initWithViewSize(size, container)) {
        view->autorelease();
        return view;
    }
    // A failed init drops the reference that new gave, so the half-built view is destroyed here
    // and not handed out.
    view->release();
    return nullptr;
}

ScrollViewS::~ScrollViewS()
{
    // The listener's callbacks capture this, so it has to be unregistered before the view is gone.
    setTouchEnabled(false);
    ve::safeRelease(m_pContainer);
}

bool ScrollViewS::init()
{
    return initWithViewSize({200, 200}, nullptr);
}

bool ScrollViewS::initWithViewSize(const ve::Size& size, ve::Node* container)
{
    if (!Layer::init())
        return false;
    // This default container takes its anchor into account, at (0, 0), so its position is its
    // lower-left corner and the largest offset is 0 on both axes.
    if (!container) {
        ve::Layer* layer = ve::Layer::create();
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint({0, 0});
        container = layer;
    }
    // Has to come before addChild below: the addChild overrides recognise the container by
    // comparing with m_pContainer and send any other node into it.
    ve::assignRetained(m_pContainer, container);
    setViewSize(size);
    setTouchEnabled(true);
    m_vTouches.reserve(15);
    m_eDirection = Direction::Both;
    m_pContainer->setPosition(0, 0);
    m_fPinchDistance = 0;
    addChild(m_pContainer);
    // Equal limits pin the zoom at 1: setZoomScale clamps every request to this range, so pinches
    // and tweens change nothing until a subclass widens it.
    m_fMinZoom = m_fMaxZoom = 1;
    m_beforeDrawCommand.func = [this] { onBeforeDraw(); };
    m_afterDrawCommand.func = [this] { onAfterDraw(); };
    return true;
}

void ScrollViewS::setViewSize(const ve::Size& size)
{
    m_szViewSize = size;
    // Calls the base version by name, because this class's own setContentSize would resize the
    // container instead of the view.
    Node::setContentSize(size);
}

void ScrollViewS::setContainer(ve::Node* container)
{
    if (!container)
        return;
    // Held across the removal, since the new container may be a node that the view currently owns,
    // even the present container itself, and clearing the children could otherwise destroy it.
    container->retain();
    removeAllChildrenWithCleanup(true);
    // Replaced before addChild, which would otherwise put the new container inside the old one.
    ve::assignRetained(m_pContainer, container);
    container->release();
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint({0, 0});
    addChild(m_pContainer);
    setViewSize(m_szViewSize);
}

void ScrollViewS::setContentSize(const ve::Size& size)
{
    // Until initWithViewSize has set a container there is nothing to size, so an earlier call is
    // dropped.
    if (!m_pContainer)
        return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const ve::Size& ScrollViewS::getContentSize() const
{
    return m_pContainer ? m_pContainer->getContentSize() : Node::getContentSize();
}

ve::Vec2 ScrollViewS::getContentOffset() const
{
    return m_pContainer->getPosition();
}

void ScrollViewS::setContentOffset(ve::Vec2 offset, bool animated)
{
    if (animated)
        setContentOffsetInDuration(offset, kAnimationSeconds);
    else
        m_pContainer->setPosition(offset);
}

void ScrollViewS::setContentOffsetInDuration(ve::Vec2 offset, float seconds)
{
    m_pContainer->runAction(ve::MoveTo::create(seconds, offset));
}

// The offset at which the container's left and bottom edges lie on the window's. It is 0 for an
// anchor of (0, 0); with anchor x 0.5, width 500 and scale 1 it is 250.
ve::Vec2 ScrollViewS::maxContainerOffset() const
{
    ve::Vec2 anchor = m_pContainer->isIgnoreAnchorPointForPosition() ? ve::Vec2{} : m_pContainer->getAnchorPoint();
    const ve::Size& size = m_pContainer->getContentSize();
    return {anchor.x * size.width * m_pContainer->getScaleX(), anchor.y * size.height * m_pContainer->getScaleY()};
}

// The offset at which the container's right and top edges lie on the window's. A 200 wide window
// over a 500 wide container anchored at 0 gives 200 - 500 = -300; at scale 2 it gives -800.
// Content smaller than the window makes this larger than maxContainerOffset.
ve::Vec2 ScrollViewS::minContainerOffset() const
{
    ve::Vec2 anchor = m_pContainer->isIgnoreAnchorPointForPosition() ? ve::Vec2{} : m_pContainer->getAnchorPoint();
    const ve::Size& size = m_pContainer->getContentSize();
    return {m_szViewSize.width - (1 - anchor.x) * size.width * m_pContainer->getScaleX(),
            m_szViewSize.height - (1 - anchor.y) * size.height * m_pContainer->getScaleY()};
}

void ScrollViewS::relocateContainer(bool animated)
{
    ve::Vec2 position = m_pContainer->getPosition();
    ve::Vec2 low = minContainerOffset();
    ve::Vec2 high = maxContainerOffset();
    // The order of min and max matters when low exceeds high. For a 100 x 100 container in a 200 x
    // 200 window low is 100 and high is 0: x applies high last and ends at 0, the left edge, while
    // y applies low last and ends at 100, so the content touches the top.
    ve::Vec2 target = position;
    // Content smaller than the window ends against its left and top edges.
    if (m_eDirection != Direction::Vertical)
        target.x = std::min(std::max(position.x, low.x), high.x);
    if (m_eDirection != Direction::Horizontal)
        target.y = std::max(std::min(position.y, high.y), low.y);
    // An offset already in bounds starts no action.
    if (target != position)
        setContentOffset(target, animated);
}

void ScrollViewS::updateInset()
{
    if (!m_pContainer)
        return;
    // With a 200 wide window and 500 wide content anchored at 0, the margin is 40 and the glide's
    // x limits are 40 and -340. They are stored, so a later change of view size or scale counts
    // after the next call.
    ve::Vec2 margin{m_szViewSize.width * kInsetRatio, m_szViewSize.height * kInsetRatio};
    m_ptMaxInset = maxContainerOffset() + margin;
    m_ptMinInset = minContainerOffset() - margin;
}

float ScrollViewS::getZoomScale() const
{
    return m_pContainer->getScale();
}

void ScrollViewS::setZoomScale(float scale)
{
    if (m_pContainer->getScale() == scale)
        return;
    // Zoom about the pinch's midpoint, or the window's centre when there is no pinch.
    ve::Vec2 centre = m_fPinchDistance == 0
                          ? convertToWorldSpace({m_szViewSize.width * 0.5f, m_szViewSize.height * 0.5f})
                          : m_ptTouchPoint;
    // Remembers which container point lies under the centre, rescales, then shifts the container
    // by the distance that point moved, so it stays put on screen. The result is not clamped to
    // the bounds.
    ve::Vec2 before = m_pContainer->convertToNodeSpace(centre);
    m_pContainer->setScale(std::max(m_fMinZoom, std::min(m_fMaxZoom, scale)));
    ve::Vec2 after = m_pContainer->convertToWorldSpace(before);
    setContentOffset(m_pContainer->getPosition() + (centre - after), false);
}

void ScrollViewS::setZoomScale(float scale, bool animated)
{
    if (animated)
        setZoomScaleInDuration(scale, kAnimationSeconds);
    else
        setZoomScale(scale);
}

void ScrollViewS::setZoomScaleInDuration(float scale, float seconds)
{
    if (seconds <= 0) {
        setZoomScale(scale);
        return;
    }
    // The tween runs on the view, not on the container, because the view is the tween delegate:
    // each step comes back through updateTweenAction to setZoomScale and so keeps the centre fixed
    // and obeys the zoom limits.
    if (m_pContainer->getScale() != scale)
        runAction(ve::ActionTween::create(seconds, "zoomScale", m_pContainer->getScale(), scale));
}

void ScrollViewS::updateTweenAction(float value, const std::string&)
{
    setZoomScale(value);
}

bool ScrollViewS::isNodeVisible(ve::Node* node) const
{
    ve::Vec2 offset = getContentOffset();
    float zoom = getZoomScale();
    // The window expressed in container units: at offset -100, zoom 2 and a view width of 200 it
    // starts at 50 and is 100 wide. This takes the container's origin to be its lower-left corner.
    ve::Rect visible{-offset.x / zoom, -offset.y / zoom, m_szViewSize.width / zoom, m_szViewSize.height / zoom};
    return visible.intersectsRect(node->getBoundingBox());
}

void ScrollViewS::pause(ve::Ref*)
{
    // Reaches the container and its direct children; deeper nodes are not visited here.
    m_pContainer->pause();
    for (ve::Node* child : m_pContainer->getChildren())
        child->pause();
}

void ScrollViewS::resume(ve::Ref*)
{
    for (ve::Node* child : m_pContainer->getChildren())
        child->resume();
    m_pContainer->resume();
}

void ScrollViewS::setTouchEnabled(bool enabled)
{
    ve::EventDispatcher* dispatcher = ve::Director::getInstance()->getEventDispatcher();
    // Any earlier listener goes first, so enabling twice still leaves one registered.
    if (m_pTouchListener) {
        dispatcher->removeEventListener(m_pTouchListener);
        ve::safeRelease(m_pTouchListener);
    }
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        m_vTouches.clear();
        return;
    }
    m_pTouchListener = ve::EventListenerTouchOneByOne::create();
    m_pTouchListener->retain();
    m_pTouchListener->onTouchBegan = [this](ve::Touch* t, ve::Event* e) { return onTouchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [this](ve::Touch* t, ve::Event* e) { onTouchMoved(t, e); };
    m_pTouchListener->onTouchEnded = [this](ve::Touch* t, ve::Event* e) { onTouchEnded(t, e); };
    m_pTouchListener->onTouchCancelled = [this](ve::Touch* t, ve::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

ve::Rect ScrollViewS::getViewRect() const
{
    ve::Vec2 origin = convertToWorldSpace({0, 0});
    // Multiplies the scales up the parent chain to get the window's world size; rotation is not
    // taken into account, so the result is an upright rectangle.
    float sx = getScaleX();
    float sy = getScaleY();
    for (const ve::Node* node = getParent(); node; node = node->getParent()) {
        sx *= node->getScaleX();
        sy *= node->getScaleY();
    }
    // A mirrored ancestor puts the window's origin at its other edge.
    if (sx < 0) {
        origin.x += m_szViewSize.width * sx;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += m_szViewSize.height * sy;
        sy = -sy;
    }
    return {origin.x, origin.y, m_szViewSize.width * sx, m_szViewSize.height * sy};
}

bool ScrollViewS::hasVisibleParents() const
{
    for (const ve::Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

void ScrollViewS::addChild(ve::Node* child, int localZOrder, int tag)
{
    if (child == m_pContainer)
        Layer::addChild(child, localZOrder, tag);
    else
        m_pContainer->addChild(child, localZOrder, tag);
}

void ScrollViewS::addChild(ve::Node* child, int localZOrder, const std::string& name)
{
    if (child == m_pContainer)
        Layer::addChild(child, localZOrder, name);
    else
        m_pContainer->addChild(child, localZOrder, name);
}

void ScrollViewS::removeChild(ve::Node* child, bool cleanup)
{
    if (child == m_pContainer)
        Layer::removeChild(child, cleanup);
    else
        m_pContainer->removeChild(child, cleanup);
}

void ScrollViewS::removeAllChildrenWithCleanup(bool cleanup)
{
    // The container's children go first, as the base call below takes out just the view's own
    // children. m_pContainer still holds its reference afterwards, though the node is no longer a
    // child of the view.
    m_pContainer->removeAllChildrenWithCleanup(cleanup);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollViewS::visit(ve::Renderer& renderer, const ve::AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible())
        return;
    // These commands run when the renderer draws, not during this call, so the scissor cannot
    // simply be set here.
    renderer.addCommand(m_beforeDrawCommand);
    Layer::visit(renderer, parentTransform, parentDirty);
    renderer.addCommand(m_afterDrawCommand);
}

void ScrollViewS::onBeforeDraw()
{
    // Runs while the renderer draws, so there is a view.
    ve::GLView* view = ve::Director::getInstance()->getOpenGLView();
    m_bRestoreScissor = false;
    ve::Rect frame = getViewRect();
    if (view->isScissorEnabled()) {
        m_bRestoreScissor = true;
        m_rcSavedScissor = view->getScissorRect();
        // Disjoint windows keep the enclosing scissor.
        if (frame.intersectsRect(m_rcSavedScissor)) {
            // Clips to the overlap of both windows: an enclosing scissor from x 0 to 100 and a
            // frame from 50 to 150 give x 50 and width 50.
            float x = std::max(frame.getMinX(), m_rcSavedScissor.getMinX());
            float y = std::max(frame.getMinY(), m_rcSavedScissor.getMinY());
            view->setScissorInPoints(x, y, std::min(frame.getMaxX(), m_rcSavedScissor.getMaxX()) - x,
                                     std::min(frame.getMaxY(), m_rcSavedScissor.getMaxY()) - y);
        }
    } else {
        view->setScissorEnabled(true);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

void ScrollViewS::onAfterDraw()
{
    ve::GLView* view = ve::Director::getInstance()->getOpenGLView();
    if (m_bRestoreScissor)
        view->setScissorInPoints(m_rcSavedScissor.origin.x, m_rcSavedScissor.origin.y, m_rcSavedScissor.size.width,
                                 m_rcSavedScissor.size.height);
    else
        view->setScissorEnabled(false);
}

float ScrollViewS::toInches(float points)
{
    ve::GLView* view = ve::Director::getInstance()->getOpenGLView();
    int dpi = view ? static_cast<int>(view->getDPI()) : 0;
    if (!view || dpi <= 0)
        return points / static_cast<float>(kFallbackDPI);
    // Points become pixels through the mean of the two view scales: 7 points at scale 2 are 14
    // pixels, which at 320 dpi is 7/160 inch, exactly the move threshold.
    return points * ((view->getScaleX() + view->getScaleY()) / 2) / static_cast<float>(dpi);
}

bool ScrollViewS::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    if (!isVisible() || !hasVisibleParents())
        return false;
    // Once a drag has passed the threshold, m_bTouchMoved turns further fingers away, so a pinch
    // has to begin before the content moves.
    if (m_vTouches.size() > 2 || m_bTouchMoved || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    if (std::find(m_vTouches.begin(), m_vTouches.end(), ve::RefPtr<ve::Touch>(touch)) == m_vTouches.end())
        m_vTouches.emplace_back(touch);
    if (m_vTouches.size() == 1) {
        m_ptTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_ptScrollStep = {0, 0};
        m_fPinchDistance = 0;
    } else if (m_vTouches.size() == 2) {
        ve::Vec2 first = convertTouchToNodeSpace(m_vTouches[0].get());
        ve::Vec2 second = convertTouchToNodeSpace(m_vTouches[1].get());
        m_ptTouchPoint = (first + second) * 0.5f;
        m_fPinchDistance = m_pContainer->convertTouchToNodeSpace(m_vTouches[0].get())
                               .distance(m_pContainer->convertTouchToNodeSpace(m_vTouches[1].get()));
        // Ends the drag mode. When one of the two fingers lifts, the other does not resume
        // dragging; that takes a fresh first touch.
        m_bDragging = false;
    }
    return true;
}

void ScrollViewS::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    if (!isVisible())
        return;
    if (std::find(m_vTouches.begin(), m_vTouches.end(), ve::RefPtr<ve::Touch>(touch)) == m_vTouches.end())
        return;
    if (m_vTouches.size() == 1 && m_bDragging) {
        // Measured in the view's space, which stays still while the container moves under the
        // finger.
        ve::Vec2 now = convertTouchToNodeSpace(touch);
        ve::Vec2 move = now - m_ptTouchPoint;
        ve::Vec2 position = m_pContainer->getPosition();
        ve::Vec2 low = minContainerOffset();
        ve::Vec2 high = maxContainerOffset();
        bool outsideX = outside(position.x, low.x, high.x);
        bool outsideY = outside(position.y, low.y, high.y);
        // Taken before damping, so the threshold compares the finger's real travel along the
        // allowed direction.
        float distance = 0;
        switch (m_eDirection) {
        case Direction::Vertical:
            distance = move.y;
            if (outsideY)
                move.y *= kOutOfBoundsFactor;
            break;
        case Direction::Horizontal:
            distance = move.x;
            if (outsideX)
                move.x *= kOutOfBoundsFactor;
            break;
        case Direction::Both:
            distance = move.length();
            if (outsideY)
                move.y *= kOutOfBoundsFactor;
            if (outsideX)
                move.x *= kOutOfBoundsFactor;
            break;
        }
        // Until the finger has really travelled, the touch-down point stays the reference.
        if (!m_bTouchMoved && std::fabs(toInches(distance)) < kMoveThresholdInches)
            return;
        // The move that passes the threshold only arms the drag, so that the content does not jump.
        if (!m_bTouchMoved)
            move = {0, 0};
        m_ptTouchPoint = now;
        m_bTouchMoved = true;
        if (m_eDirection == Direction::Vertical)
            move.x = 0;
        else if (m_eDirection == Direction::Horizontal)
            move.y = 0;
        // Kept as the glide's starting speed, in points per frame.
        m_ptScrollStep = move;
        setContentOffset(position + move, false);
    } else if (m_vTouches.size() == 2 && !m_bDragging && m_fPinchDistance > 0) {
        float length = m_pContainer->convertTouchToNodeSpace(m_vTouches[0].get())
                           .distance(m_pContainer->convertTouchToNodeSpace(m_vTouches[1].get()));
        // Both distances are in container units, which shrink as the zoom grows, so repeated moves
        // do not compound. Fingers going from 100 to 150 apart at zoom 1 ask for 1.5; at 1.5 the
        // same fingers measure 100 again and ask for 1.5 once more.
        setZoomScale(getZoomScale() * length / m_fPinchDistance);
    }
}

void ScrollViewS::onTouchEnded(ve::Touch* touch, ve::Event*)
{
    if (!isVisible())
        return;
    auto held = std::find(m_vTouches.begin(), m_vTouches.end(), ve::RefPtr<ve::Touch>(touch));
    if (held != m_vTouches.end()) {
        // Tested before the erase, while the lifted finger still counts: just the last finger of a
        // real drag starts the glide.
        if (m_vTouches.size() == 1 && m_bTouchMoved)
            schedule(&ScrollViewS::deaccelerateScrolling);
        m_vTouches.erase(held);
    }
    if (m_vTouches.empty()) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// Clears the touch like onTouchEnded but schedules no glide.
void ScrollViewS::onTouchCancelled(ve::Touch* touch, ve::Event*)
{
    if (!isVisible())
        return;
    auto held = std::find(m_vTouches.begin(), m_vTouches.end(), ve::RefPtr<ve::Touch>(touch));
    if (held != m_vTouches.end())
        m_vTouches.erase(held);
    if (m_vTouches.empty()) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void ScrollViewS::deaccelerateScrolling(float)
{
    // A new finger on the content stops the glide where it is.
    if (m_bDragging) {
        unschedule(&ScrollViewS::deaccelerateScrolling);
        return;
    }
    ve::Vec2 next = m_pContainer->getPosition() + m_ptScrollStep;
    m_ptScrollStep *= kDeceleration;
    setContentOffset(next, false);
    // A starting step of 10 shrinks by 5 % a frame and falls to 1 or less on the 45th call, which
    // ends the glide.
    bool stop = std::fabs(m_ptScrollStep.x) <= 1 && std::fabs(m_ptScrollStep.y) <= 1;
    if (m_eDirection != Direction::Horizontal)
        stop = stop || next.y >= m_ptMaxInset.y || next.y <= m_ptMinInset.y;
    if (m_eDirection != Direction::Vertical)
        stop = stop || next.x >= m_ptMaxInset.x || next.x <= m_ptMinInset.x;
    if (stop) {
        unschedule(&ScrollViewS::deaccelerateScrolling);
        // The glide may have ended in the overshoot margin, so the container slides back to its
        // bounds.
        relocateContainer(true);
    }
}
