#pragma once
// The --stats figures of each scene and of each scene switch, for finding the frame that drops.
//
// A frame counts for the scene that ran it. A switch runs from the frame in which the change was asked for
// (the button's release, which builds the new scene) to the frame in which its transition ends; its worst
// frame is the figure that says whether a player sees a stutter, and "first frame" is how long it took, in
// frames of the fixed step and in CPU time, until the new scene was first drawn.
#include "DesktopHost.h"

#include <string>
#include <vector>

namespace ve {

class Scene;

class SceneStats {
public:
    struct SceneEntry {
        std::string name;
        FrameStats figures;
    };
    struct SwitchEntry {
        std::string from;
        std::string to;
        FrameStats figures;
        // Frames and CPU milliseconds from the request up to and including the new scene's first frame.
        unsigned framesToFirst = 0;
        double cpuMsToFirst = 0;
        bool shown = false;
    };

    // Takes in the frame just run: its main-thread CPU (input included), its wall time, draw calls and quads.
    void recordFrame(double cpuMs, double wallMs, unsigned drawCalls, unsigned quads);
    const std::vector<SceneEntry>& getScenes() const { return m_vScenes; }
    const std::vector<SwitchEntry>& getSwitches() const { return m_vSwitches; }
    // One line per scene and per switch, scenes first in the order they first ran.
    std::vector<std::string> lines() const;

    // What a scene is called in the figures: the class of its first child (each of the game's scenes is one
    // layer in a scene), else the scene's own class.
    static std::string nameOf(const Scene* scene);

private:
    FrameStats& sceneFigures(const std::string& name);

    std::vector<SceneEntry> m_vScenes;
    std::vector<SwitchEntry> m_vSwitches;
    const void* m_pLastScene = nullptr;
    const void* m_pOpenSwitch = nullptr; // the transition of the switch under way
    std::string m_strLastName;
};

} // namespace ve
