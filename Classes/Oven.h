#pragma once
// The oven of the kitchens: the oven body with its tray, the timer knob, the light and the door, and the
// timer logic behind them. The turkey and the pie kitchens build the same oven in a step node of their own
// and drive it from four methods of their own (the knob's value-changed handler, the per-frame step, the
// 0.1 s countdown tick and the done step); what differs between the two kitchens is the oven's Config.
//
// The player turns the knob (at most half a turn) and lets go; the light goes on and the knob winds back
// by a fixed step every tick; at zero the kitchen shows its cooked dish and the door opens.
#include "Control.h"

#include "ve/base/RefPtr.h"
#include "ve/events/EventListener.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"

#include <functional>

namespace ve {
class Node;
} // namespace ve

class ControlPotentiometer;

class Oven {
public:
    struct Config {
        int nOvenTag;
        int nTrayTag;
        int nKnobTag;
        int nLightTag;
        int nDoorTag;
        // The turkey builds tray and light before the door; the pie builds knob and door first.
        bool bTrayFirst;
        // Taken off the knob's value at every tick.
        float fCountdownStep;
    };
    // 12.5 s for the longest setting.
    static const Config kTurkey;
    // 6.25 s for the longest setting.
    static const Config kPie;

    // A half turn of the knob.
    static constexpr float kLongestSetting = 0.5f;
    // A knob let go at this value or below does not start the oven.
    static constexpr float kStartThreshold = 0.01f;
    static constexpr float kTickInterval = 0.1f;

    explicit Oven(const Config& config) : m_config(config) {}
    ~Oven();
    Oven(const Oven&) = delete;
    Oven& operator=(const Oven&) = delete;

    // Starts decoding the oven's pictures in the background and keeps them, so that building it later draws
    // at once instead of loading them then (the cache lets go of pictures that nothing holds).
    void startLoading();
    // Builds the oven into the step node (z 2), knob change handler registered for `target`. `scheduleStep`
    // runs at the point of building where the kitchen schedules its per-frame step. The oven sprite, or null
    // (one log line, nothing built) when its picture is missing; missing knob, light or door pictures leave
    // those parts out.
    ve::Sprite* build(ve::Node* stepNode, ve::Ref* target, Control::Handler onKnobChanged,
                      const std::function<void()>& scheduleStep);

    // Null before building.
    ve::Sprite* getOven() const { return m_pOven.get(); }
    ve::Sprite* getTray() const;
    ControlPotentiometer* getKnob() const;
    ve::Sprite* getLight() const;
    ve::Sprite* getDoor() const;

    // The knob's value-changed work: a setting beyond half a turn snaps back to half a turn.
    void clampKnob();
    // The per-frame watch. While the knob is held at zero it plays the turning sound (every frame); true once
    // the knob has been let go with more than the threshold on it.
    bool watchKnob();
    // The countdown has started: light on, the oven's working and countdown sounds.
    void switchOn();
    // At a tick: true, with the knob set to zero, once the time has run out.
    bool isTimeUp();
    // At a tick, after the time-up check: the knob winds back one step (its clamp keeps it at zero).
    void runDown();
    // The done sound in place of the oven's working sound.
    void playDoneSound();
    // Light off; the door opens once and stays open.
    void openDoor();

private:
    void addTray();
    void addKnob(ve::Ref* target, Control::Handler onKnobChanged);
    void addLight();
    void addDoor();
    void listenForForeground();

    Config m_config;
    // From switching on to done: the working sound loops, and comes back with the app's foreground.
    bool m_bWorking = false;
    ve::RefPtr<ve::EventListenerCustom> m_pForegroundListener;
    // Retained so that a kitchen that leaves the step node behind cannot leave the oven dangling.
    ve::RefPtr<ve::Sprite> m_pOven;
    ve::RefPtr<ve::Texture2D> m_pPictures; // loaded ahead of the building
};
