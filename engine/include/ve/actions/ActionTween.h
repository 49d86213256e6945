#pragma once
// A tween of a named property that the target applies itself: each step calls the target's
// updateTweenAction with the current value and the property's key, and the last step passes exactly the
// end value. The target must implement ActionTweenDelegate; any other target logs one line and is left
// alone.
#include "ve/actions/Action.h"

#include <string>

namespace ve {

class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    ActionTween* clone() const override;
    // From the end value back to the start value.
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ActionTween(float duration, const std::string& key, float from, float to);
    std::string m_strKey;
    float m_fFrom;
    float m_fTo;
    ActionTweenDelegate* m_pDelegate = nullptr;
};

} // namespace ve
