/*
 * Feeds a changing number to a node under a string key. When started it looks for the
 * ActionTweenDelegate interface on the target; each update then hands over the interpolated value
 * together with the key, and the target decides what the key means.
 */
#include "ve/actions/ActionTween.h"

#include "ve/base/Log.h"
#include "ve/scene/Node.h"

namespace ve {

ActionTween::ActionTween(float duration, const std::string& key, float from, float to)
    : m_strKey(key), m_fFrom(from), m_fTo(to)
{
    initWithDuration(duration);
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to)
{
    return finish(new ActionTween(duration, key, from, to));
}

ActionTween* ActionTween::clone() const
{
    return create(m_fDuration, m_strKey, m_fFrom, m_fTo);
}

ActionTween* ActionTween::reverse() const
{
    return create(m_fDuration, m_strKey, m_fTo, m_fFrom);
}

void ActionTween::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The target's type is checked once, here. A target without the interface is logged and leaves
    // a null delegate, which update skips.
    m_pDelegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (!m_pDelegate)
        VE_LOGE("actions", "ActionTween \"%s\": %s takes no tweens", m_strKey.c_str(), target->getTypeName().c_str());
}

void ActionTween::update(float t)
{
    if (m_pDelegate)
        m_pDelegate->updateTweenAction(interpolate(m_fFrom, m_fTo, t), m_strKey);
}

} // namespace ve
