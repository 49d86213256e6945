#pragma once
// A window of a fixed size (the view size) onto a larger content node (the container), with all drawing of the
// container clipped to the window by the scissor test, nested inside any enclosing scissor. While its own
// touch handling is on, one finger drags the container, which glides on after release, slowing each frame,
// and slides back inside its bounds; two fingers zoom it. The item pickers switch the touch handling off
// and move the container themselves: for them the view is a clipping window that keeps the content size.
//
// Nodes added to the view go into the container; the view's content size is the container's (the view's own
// node size, and so its bounding box, is the view size).
#include "ve/actions/ActionTween.h"
#include "ve/base/RefPtr.h"
#include "ve/events/Touch.h"
#include "ve/math/Rect.h"
#include "ve/render/RenderCommand.h"
#include "ve/scene/Layer.h"

#include <string>
#include <vector>

namespace ve {
class EventListenerTouchOneByOne;
}

class ScrollViewS : public ve::Layer, public ve::ActionTweenDelegate {
public:
    enum class Direction : int { Horizontal = 0, Vertical = 1, Both = 2 };

    // A 200 x 200 view with a container of its own.
    static ScrollViewS* create();
    // Null container: an empty layer of its own, anchored at its lower-left corner.
    static ScrollViewS* create(const ve::Size& size, ve::Node* container = nullptr);
    ~ScrollViewS() override;

    bool init() override;
    bool initWithViewSize(const ve::Size& size, ve::Node* container = nullptr);

    void setViewSize(const ve::Size& size);
    const ve::Size& getViewSize() const { return m_szViewSize; }
    // Ignored for null; the old container and everything in the view are removed with clean-up.
    void setContainer(ve::Node* container);
    ve::Node* getContainer() const { return m_pContainer; }

    // The container's size; setting it also renews the glide insets from the view size of that moment.
    void setContentSize(const ve::Size& size) override;
    const ve::Size& getContentSize() const override;

    // The content offset is the container's position; setting it does not clamp.
    ve::Vec2 getContentOffset() const;
    void setContentOffset(ve::Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(ve::Vec2 offset, float seconds);
    ve::Vec2 minContainerOffset() const;
    ve::Vec2 maxContainerOffset() const;
    // Brings the container back inside its bounds (in 0.15 s when animated).
    void relocateContainer(bool animated);
    void updateInset();

    float getZoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);

    // Whether the node's bounding box (in the container's space) meets the visible part of the container.
    bool isNodeVisible(ve::Node* node) const;
    // The container first, then its children; resume goes the other way round. The sender is ignored.
    using ve::Layer::pause;
    using ve::Layer::resume;
    void pause(ve::Ref* sender);
    void resume(ve::Ref* sender);

    // The view's listener does not swallow: listeners below still get the touches it claims.
    void setTouchEnabled(bool enabled) override;
    bool isTouchEnabled() const override { return m_pTouchListener != nullptr; }

    // The window in world coordinates.
    ve::Rect getViewRect() const;
    bool hasVisibleParents() const;

    // Children other than the container go into the container.
    using ve::Layer::addChild;
    void addChild(ve::Node* child, int localZOrder, int tag) override;
    void addChild(ve::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(ve::Node* child, bool cleanup = true) override;
    // Empties the container, then removes the container itself: the view needs setContainer before any other
    // use.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(ve::Renderer& renderer, const ve::AffineTransform& parentTransform, bool parentDirty) override;

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;
    void onTouchCancelled(ve::Touch* touch, ve::Event* event) override;

    virtual void setDirection(Direction direction) { m_eDirection = direction; }
    Direction getDirection() const { return m_eDirection; }
    // The "zoomScale" tween's steps; the key is not looked at.
    void updateTweenAction(float value, const std::string& key) override;

    // The glide: one step per frame, scheduled when a drag ends.
    void deaccelerateScrolling(float dt);

    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    ve::Vec2 getMaxInset() const { return m_ptMaxInset; }
    ve::Vec2 getMinInset() const { return m_ptMinInset; }
    ve::Vec2 getScrollStep() const { return m_ptScrollStep; }

protected:
    ScrollViewS() = default;

    Direction m_eDirection = Direction::Both;
    bool m_bDragging = false;
    ve::Node* m_pContainer = nullptr; // retained
    bool m_bTouchMoved = false;
    ve::Vec2 m_ptMaxInset;
    ve::Vec2 m_ptMinInset;
    ve::Vec2 m_ptScrollStep;
    ve::Vec2 m_ptTouchPoint;
    float m_fPinchDistance = 0;
    std::vector<ve::RefPtr<ve::Touch>> m_vTouches;
    ve::Size m_szViewSize;
    float m_fMinZoom = 1;
    float m_fMaxZoom = 1;
    ve::Rect m_rcSavedScissor;
    bool m_bRestoreScissor = false;
    ve::EventListenerTouchOneByOne* m_pTouchListener = nullptr; // retained
    // Queued around the children, so that the clipping happens in drawing order.
    ve::CustomCommand m_beforeDrawCommand;
    ve::CustomCommand m_afterDrawCommand;

private:
    void onBeforeDraw();
    void onAfterDraw();
    // A distance in design points as physical travel on the screen.
    static float toInches(float points);
};
