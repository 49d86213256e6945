#pragma once
// Timed changes of a progress timer's percentage. On a target that is no progress timer they do nothing.
#include "ve/actions/Action.h"

namespace ve {

// From the percentage at start to the given one.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float duration, float percentage);
    float m_fTo;
    float m_fFrom = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

private:
    ProgressFromTo(float duration, float from, float to);
    float m_fFrom;
    float m_fTo;
};

} // namespace ve
