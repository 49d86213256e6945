#pragma once
// The running scene as JSON, for scripted runs and tests that look at what is on screen without reading
// pixels. Besides the node tree, other modules (sound, settings, the game's state) add named sections of
// their own that every dump carries.
//
// A node: {"class", "tag", "name", "z", "position": [x, y], "anchor": [x, y], "size": [w, h],
// "bounds": [x, y, w, h] (world space), "scale": [sx, sy], "rotation", "visible", "opacity",
// "color": [r, g, b], "picture" (file or frame name, "" for none), "actions" (running actions),
// "children": [...]}.
// A dump: {"frame": total frames, "winSize": [w, h], "scene": node or null, <section name>: section, ...}.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ve {

class Node;

using DumpSection = std::function<nlohmann::json()>;

// Adds or replaces a section; the names "frame", "winSize" and "scene" are taken by the dump itself.
bool registerDumpSection(const std::string& name, DumpSection section);
// For owners that build their JSON as text: the text is parsed at each dump (unparsable text dumps as null).
bool registerDumpSectionText(const std::string& name, std::function<std::string()> section);
void unregisterDumpSection(const std::string& name);
std::vector<std::string> dumpSectionNames();

nlohmann::json dumpNode(const Node& node);
nlohmann::json dumpRunningScene();
// The dump as indented text; invalid UTF-8 in names is replaced rather than failing.
std::string dumpRunningSceneText();
// Writes the dump to a file; false (with one log line) when the file cannot be written.
bool writeSceneDump(const std::string& path);

} // namespace ve
