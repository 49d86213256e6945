/*
 * Actions that do their whole work in a single update and ignore the progress passed to it:
 * showing, hiding, flipping, calling a function and removing the target. Creation, cloning and
 * reversing go through the create methods, so a copy carries the same settings and no target. The
 * flips need a target that is also Flippable; the others work on a plain Node.
 */
#include "ve/actions/InstantActions.h"

#include "ve/base/Log.h"
#include "ve/scene/Flippable.h"
#include "ve/scene/Node.h"

namespace ve {

namespace {
const char* kTag = "actions";

// A cast from Node across to the Flippable interface. Null, after a warning that names the action,
// means the caller leaves the target as it is.
Flippable* flippable(Node* target, const char* action)
{
    auto* f = dynamic_cast<Flippable*>(target);
    if (!f)
        VE_LOGW(kTag, "%s: %s cannot flip", action, target->getTypeName().c_str());
    return f;
}
} // namespace

Show* Show::create()
{
    return finish(new Show());
}

Show* Show::clone() const
{
    return create();
}

// The reverse is a plain Hide: it does not bring back the visibility the node had before Show ran.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    m_pTarget->setVisible(true);
}

Hide* Hide::create()
{
    return finish(new Hide());
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    m_pTarget->setVisible(false);
}

FlipX* FlipX::create(bool flipped)
{
    return finish(new FlipX(flipped));
}

FlipX* FlipX::clone() const
{
    return create(m_bFlipped);
}

FlipX* FlipX::reverse() const
{
    return create(!m_bFlipped);
}

void FlipX::update(float)
{
    if (Flippable* f = flippable(m_pTarget, "FlipX"))
        f->setFlippedX(m_bFlipped);
}

FlipY* FlipY::create(bool flipped)
{
    return finish(new FlipY(flipped));
}

FlipY* FlipY::clone() const
{
    return create(m_bFlipped);
}

FlipY* FlipY::reverse() const
{
    return create(!m_bFlipped);
}

void FlipY::update(float)
{
    if (Flippable* f = flippable(m_pTarget, "FlipY"))
        f->setFlippedY(m_bFlipped);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    // Refused here because update calls whichever function is set without checking the second one.
    // Callers get null instead of an action.
    if (!function) {
        VE_LOGE(kTag, "CallFunc: empty function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_fnCallback = std::move(function);
    return finish(action);
}

CallFunc* CallFunc::create(std::function<void(Node*)> function)
{
    if (!function) {
        VE_LOGE(kTag, "CallFunc: empty function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_fnCallbackWithNode = std::move(function);
    return finish(action);
}

CallFunc* CallFunc::clone() const
{
    // The create methods set one of the two functions, so when the first is empty the second is
    // the one to copy.
    return m_fnCallback ? create(m_fnCallback) : create(m_fnCallbackWithNode);
}

void CallFunc::update(float)
{
    if (m_fnCallback)
        m_fnCallback();
    else
        m_fnCallbackWithNode(m_pTarget);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return finish(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(m_bCleanup);
}

void RemoveSelf::update(float)
{
    m_pTarget->removeFromParentAndCleanup(m_bCleanup);
}

} // namespace ve
