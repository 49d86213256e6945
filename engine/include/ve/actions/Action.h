#pragma once
// The action base types. An action changes its target over time while the target runs. Timed actions map
// elapsed time to t in [0, 1] and call update(t); the last step is always update(1), so a timed action ends
// exactly on its end value, and a zero-length one completes in the frame it starts.
#include "ve/base/Ref.h"

namespace ve {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that can run on another target (autoreleased).
    virtual Action* clone() const = 0;
    // The opposite action (autoreleased), or null when the action has none.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds of the running scene.
    virtual void step(float dt);
    virtual void update(float t);
    // The action manager calls this when it takes the action off its target before the action is done,
    // for instance from a callback inside it. Composites pass it on to their parts and then run nothing
    // more. It touches no target, so it is safe while the target is being destroyed.
    virtual void cancel() { m_bCancelled = true; }
    bool isCancelled() const { return m_bCancelled; }

    Node* getTarget() const { return m_pTarget; }
    void setTarget(Node* target) { m_pTarget = target; }
    Node* getOriginalTarget() const { return m_pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    Action() = default;
    // Wraps a new action for a factory: autoreleased.
    template <class T> static T* finish(T* action)
    {
        action->autorelease();
        return action;
    }

    Node* m_pTarget = nullptr;
    Node* m_pOriginalTarget = nullptr;
    int m_nTag = kInvalidTag;
    bool m_bCancelled = false;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

protected:
    float m_fDuration = 0;
};

// An action that runs over its duration; update(t) receives the fraction of time elapsed.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(m_dElapsed); }

    // Whether `time` has reached `mark`, allowing for the rounding of summed frame times: six steps of
    // 1/60 s reach 0.1 s.
    static bool hasReached(double time, double mark) { return time >= mark - 1e-6 * (1 + mark); }
    // from + (to - from) * t, but exactly `to` at t = 1 whatever the rounding of (to - from): what lets every
    // timed action end on its end value.
    static float interpolate(float from, float to, float t) { return t >= 1 ? to : from + (to - from) * t; }

protected:
    void initWithDuration(float duration);

    // Summed in double: float sums of frame times drift by whole frames over a few seconds.
    double m_dElapsed = 0;
    bool m_bFirstTick = true;
};

// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    bool isDone() const override { return m_bDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool m_bDone = false;
};

} // namespace ve
