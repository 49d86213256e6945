#pragma once
// The game's guide for the monkey (--monkey): every scene the menu leads to and the deep states random input
// seldom reaches (a roasted turkey, a baked pie, a decorated cake, a juice poured, the table with every dish), each
// reached as a player would, by presses on the menu's buttons and the kitchens' own controls; the table's full state is
// served through the game state as the kitchens hand it over. It names where the game is for the monkey's report.
#include "ve/math/Vec2.h"
#include "ve/platform/MonkeyGuide.h"

#include <string>
#include <vector>

namespace ve {
class Node;
}

class MonkeyTour : public ve::MonkeyGuide {
public:
    std::string describeState() override;
    std::vector<std::string> places() override;
    bool leadTo(const std::string& place, ve::MonkeyHands& hands) override;
    bool isButton(const ve::Node* node) const override;
    bool isWayOut(const ve::Node* node) const override;

private:
    // The menu, through a fade as the home buttons give it; then a scene through its menu button.
    bool toMenu(ve::MonkeyHands& hands);
    bool toScene(int menuTag, ve::MonkeyHands& hands);
    bool roastTurkey(ve::MonkeyHands& hands);
    bool bakePie(ve::MonkeyHands& hands);
    bool pourJuice(ve::MonkeyHands& hands);
    bool decorateCake(ve::MonkeyHands& hands);
    bool serveFullTable(ve::MonkeyHands& hands);
    static void press(const ve::Node* node, ve::MonkeyHands& hands);
    static void turnKnob(const ve::Node* knob, ve::MonkeyHands& hands);
    // An item of a scrolling picker: its column dragged until the item shows, then a tap.
    static void choose(ve::Node* view, ve::Node* item, ve::MonkeyHands& hands);
};
