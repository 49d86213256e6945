#pragma once
// The layer of a kitchen that runs its steps on one screen (the turkey and the pie kitchens): the kitchen
// background, one step node per step (tags 10, 11, 12, all at the origin), the slide that takes a finished step
// off to the left, the music switch and home button at the top right of every step's button bar, the
// kitchen's own music, started when the scene is entered, and the oven's timer, which each kitchen ends with its
// own cooked dish.
#include "Control.h"
#include "Oven.h"

#include "ve/scene/Layer.h"
#include "ve/ui/MenuItem.h"

#include <functional>

namespace ve {
class MenuItemImage;
class MenuItemToggle;
} // namespace ve

class KitchenLayer : public ve::Layer {
public:
    static constexpr int kStepCount = 3;
    // Step n's node has tag kFirstStepTag + n - 1.
    static constexpr int kFirstStepTag = 10;
    static constexpr float kSlideDuration = 0.4f;

    void onEnter() override;

    // The oven's timer: the knob's value-changed handler, the per-frame watch of the knob until it is let go
    // with time on it, and the 0.1 s countdown, which calls rotateDone when the time is up.
    void rotateValueChanged(ve::Ref* sender, Control::EventType event);
    void update(float dt) override;
    void countDown(float dt);
    // The cooked dish, the done sound and the open door, and the button that leads on.
    virtual void rotateDone() = 0;

    Oven m_oven;

protected:
    KitchenLayer(const char* music, const Oven::Config& oven) : m_oven(oven), m_pMusic(music) {}

    // The oven in the step node, its per-frame watch scheduled where its build order says.
    void buildOven(ve::Node* step);

    // The layer's own initialisation, the background (z 0) filling the window and the step nodes (z 1).
    bool initKitchen();
    // Null for a step outside 1 to 3 or a node the kitchen has dropped.
    ve::Node* getStepNode(int step) const;

    // Slides a finished step's node left by `widths` window widths, then runs `then`; with `remove` the node
    // leaves the layer after that.
    void slideStep(ve::Node* node, float widths, const std::function<void()>& then, bool remove);

    // The button bar's corner: the music switch in the top right corner and the home button left of it,
    // placed but not yet in a menu (each kitchen adds them in its own order). Either is null when its
    // picture is missing.
    struct CornerButtons {
        ve::MenuItemToggle* pMusic = nullptr;
        ve::MenuItemImage* pHome = nullptr;
    };
    CornerButtons createCornerButtons(const ve::MenuCallback& onMusic, const ve::MenuCallback& onHome) const;
    // What a further button of the bar goes left of: home, or the switch when home's picture is missing.
    static ve::Node* leftmostOf(const CornerButtons& corner);

    // The music switch's work: index 0 is on.
    static void switchMusic(ve::Ref* toggle);
    // All effects stop; the menu fades in.
    static void goHome();
    // The meal table fades in.
    static void goToTable();

private:
    const char* m_pMusic;
};
