#pragma once
// The scene-graph node: a transform, children ordered by z, and the hooks for actions, schedules and
// touch listeners that run while the node is part of the running scene.
//
// Local transform: translate(position) * rotate(-rotation) * scale * translate(-anchor * contentSize).
// Positive rotation turns clockwise on screen. A node that ignores its anchor point for positioning leaves
// out the last step. Children with negative z are drawn before their parent, the rest after; ties keep the
// order in which they were added.
#include "ve/base/Ref.h"
#include "ve/base/Vector.h"
#include "ve/math/AffineTransform.h"
#include "ve/math/Color.h"
#include "ve/math/Mat4.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ve {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    static Node* create();
    ~Node() override;

    // Children -------------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node>& getChildren() const { return m_vChildren; }
    std::size_t getChildrenCount() const { return m_vChildren.size(); }
    Node* getParent() const { return m_pParent; }
    // Removal with clean-up stops the removed node's actions and callbacks for good.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // The node's scene, or null when it is in none.
    Scene* getScene() const;

    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    const std::string& getName() const;
    void setName(const std::string& name) { extras().name = name; }
    int getLocalZOrder() const { return m_nLocalZOrder; }
    // Moves the node among its siblings; among equal z it goes last.
    void setLocalZOrder(int z);

    // Geometry -------------------------------------------------------------------------------------
    // The position accessors are virtual so that a node whose place belongs to something else (a physics
    // body) can answer and take them itself; the node's own transform uses its stored position. The two
    // setters each store the position themselves (moving many nodes is a frame's busiest loop), so such a
    // node overrides both.
    virtual const Vec2& getPosition() const { return m_ptPosition; }
    virtual void setPosition(const Vec2& position) { setPosition(position.x, position.y); }
    virtual void setPosition(float x, float y)
    {
        if (m_ptPosition.x == x && m_ptPosition.y == y)
            return;
        m_ptPosition = {x, y};
        markTransformDirty();
    }
    // Both coordinates through the pointers; nothing unless both are given.
    virtual void getPosition(float* x, float* y) const;
    virtual float getPositionX() const { return m_ptPosition.x; }
    virtual float getPositionY() const { return m_ptPosition.y; }
    virtual void setPositionX(float x) { setPosition(Vec2{x, m_ptPosition.y}); }
    virtual void setPositionY(float y) { setPosition(Vec2{m_ptPosition.x, y}); }
    // The 2-D position with z = 0; a z given is dropped (the scene has no depth).
    virtual Vec3 getPosition3D() const { return {m_ptPosition.x, m_ptPosition.y, 0}; }
    virtual void setPosition3D(const Vec3& position) { setPosition(Vec2{position.x, position.y}); }
    const Vec2& getAnchorPoint() const { return m_ptAnchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    // The anchor in points: anchor * content size.
    Vec2 getAnchorPointInPoints() const;
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    void ignoreAnchorPointForPosition(bool ignore);
    // Virtual so that a widget whose content is not its own box (a scroll view's container) answers for it to
    // generic code too; the node's own transform and bounding box use the size it was given.
    virtual const Size& getContentSize() const { return m_szContentSize; }
    virtual void setContentSize(const Size& size);
    // Degrees; positive turns clockwise on screen.
    virtual float getRotation() const { return m_fRotation; }
    virtual void setRotation(float degrees)
    {
        if (m_fRotation == degrees)
            return;
        m_fRotation = degrees;
        markTransformDirty();
    }
    float getScale() const { return m_fScaleX; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    bool isVisible() const { return m_bVisible; }
    // A hidden node is not visited, so showing it again recomputes its transform from its parent's.
    virtual void setVisible(bool visible);

    // The content rectangle mapped into the parent's space (its axis-aligned hull).
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const
    {
        if ((m_nTransformFlags & (kTransformDirty | kTransformSetDirectly)) == kTransformDirty)
            computeNodeToParentTransform();
        return m_transform;
    }
    // Replaces the computed local transform until a geometry setter is called again.
    void setNodeToParentTransform(const AffineTransform& transform);
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Colour and opacity ---------------------------------------------------------------------------
    // Displayed colour and opacity are the node's own, multiplied by the parent's displayed values when
    // cascading is on for the parent.
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color);
    std::uint8_t getOpacity() const { return m_nOpacity; }
    virtual void setOpacity(std::uint8_t opacity);
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    std::uint8_t getDisplayedOpacity() const { return m_nDisplayedOpacity; }
    bool isCascadeColorEnabled() const { return m_bCascadeColor; }
    bool isCascadeOpacityEnabled() const { return m_bCascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    void setCascadeOpacityEnabled(bool on);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    // Life cycle -----------------------------------------------------------------------------------
    // A child added to a running node enters at once; it gets enter-transition-finished at once too, or
    // with its parent when the parent has not finished entering yet.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its subtree for good.
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // Actions ----------------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling -----------------------------------------------------------------------------------
    // update(dt) every frame, lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // First call after `delay`, then every `interval` seconds `repeat` more times.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Member-function forms, keyed by the member function itself.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0)
    {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, methodKey(method), interval, repeat, delay);
    }
    template <class T> void scheduleOnce(void (T::*method)(float), float delay)
    {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delay, methodKey(method));
    }
    template <class T> void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
    template <class T> bool isScheduled(void (T::*method)(float)) const { return isScheduled(methodKey(method)); }

    // Pauses this node's actions, callbacks and touch listeners until resume.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_bPaused; }

    // Drawing --------------------------------------------------------------------------------------
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    // Visits the node into the director's renderer as if its parent's space, seen through the given transform,
    // were the world: the node is drawn at its own position, scale and rotation (between a render target's
    // begin and end, for instance). Its next visit through its parent places it in the tree again.
    void visit(const AffineTransform& parentTransform = AffineTransform::identity());
    // Emits this node's own draw commands; a plain node draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    // The transform the last visit computed (node space to world space).
    const AffineTransform& getModelViewTransform() const { return m_modelView; }
    // Children sorted by z, ties by arrival.
    void sortAllChildren();
    // Whether sibling a is drawn before sibling b: the order sortAllChildren puts them in.
    static bool drawsBefore(const Node* a, const Node* b);
    // Moves on whenever a child is added, removed or reordered or a node is shown or hidden, in any tree: what
    // caches an order over a tree (the touch dispatcher) compares it to know the order still holds.
    static std::uint64_t getTreeRevision();

    // User data ------------------------------------------------------------------------------------
    Ref* getUserObject() const { return m_pExtras ? m_pExtras->userObject : nullptr; }
    void setUserObject(Ref* object) { assignRetained(extras().userObject, object); }
    void* getUserData() const { return m_pExtras ? m_pExtras->userData : nullptr; }
    void setUserData(void* data) { extras().userData = data; }
    // The placement rules ui::Helper::doLayout follows for this node (a ui::LayoutParameter the layout loader
    // attaches); retained, null for a node without rules.
    Ref* getLayoutParameter() const { return m_pExtras ? m_pExtras->layoutParameter : nullptr; }
    void setLayoutParameter(Ref* parameter) { assignRetained(extras().layoutParameter, parameter); }

    // For dumps and logs: the C++ class name of the node.
    std::string getTypeName() const;
    // The picture this node shows, if any (a file or a frame name), for dumps.
    virtual std::string getContentDescription() const { return {}; }

    // The initialisation step of the factories; false makes the factory return null.
    virtual bool init() { return true; }

protected:
    Node();
    // Called when colour or opacity changed, so that drawing nodes can refresh vertex colours.
    virtual void onDisplayedColorChanged() {}
    void markTransformDirty() { m_nTransformFlags = kTransformDirty | kTransformUpdated; }
    bool hasChildren() const { return !m_vChildren.empty(); }
    // The first step of a visit of a visible node: its model-view brought up to date; whether it changed.
    bool updateModelView(const AffineTransform& parentTransform, bool parentDirty)
    {
        bool dirty = parentDirty || (m_nTransformFlags & kTransformUpdated);
        if (dirty) {
            m_modelView = getNodeToParentTransform().concatUnder(parentTransform);
            m_nTransformFlags &= static_cast<std::uint8_t>(~kTransformUpdated);
        }
        return dirty;
    }
    template <class F> static std::string methodKey(F method)
    {
        std::string key = "method:";
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        static const char* digits = "0123456789abcdef";
        for (std::size_t i = 0; i < sizeof(method); ++i) {
            key += digits[bytes[i] >> 4];
            key += digits[bytes[i] & 15];
        }
        return key;
    }

    template <class T> static T* finishCreate(T* node)
    {
        if (node && node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }

private:
    // What few nodes are given, kept out of the object so that the fields every frame reads lie close together
    // (a sprite's in four cache lines).
    struct Extras {
        std::string name;
        Ref* userObject = nullptr; // retained
        void* userData = nullptr;
        Ref* layoutParameter = nullptr; // retained
    };
    Extras& extras();

    // Whether `child` may be added: not null, in no parent, not this node or an ancestor; logs why not.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void computeNodeToParentTransform() const;
    // The part of a visit past the node's own transform, for a node with children.
    void visitWithChildren(Renderer& renderer, bool dirty);
    void visitChild(Renderer& renderer, std::size_t i, bool dirty);

    // What moving, visiting and drawing touch every frame comes first, so that it shares the object's first
    // cache lines with the vtable pointer: a frame of many moving nodes is bound by those lines.
    Vec2 m_ptPosition;
    float m_fRotation = 0;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    int m_nLocalZOrder = 0;
    Vec2 m_ptAnchorPoint;
    Size m_szContentSize;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    // One byte, so that a geometry setter marks the transform with one store: the local transform is to be
    // computed again, was set directly (and is kept), and the model-view is to be computed again.
    enum : std::uint8_t { kTransformDirty = 1, kTransformSetDirectly = 2, kTransformUpdated = 4 };
    mutable std::uint8_t m_nTransformFlags = kTransformDirty | kTransformUpdated;
    mutable AffineTransform m_transform;
    AffineTransform m_modelView;
    Vector<Node> m_vChildren;

    Node* m_pParent = nullptr;
    int m_nTag = kInvalidTag;
    std::uint64_t m_nOrderOfArrival = 0;

    Color3B m_color;
    Color3B m_displayedColor;
    std::uint8_t m_nOpacity = 255;
    std::uint8_t m_nDisplayedOpacity = 255;
    bool m_bCascadeColor = false;
    bool m_bCascadeOpacity = false;

    bool m_bRunning = false;
    bool m_bEnterFinished = false; // between enter-transition-finished and exit
    bool m_bPaused = false;
    std::unique_ptr<Extras> m_pExtras;
};

} // namespace ve
