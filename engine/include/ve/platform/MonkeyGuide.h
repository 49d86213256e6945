#pragma once
// What a game tells the monkey (Monkey.h) about itself: where it is, the places worth reaching (every scene and
// the deep states that random input alone would seldom reach), how a player gets there, and which of its own
// nodes are buttons. The monkey lends the guide its hands, so that the way there is real input too.
#include "ve/math/Vec2.h"

#include <string>
#include <vector>

namespace ve {

class Node;

// One finger and the clock, as a guide may use them. Every phase counts as an event of the run.
class MonkeyHands {
public:
    virtual ~MonkeyHands() = default;
    virtual void down(Vec2 point) = 0;
    virtual void move(Vec2 point) = 0;
    virtual void up(Vec2 point) = 0;
    // Down, a frame, up, a frame.
    virtual void tap(Vec2 point) = 0;
    // Frames on the fixed 1/60 s clock.
    virtual void wait(float seconds) = 0;
};

class MonkeyGuide {
public:
    virtual ~MonkeyGuide() = default;
    // A short name of where the game is ("menu", "turkey kitchen: oven"); "" while a scene changes.
    virtual std::string describeState() = 0;
    // The places the guide can lead to, in the order a tour visits them.
    virtual std::vector<std::string> places() = 0;
    // Takes the game to one of places() as a player would; false when it did not get there.
    virtual bool leadTo(const std::string& place, MonkeyHands& hands) = 0;
    // A node of the game's own kind that a player would press (menu items and layout widgets are known already).
    virtual bool isButton(const Node* node) const = 0;
    // A button that leaves the place for good (home): the monkey presses it seldom, or it would spend its
    // run on the way back.
    virtual bool isWayOut(const Node* node) const = 0;
    // The game has wandered off the place the guide last led it to, and should be led back to it soon. A guide
    // whose tour lets the game wander (walking the scenes is the point) answers false.
    virtual bool isAstray() { return false; }
};

} // namespace ve
