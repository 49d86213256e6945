/*
 * Sorts frame timings into figures per scene name and entries per scene change, and turns both
 * into text lines. For each frame, recordFrame looks at the director's running scene to decide
 * whether the frame belongs to a steady scene or to an open change. A change stays open across
 * calls until a frame is recorded without a transition.
 */
#include "SceneStats.h"

#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionScene.h"

#include <algorithm>
#include <cstdio>

namespace ve {

std::string SceneStats::nameOf(const Scene* scene)
{
    if (!scene)
        return "none";
    const Vector<Node>& children = scene->getChildren();
    // Scenes whose first child has the same type share one name, and so one set of figures.
    return children.empty() ? scene->getTypeName() : children.at(0)->getTypeName();
}

FrameStats& SceneStats::sceneFigures(const std::string& name)
{
    auto it = std::find_if(m_vScenes.begin(), m_vScenes.end(), [&](const SceneEntry& e) { return e.name == name; });
    if (it != m_vScenes.end())
        return it->figures;
    m_vScenes.push_back({name, {}});
    return m_vScenes.back().figures;
}

void SceneStats::recordFrame(double cpuMs, double wallMs, unsigned drawCalls, unsigned quads)
{
    Scene* running = Director::getInstance()->getRunningScene();
    auto* transition = dynamic_cast<TransitionScene*>(running);
    // While the same transition runs, the pointers match and no second entry is added; a different
    // one opens its own entry even if the one before was never closed.
    if (transition && transition != m_pOpenSwitch) {
        m_pOpenSwitch = transition;
        const Scene* out = transition->getOutScene();
        m_vSwitches.push_back({out ? nameOf(out) : m_strLastName, nameOf(transition->getInScene()), {}});
    } else if (!transition && !m_pOpenSwitch && m_pLastScene && running != m_pLastScene) {
        // A change without a transition: this frame built the new scene and drew it.
        m_vSwitches.push_back({m_strLastName, nameOf(running), {}});
        m_pOpenSwitch = running;
    }
    if (m_pOpenSwitch) {
        SwitchEntry& change = m_vSwitches.back();
        change.figures.record(cpuMs, drawCalls, quads, wallMs);
        // Adds up the frames until the new scene shows, that frame included: if the progress
        // reaches the mark in the fifth frame, framesToFirst is 5.
        if (!change.shown) {
            ++change.framesToFirst;
            change.cpuMsToFirst += cpuMs;
            change.shown = !transition || transition->getProgress() >= TransitionScene::kInSceneShownAt;
        }
        // Leaves the last scene and its name as they were before the transition.
        if (transition)
            return;
        // The transition ended in this frame (or there was none): the new scene ran it.
        m_pOpenSwitch = nullptr;
    } else {
        sceneFigures(nameOf(running)).record(cpuMs, drawCalls, quads, wallMs);
    }
    m_pLastScene = running;
    // Kept as text, since the scene itself may be gone when the next change is recorded.
    m_strLastName = nameOf(running);
}

std::vector<std::string> SceneStats::lines() const
{
    std::vector<std::string> out;
    char line[320];
    for (const SceneEntry& scene : m_vScenes) {
        const FrameStats& f = scene.figures;
        std::snprintf(line, sizeof line,
                      "scene %s: frames %u, CPU per frame avg %.3f ms, max %.3f ms, wall max %.3f ms, draw calls "
                      "avg %.1f, max %u",
                      scene.name.c_str(), f.frames, f.averageCpuMs(), f.maxCpuMs, f.maxWallMs, f.averageDrawCalls(),
                      f.maxDrawCalls);
        out.emplace_back(line);
    }
    for (const SwitchEntry& change : m_vSwitches) {
        const FrameStats& f = change.figures;
        std::snprintf(line, sizeof line,
                      "switch %s -> %s: worst frame CPU %.3f ms, wall %.3f ms; first drawn after %u frames, "
                      "%.3f ms CPU; frames %u, draw calls max %u",
                      change.from.c_str(), change.to.c_str(), f.maxCpuMs, f.maxWallMs, change.framesToFirst,
                      change.cpuMsToFirst, f.frames, f.maxDrawCalls);
        out.emplace_back(line);
    }
    return out;
}

} // namespace ve
