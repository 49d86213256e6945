#pragma once
// Actions made of actions: one after another (Sequence), all at once (Spawn), a number of times (Repeat)
// or for ever (RepeatForever). They hold their parts retained.
//
// A part is started when it is reached, so a "By" part adds to the value it finds then. Time flows on
// across parts within a frame: a part that ends mid-frame hands the rest of the frame to the next one, and
// instant and zero-length parts complete in the frame they are reached. When a part's callback stops the
// composite (or destroys its target), nothing more of it runs.
#include "ve/actions/Action.h"
#include "ve/base/RefPtr.h"
#include "ve/base/Vector.h"

#include <initializer_list>
#include <vector>

namespace ve {

class Sequence : public ActionInterval {
public:
    // Null (and a log line) when the list is empty or holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    Sequence* clone() const override;
    // The parts reversed, last first; null when a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    const Vector<FiniteTimeAction>& getActions() const { return m_vActions; }

private:
    Sequence() = default;
    void initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction> m_vActions;
    std::vector<double> m_vStarts; // when each part begins
    std::size_t m_nCurrent = 0;
    bool m_bCurrentStarted = false;
};

// Runs its parts together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    // Null (and a log line) when the list is empty or holds a null action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    // Every part reversed; a shorter part waits first, so that the reverse is the run played backwards.
    // Null when a part has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    const Vector<FiniteTimeAction>& getActions() const { return m_vActions; }

private:
    Spawn() = default;
    void initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction> m_vActions;
    std::vector<bool> m_vDone;
};

// Runs its part `times` times in a row; each run starts it again, so a "By" part adds up.
class Repeat : public ActionInterval {
public:
    // Null (and a log line) for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    FiniteTimeAction* getInnerAction() const { return m_pInner.get(); }
    unsigned getTimes() const { return m_nTimes; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> m_pInner;
    unsigned m_nTimes;
    unsigned m_nDone = 0;
    bool m_bInnerStarted = false;
};

// Runs its part again and again until stopped; never done. A zero-length part runs once a frame.
class RepeatForever : public Action {
public:
    // Null (and a log line) for a null action.
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void cancel() override;
    FiniteTimeAction* getInnerAction() const { return m_pInner.get(); }

private:
    explicit RepeatForever(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> m_pInner;
    double m_dElapsed = 0; // within the current run of the part
    bool m_bInnerStarted = false;
};

} // namespace ve
