#pragma once
// Actions that happen at once: show, hide, flip, call a function, remove the target from its parent.
#include "ve/actions/Action.h"

#include <functional>

namespace ve {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Hide() = default;
};

// Mirrors a Flippable target (a sprite) horizontally, or not.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

private:
    explicit FlipX(bool flipped) : m_bFlipped(flipped) {}
    bool m_bFlipped;
};

// Mirrors a Flippable target (a sprite) vertically, or not.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

private:
    explicit FlipY(bool flipped) : m_bFlipped(flipped) {}
    bool m_bFlipped;
};

// Calls a function, with or without the target node. The function may stop actions, start others or
// remove and destroy the target: the action manager keeps the target alive until its step returns.
class CallFunc : public ActionInstant {
public:
    // Null (and a log line) for an empty function.
    static CallFunc* create(std::function<void()> function);
    static CallFunc* create(std::function<void(Node*)> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    CallFunc() = default;
    std::function<void()> m_fnCallback;
    std::function<void(Node*)> m_fnCallbackWithNode;
};

// Removes the target from its parent, by default with clean-up (its actions and callbacks stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override { return clone(); }
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : m_bCleanup(cleanup) {}
    bool m_bCleanup;
};

} // namespace ve
