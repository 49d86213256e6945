/*
 * Writes the running scene as JSON that can be compared between runs: the frame count, the window
 * size, the node tree in drawing order and one entry per registered section. Sections are
 * callbacks kept in one registry sorted by name, and they run when a dump is made, not when they
 * are registered. The text and file functions build on dumpRunningScene.
 */
#include "ve/scene/SceneDump.h"

#include "ve/base/Log.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace ve {

namespace {

const char* kTag = "dump";

std::map<std::string, DumpSection>& sections()
{
    // Created on first use, so code that registers during static initialisation does not depend on
    // the order of source files.
    static std::map<std::string, DumpSection> registry;
    return registry;
}

bool isReservedName(const std::string& name)
{
    // dumpRunningScene writes these keys itself, and a section of the same name would overwrite
    // them.
    return name == "frame" || name == "winSize" || name == "scene";
}

// Floats are rounded so that 0.1f dumps as 0.1 and dumps compare as text across runs.
double num(float value)
{
    // Widened to double, 0.1f is about 0.1000000015; times 10000 it rounds to 1000, and dividing
    // gives 0.1.
    double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return rounded == 0 ? 0.0 : rounded; // no "-0.0"
}

nlohmann::json pair(float a, float b)
{
    return nlohmann::json::array({num(a), num(b)});
}

} // namespace

bool registerDumpSection(const std::string& name, DumpSection section)
{
    if (name.empty() || isReservedName(name) || !section) {
        VE_LOGE(kTag, "cannot register dump section \"%s\"", name.c_str());
        return false;
    }
    // Registering a name again replaces its earlier section.
    sections()[name] = std::move(section);
    return true;
}

bool registerDumpSectionText(const std::string& name, std::function<std::string()> section)
{
    // Wrapped in the lambda below, an empty function would look callable, so it is passed on as
    // null and refused there.
    if (!section)
        return registerDumpSection(name, nullptr);
    return registerDumpSection(name, [name, section = std::move(section)]() {
        // The last argument turns exceptions off, so bad text comes back as a discarded value and
        // the section dumps as null.
        nlohmann::json parsed = nlohmann::json::parse(section(), nullptr, false);
        if (parsed.is_discarded()) {
            VE_LOGE(kTag, "dump section \"%s\" is not valid JSON", name.c_str());
            return nlohmann::json();
        }
        return parsed;
    });
}

void unregisterDumpSection(const std::string& name)
{
    sections().erase(name);
}

std::vector<std::string> dumpSectionNames()
{
    std::vector<std::string> names;
    for (const auto& [name, section] : sections())
        names.push_back(name);
    return names;
}

nlohmann::json dumpNode(const Node& node)
{
    const Size& size = node.getContentSize();
    Rect world = node.getNodeToWorldTransform().apply(Rect{0, 0, size.width, size.height});
    const Color3B& color = node.getColor();
    nlohmann::json out = {
        {"class", node.getTypeName()},
        {"tag", node.getTag()},
        {"name", node.getName()},
        {"z", node.getLocalZOrder()},
        {"position", pair(node.getPositionX(), node.getPositionY())},
        {"anchor", pair(node.getAnchorPoint().x, node.getAnchorPoint().y)},
        {"size", pair(size.width, size.height)},
        {"bounds", nlohmann::json::array(
                       {num(world.origin.x), num(world.origin.y), num(world.size.width), num(world.size.height)})},
        {"scale", pair(node.getScaleX(), node.getScaleY())},
        {"rotation", num(node.getRotation())},
        {"visible", node.isVisible()},
        {"opacity", node.getOpacity()},
        {"color", nlohmann::json::array({color.r, color.g, color.b})},
        {"picture", node.getContentDescription()},
        {"actions", node.getNumberOfRunningActions()},
    };
    // In drawing order, also when the next visit has yet to sort the children after an add or a reorder.
    std::vector<const Node*> ordered(node.getChildren().begin(), node.getChildren().end());
    // Sorts a copy with the comparison that visits use, so dumping leaves the tree as it was.
    std::sort(ordered.begin(), ordered.end(), Node::drawsBefore);
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : ordered)
        children.push_back(dumpNode(*child));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json dumpRunningScene()
{
    Director* director = Director::getInstance();
    Size win = director->getWinSize();
    nlohmann::json out = {{"frame", director->getTotalFrames()}, {"winSize", pair(win.width, win.height)}};
    Scene* scene = director->getRunningScene();
    out["scene"] = scene ? dumpNode(*scene) : nlohmann::json();
    // A section must not unregister itself from its callback, as this loop is standing on its map
    // entry.
    for (const auto& [name, section] : sections())
        out[name] = section();
    return out;
}

std::string dumpRunningSceneText()
{
    // Text that is not valid UTF-8, such as a broken node name, gets replacement characters
    // instead of making the dump throw.
    return dumpRunningScene().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool writeSceneDump(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file << dumpRunningSceneText();
    // One test covers both a file that did not open and a stream that failed during the write.
    if (!file) {
        VE_LOGE(kTag, "cannot write the scene dump to %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace ve
