/*
 * Keeps the scene tree and walks it for drawing, for entering and leaving, and for colour and
 * opacity. Geometry setters only mark the transform dirty and the matrix is computed later, while
 * colour and opacity are pushed down to the children at once. Actions and callbacks are kept by
 * the director's managers under the node's address, and are handed over paused unless the node is
 * running and not paused itself. Callbacks may change the tree during a walk, so the life cycle
 * walks go over copies of the child list.
 */
#include "ve/scene/Node.h"

#include "ve/actions/Action.h"
#include "ve/actions/ActionManager.h"
#include "ve/base/Log.h"
#include "ve/base/Scheduler.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <numbers>
#include <typeinfo>

namespace ve {

// Node::schedule hands its repeat count to the scheduler as it is.
static_assert(Node::kRepeatForever == Scheduler::kRepeatForever);

namespace {
// Shared by all nodes and only ever raised, so a child added or reordered later sorts after its
// siblings of equal z.
std::uint64_t g_nextArrival = 0;
// Raised when children are added, detached or reordered and when visibility changes, in any tree.
// Comparing two values of it tells whether something remembered about the trees may be out of
// date; moving a node does not count.
std::uint64_t g_treeRevision = 0;
// How far ahead among its siblings a visit asks for a node's memory, and how much of it: a sprite's fields that
// drawing reads end within its first 256 bytes.
constexpr std::size_t kVisitAhead = 4;
constexpr std::size_t kVisitPrefetchBytes = 256;

Scheduler* scheduler()
{
    return Director::getInstance()->getScheduler();
}
ActionManager* actions()
{
    return Director::getInstance()->getActionManager();
}
} // namespace

Node::Node() = default;

Node* Node::create()
{
    return finishCreate(new Node());
}

Node::~Node()
{
    // The managers know this node by its address, so their entries have to go before the memory
    // does, or a later tick would call into a dead node.
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // Children kept alive elsewhere survive without a parent.
    if (!m_vChildren.empty())
        ++g_treeRevision;
    for (Node* child : m_vChildren)
        child->m_pParent = nullptr;
    // Dropping the references may destroy children, so their parent pointers had to be reset
    // first.
    m_vChildren.clear();
    if (m_pExtras) {
        safeRelease(m_pExtras->userObject);
        safeRelease(m_pExtras->layoutParameter);
    }
}

// The rarely used fields are allocated on first write; readers such as getName test m_pExtras
// instead, so that reading costs no memory.
Node::Extras& Node::extras()
{
    if (!m_pExtras)
        m_pExtras = std::make_unique<Extras>();
    return *m_pExtras;
}

const std::string& Node::getName() const
{
    // Gives nodes without extras something that outlives the call to return by reference.
    static const std::string noName;
    return m_pExtras ? m_pExtras->name : noName;
}

// Children ---------------------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // A null child is passed on with default values, so that canAdopt reports it instead of this
    // line reading through it.
    addChild(child, child ? child->m_nLocalZOrder : 0, child ? child->m_nTag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->m_nTag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!canAdopt(child))
        return;
    // Written only after canAdopt has agreed, so a refused child keeps its old tag.
    child->m_nTag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!canAdopt(child))
        return;
    child->extras().name = name;
    insertChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const
{
    // Each assertion is followed by a plain test, so the child is still refused where an assertion
    // lets the program go on.
    VE_ASSERT(child != nullptr, "addChild: null child");
    if (!child)
        return false;
    VE_ASSERT(child->m_pParent == nullptr, "addChild: child already has a parent");
    if (child->m_pParent)
        return false;
    // A node among its own descendants would close a loop that every walk up or down the tree runs round.
    bool ancestor = false;
    // Only a node without a parent gets this far, so the danger is a root added below itself. With
    // A over B over C, adding A to C walks C, B, A and finds it.
    for (const Node* node = this; node && !ancestor; node = node->m_pParent)
        ancestor = node == child;
    VE_ASSERT(!ancestor, "addChild: the child is this node or one of its ancestors");
    return !ancestor;
}

void Node::insertChild(Node* child, int z)
{
    m_vChildren.pushBack(child);
    ++g_treeRevision;
    child->m_nLocalZOrder = z;
    child->m_nOrderOfArrival = ++g_nextArrival;
    child->m_pParent = this;
    child->markTransformDirty();
    // Sorting waits until the next visit, so a run of adds costs one sort.
    m_bReorderChildDirty = true;
    // Done before onEnter, so the child enters with its final colours. A parent that does not
    // cascade passes 255 and white, which leave the child's own values unchanged.
    child->updateDisplayedOpacity(m_bCascadeOpacity ? m_nDisplayedOpacity : 255);
    child->updateDisplayedColor(m_bCascadeColor ? m_displayedColor : Color3B::white());
    if (m_bRunning) {
        child->onEnter();
        // While this node is still entering (a scene building its content in onEnter, or during a
        // transition), the child finishes entering with it rather than now and again then.
        if (m_bEnterFinished)
            child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const
{
    // Looks at direct children only. If several share the tag, the first in list order wins, and a
    // sort can change that order.
    for (Node* child : m_vChildren)
        if (child->m_nTag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : m_vChildren)
        if (child->getName() == name)
            return child;
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->m_pParent)
        node = node->m_pParent;
    // The loop ends at the root, which is no Scene when the tree is detached; the cast then gives
    // null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent)
        m_pParent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    if (child->m_pParent == this)
        detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    // Keep the child alive through its exit callbacks even if this was its last reference.
    child->retain();
    // The exit callbacks and cleanup run while the child is still linked, so they can still reach
    // the parent and the scene.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->m_pParent = nullptr;
    ++g_treeRevision;
    // Looked up only now, because the callbacks may have shifted the list or already taken the
    // child out of it, in which case the index is negative.
    std::ptrdiff_t now = m_vChildren.indexOf(child);
    if (now >= 0)
        m_vChildren.erase(static_cast<std::size_t>(now));
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // removeChild edits m_vChildren, so the loop needs its own list. A child that a callback has
    // meanwhile moved elsewhere is left alone by the parent test in removeChild.
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        removeChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->m_pParent != this)
        return;
    child->m_nLocalZOrder = localZOrder;
    // A new arrival number puts the child last among siblings of its z, even when the z itself
    // stays the same.
    child->m_nOrderOfArrival = ++g_nextArrival;
    m_bReorderChildDirty = true;
    ++g_treeRevision;
}

void Node::setLocalZOrder(int z)
{
    // The parent has to know, or it would not sort again. Without a parent the value is just kept,
    // and addChild without a z picks it up later.
    if (m_pParent)
        m_pParent->reorderChild(this, z);
    else
        m_nLocalZOrder = z;
}

void Node::sortAllChildren()
{
    if (!m_bReorderChildDirty)
        return;
    // The pointers are permuted in place, so sorting neither retains nor releases a child.
    auto& v = const_cast<std::vector<Node*>&>(m_vChildren.data());
    std::stable_sort(v.begin(), v.end(), drawsBefore);
    m_bReorderChildDirty = false;
}

std::uint64_t Node::getTreeRevision()
{
    return g_treeRevision;
}

void Node::setVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    // Visits pass over a hidden node, so it may have missed moves of its ancestors. The flag marks
    // its model view as outdated for the next visit.
    if (visible)
        m_nTransformFlags |= kTransformUpdated;
    m_bVisible = visible;
    ++g_treeRevision;
}

bool Node::drawsBefore(const Node* a, const Node* b)
{
    // Lower z draws first and arrival breaks ties: z -1 with arrival 20 comes before z 0 with
    // arrival 7, which comes before z 0 with arrival 9.
    if (a->m_nLocalZOrder != b->m_nLocalZOrder)
        return a->m_nLocalZOrder < b->m_nLocalZOrder;
    return a->m_nOrderOfArrival < b->m_nOrderOfArrival;
}

// Geometry ---------------------------------------------------------------------------------------------

void Node::getPosition(float* x, float* y) const
{
    if (!x || !y)
        return;
    *x = m_ptPosition.x;
    *y = m_ptPosition.y;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (m_ptAnchorPoint == anchor)
        return;
    m_ptAnchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    // The anchor is a fraction of the size: (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return {m_ptAnchorPoint.x * m_szContentSize.width, m_ptAnchorPoint.y * m_szContentSize.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    if (m_bIgnoreAnchorPointForPosition == ignore)
        return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (m_szContentSize == size)
        return;
    m_szContentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy)
{
    m_fScaleX = sx;
    m_fScaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx)
{
    m_fScaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy)
{
    m_fScaleY = sy;
    markTransformDirty();
}

void Node::computeNodeToParentTransform() const
{
    // With the anchor ignored, the position places the node's origin corner, which is then also
    // the pivot for rotation and scale.
    Vec2 anchor = m_bIgnoreAnchorPointForPosition ? Vec2{} : getAnchorPointInPoints();
    // The minus sign makes positive angles turn clockwise with y pointing up: at 90 degrees c is
    // about 0 and s is -1, so the x axis ends up pointing down.
    float radians = -m_fRotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    // translate(position) * rotate * scale * translate(-anchor)
    AffineTransform t{c * m_fScaleX, s * m_fScaleX, -s * m_fScaleY, c * m_fScaleY, 0, 0};
    // Chosen so that the anchor lands on the position. With position (100, 50), anchor (20, 10),
    // scale 2 and no rotation, the offset is (60, 30), and the point (20, 10) maps to (40 + 60, 20
    // + 30).
    t.tx = m_ptPosition.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_ptPosition.y - (t.b * anchor.x + t.d * anchor.y);
    m_transform = t;
    // Only the dirty bit is cleared. The others stay, so asking for the matrix between two visits
    // does not lose what they record.
    m_nTransformFlags &= static_cast<std::uint8_t>(~kTransformDirty);
}

void Node::setNodeToParentTransform(const AffineTransform& transform)
{
    m_transform = transform;
    // Assigned rather than combined, which drops a pending dirty bit; otherwise the given matrix
    // would be replaced by one computed from position, rotation and scale.
    m_nTransformFlags = kTransformSetDirectly | kTransformUpdated;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each parent's matrix goes in front, so a point passes through this node's transform first
    // and the root's last. Nothing is taken from the last visit, so the result also holds before
    // the node was ever drawn.
    for (const Node* p = m_pParent; p; p = p->m_pParent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const
{
    // The box is in the parent's coordinates and covers this node's own size, without its
    // children.
    return getNodeToParentTransform().apply(Rect{0, 0, m_szContentSize.width, m_szContentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor instead of the corner: the centre of a node anchored at (0.5, 0.5)
    // comes out as (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return convertToNodeSpaceAR(touch->getLocation());
}

// Colour and opacity -------------------------------------------------------------------------------------

void Node::setColor(const Color3B& color)
{
    m_color = color;
    // Starts again from the node's own colour and the parent's displayed one, so repeated changes
    // do not pile up rounding errors.
    Color3B parent = (m_pParent && m_pParent->m_bCascadeColor) ? m_pParent->m_displayedColor : Color3B::white();
    updateDisplayedColor(parent);
}

void Node::setOpacity(std::uint8_t opacity)
{
    m_nOpacity = opacity;
    std::uint8_t parent = (m_pParent && m_pParent->m_bCascadeOpacity) ? m_pParent->m_nDisplayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    m_displayedColor = {static_cast<std::uint8_t>(m_color.r * parentColor.r / 255),
                        static_cast<std::uint8_t>(m_color.g * parentColor.g / 255),
                        static_cast<std::uint8_t>(m_color.b * parentColor.b / 255)};
    onDisplayedColorChanged();
    // Children get the product and not the raw colour, so each level multiplies in everything
    // above it.
    if (m_bCascadeColor)
        for (Node* child : m_vChildren)
            child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // A value of 128 under a parent displayed at 128 gives 16384 / 255 = 64, while a parent at 255
    // changes nothing.
    m_nDisplayedOpacity = static_cast<std::uint8_t>(m_nOpacity * parentOpacity / 255);
    onDisplayedColorChanged();
    if (m_bCascadeOpacity)
        for (Node* child : m_vChildren)
            child->updateDisplayedOpacity(m_nDisplayedOpacity);
}

void Node::setCascadeColorEnabled(bool on)
{
    m_bCascadeColor = on;
    // Switching off sends white down, which gives the children their own colours back; switching
    // on tints them at once.
    Color3B mine = on ? m_displayedColor : Color3B::white();
    for (Node* child : m_vChildren)
        child->updateDisplayedColor(mine);
}

void Node::setCascadeOpacityEnabled(bool on)
{
    m_bCascadeOpacity = on;
    std::uint8_t mine = on ? m_nDisplayedOpacity : 255;
    for (Node* child : m_vChildren)
        child->updateDisplayedOpacity(mine);
}

// Life cycle --------------------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the walk, so a child added by a callback enters through insertChild. It is not in
    // the copied list and so does not enter twice.
    m_bRunning = true;
    m_bEnterFinished = false;
    // Children entered from here may be removed by their own onEnter; walk a retained copy.
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        if (child->m_pParent == this)
            child->onEnter();
    // A node paused by hand before it entered stays paused until resume is called.
    if (!m_bPaused)
        resume();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the walk, so children added during it finish entering in insertChild, as the
    // copied list does not hold them.
    m_bEnterFinished = true;
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        if (child->m_pParent == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        if (child->m_pParent == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    // The managers are paused directly, because pause() would also set m_bPaused and the node
    // would then stay still after its next onEnter.
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    // Cleared before the children leave, so a child added by one of their callbacks does not enter
    // a node that is on its way out.
    m_bRunning = false;
    m_bEnterFinished = false;
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        if (child->m_pParent == this)
            child->onExit();
}

void Node::cleanup()
{
    // Removes what onExit merely pauses, so a node used again after this must start its actions
    // and callbacks anew.
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node> children = m_vChildren;
    for (Node* child : children)
        child->cleanup();
}

void Node::pause()
{
    // Affects this node alone; its children keep running.
    m_bPaused = true;
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume()
{
    // Remembered even outside a running scene, where onEnter will later do the actual resuming.
    m_bPaused = false;
    if (!m_bRunning)
        return;
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// Actions -----------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    VE_ASSERT(action != nullptr, "runAction: null action");
    if (!action)
        return nullptr;
    // Outside a running scene the action is added paused and starts with the resume in onEnter.
    actions()->addAction(action, this, !m_bRunning || m_bPaused);
    return action;
}

void Node::stopAllActions()
{
    actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actions()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actions()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actions()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return actions()->getNumberOfRunningActionsInTarget(this);
}

// Scheduling --------------------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a bare pointer to this node, which is valid only because the destructor
    // unschedules it.
    scheduler()->scheduleUpdate(this, priority, !m_bRunning || m_bPaused, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_bRunning || m_bPaused, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler()->unscheduleAllForTarget(this);
}

// Drawing -----------------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!m_bVisible)
        return;
    // The result is handed to the children as their parentDirty, so they learn that the matrix
    // above them has changed.
    bool dirty = updateModelView(parentTransform, parentDirty);
    // Most nodes of a busy scene are leaves (sprites): they only draw.
    if (m_vChildren.empty())
        draw(renderer, m_modelView);
    else
        visitWithChildren(renderer, dirty);
}

void Node::visitWithChildren(Renderer& renderer, bool dirty)
{
    if (m_bReorderChildDirty)
        sortAllChildren();
    // Read afresh for every child: a child's visit may change this node's children.
    const auto& children = m_vChildren.data();
    std::size_t i = 0;
    // Relies on the sorted order. With z values -1, 0 and 2, this loop visits the first child and
    // stops, the node draws itself, and the second loop goes on with the same index.
    for (; i < children.size() && children[i]->m_nLocalZOrder < 0; ++i)
        visitChild(renderer, i, dirty);
    draw(renderer, m_modelView);
    for (; i < children.size(); ++i)
        visitChild(renderer, i, dirty);
}

void Node::visitChild(Renderer& renderer, std::size_t i, bool dirty)
{
    // A scene of many small nodes is bound by fetching them from memory: ask for a sibling a few places on while
    // this one is visited.
    const auto& children = m_vChildren.data();
    // With ten children, the visit to index 3 asks for index 7, and from index 6 on there is
    // nothing left to ask for.
    if (i + kVisitAhead < children.size()) {
        const char* ahead = reinterpret_cast<const char*>(children[i + kVisitAhead]);
        // Four requests, at offsets 0, 64, 128 and 192. A prefetch is only a hint and does not
        // fault.
        for (std::size_t offset = 0; offset < kVisitPrefetchBytes; offset += 64)
            __builtin_prefetch(ahead + offset);
    }
    children[i]->visit(renderer, m_modelView, dirty);
}

void Node::visit(const AffineTransform& parentTransform)
{
    visit(*Director::getInstance()->getRenderer(), parentTransform, true);
    // The model views now rest on the caller's matrix, so this node is marked for the next
    // ordinary visit to work them out again.
    m_nTransformFlags |= kTransformUpdated;
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::getTypeName() const
{
    // Node has virtual methods, so this names the actual derived class.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc. The text has been copied by now, and freeing
    // null after a failure does nothing.
    std::free(demangled);
    return name;
}

} // namespace ve
