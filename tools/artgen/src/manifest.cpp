/*
 * Checks a manifest, a text file of required assets, against an index of existing ones and counts
 * the faults. checkManifest reads it line by line, expands numbered names and looks them up
 * according to the line's kind. The scene, defs and plist lines build up a Scene that later frame
 * and anim lines are checked against, so their order matters. Layout lines go to checkLayout,
 * which tests the JSON tree for required elements and pictures. Faults are printed to stderr and
 * counted, and the check moves on to the next line.
 */
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "build.hpp"

namespace artgen {

namespace {

const char* const kSearchFolders[] = {"res",   "paiScene",   "animations", "btn",       "cateScene", "eatScene",
                                      "fonts", "juiceScene", "kaoxiang",   "mainScene", "sound",     "turkeyScene"};

// A name with a slash is first tried as a full path; after that, any name is tried under each
// search folder. A bare name matches only directly inside one of those folders.
bool findFile(const Index& index, const std::string& name)
{
    if (name.find('/') != std::string::npos && index.files.count(name))
        return true;
    for (const char* folder : kSearchFolders)
        if (index.files.count(std::string(folder) + "/" + name))
            return true;
    return false;
}

bool isRange(const std::string& s, int& first, int& last)
{
    return std::sscanf(s.c_str(), "%d..%d", &first, &last) == 2 && s.find("..") != std::string::npos;
}

// Turns a name followed by a range into one name per number, both ends included, with the name as
// the format: 1..3 gives three names. used says how many arguments the range took, so the caller's
// next one is args[used] either way.
std::vector<std::string> expand(const std::string& name, const std::vector<std::string>& args, std::size_t& used)
{
    int first, last;
    used = 0;
    if (!args.empty() && isRange(args[0], first, last)) {
        used = 1;
        std::vector<std::string> out;
        for (int i = first; i <= last; ++i)
            out.push_back(fmt(name.c_str(), i));
        return out;
    }
    return {name};
}

// What the manifest lines read so far have listed for the current scene; a new scene line starts
// it afresh.
struct Scene {
    std::string name;
    std::vector<std::string> defs;
    std::vector<std::string> plists;
};

bool sceneHasFrame(const Index& index, const Scene& scene, const std::string& frame)
{
    auto inAtlas = [&](const std::string& plist) {
        auto it = index.atlasFrames.find(plist);
        return it != index.atlasFrames.end() && it->second.count(frame);
    };
    for (const std::string& p : scene.plists)
        if (inAtlas(p))
            return true;
    // Definitions bring atlases of their own, so a frame also counts when it lies in one of those.
    for (const std::string& d : scene.defs) {
        auto it = index.defsPlists.find(d);
        if (it == index.defsPlists.end())
            continue;
        for (const std::string& p : it->second)
            if (inAtlas(p))
                return true;
    }
    return false;
}

// Returns -1 when the scene's definitions lack the animation, as distinct from 0 for one without
// frames. If several define it, the last listed wins: 6 frames and then 8 give 8.
int sceneAnimFrames(const Index& index, const Scene& scene, const std::string& anim)
{
    int frames = -1;
    for (const std::string& d : scene.defs) {
        auto it = index.defsAnims.find(d);
        if (it == index.defsAnims.end())
            continue;
        auto a = it->second.find(anim);
        if (a != it->second.end())
            frames = a->second;
    }
    return frames;
}

// Gathers buttons by tag and picture names from the whole tree. deepest ends as the largest depth
// of a button, with the root at 0; buttons without a tag share the key -1.
void collect(const nlohmann::json& node, int depth, std::map<int, std::string>& buttonTags, int& deepest,
             std::vector<std::string>& images)
{
    const std::string kind = node.value("kind", "");
    if (kind == "button") {
        buttonTags[node.value("tag", -1)] = kind;
        deepest = std::max(deepest, depth);
    }
    for (const char* key : {"image", "normal", "pressed", "disabled", "background", "cross"})
        if (node.contains(key) && node[key].is_string())
            images.push_back(node[key]);
    if (node.contains("children"))
        for (const auto& child : node["children"])
            collect(child, depth + 1, buttonTags, deepest, images);
}

int checkLayout(const Index& index, const std::string& path)
{
    auto it = index.textFiles.find(path);
    if (it == index.textFiles.end()) {
        std::fprintf(stderr, "artgen: manifest: layout %s is missing\n", path.c_str());
        return 1;
    }
    const nlohmann::json doc = nlohmann::json::parse(it->second, nullptr, false);
    if (doc.is_discarded() || !doc.contains("root")) {
        std::fprintf(stderr, "artgen: manifest: layout %s does not parse\n", path.c_str());
        return 1;
    }
    int faults = 0;
    const nlohmann::json& root = doc["root"];
    bool title = false, checkBox = false;
    // The title and the check box must be direct children of the root, whereas collect finds
    // buttons at any depth.
    for (const auto& child : root.value("children", nlohmann::json::array())) {
        title |= child.value("kind", "") == "sprite" && child.value("tag", -1) == 11;
        checkBox |= child.value("kind", "") == "checkbox" && child.value("tag", -1) == 16 &&
                    child.value("name", "") == "CheckBox_1";
    }
    std::map<int, std::string> buttons;
    int deepest = 0;
    std::vector<std::string> images;
    collect(root, 0, buttons, deepest, images);
    auto fault = [&](const std::string& what) {
        std::fprintf(stderr, "artgen: manifest: layout %s: %s\n", path.c_str(), what.c_str());
        ++faults;
    };
    if (!title)
        fault("no title sprite with tag 11 under the root");
    if (!checkBox)
        fault("no check box \"CheckBox_1\" with tag 16 under the root");
    for (int tag : {13, 17, 18, 19, 20, 21, 22})
        if (!buttons.count(tag))
            fault("no button with tag " + std::to_string(tag));
    // Depth 3 means two nodes between root and button: root 0, node 1, node 2, button 3.
    if (deepest < 3)
        fault("no button nested inside plain nodes");
    for (const std::string& image : images)
        if (!findFile(index, image))
            fault("picture " + image + " is not drawn");
    return faults;
}

} // namespace

int checkManifest(const Index& index, const std::string& manifestPath)
{
    std::ifstream in(manifestPath);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read manifest %s\n", manifestPath.c_str());
        return 1;
    }
    int missing = 0;
    Scene scene;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "artgen: manifest:%d (%s): %s\n", lineNo, scene.name.c_str(), what.c_str());
        ++missing;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A hash marks a comment only in the first column.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, name, word;
        words >> kind >> name;
        std::vector<std::string> args;
        while (words >> word)
            args.push_back(word);
        if (kind.empty())
            continue;
        std::size_t used = 0;
        const std::vector<std::string> names = expand(name, args, used);
        if (kind == "scene") {
            scene = Scene{name, {}, {}};
        } else if (kind == "defs") {
            // The name is kept even when the index lacks it; lookups skip it, so frames and
            // animations found nowhere else are reported as well.
            scene.defs.push_back(name);
            if (!index.defsPlists.count(name))
                fail("animation definitions " + name + " are missing");
        } else if (kind == "plist") {
            scene.plists.push_back(name);
            if (!index.atlasFrames.count(name))
                fail("atlas " + name + " is missing");
        } else if (kind == "image") {
            for (const std::string& n : names)
                if (!findFile(index, n))
                    fail("picture " + n + " is missing");
        } else if (kind == "frame") {
            // A named atlas is the only one searched, whatever the scene lists. In NAME 1..3 ATLAS
            // the range takes args[0], so the atlas is args[1].
            const std::string atlas = args.size() > used ? args[used] : "";
            for (const std::string& n : names) {
                if (!atlas.empty()) {
                    auto it = index.atlasFrames.find(atlas);
                    if (it == index.atlasFrames.end() || !it->second.count(n))
                        fail("frame " + n + " is not in " + atlas);
                } else if (!sceneHasFrame(index, scene, n)) {
                    fail("frame " + n + " is not registered");
                }
            }
        } else if (kind == "anim") {
            // The optional argument is the least number of frames. Its default of 1 makes an
            // animation defined with 0 frames fail too.
            const int min = args.size() > used ? std::atoi(args[used].c_str()) : 1;
            for (const std::string& n : names) {
                const int frames = sceneAnimFrames(index, scene, n);
                if (frames < 0)
                    fail("animation " + n + " is not defined");
                else if (frames < min)
                    fail("animation " + n + " has " + std::to_string(frames) + " frames, needs " + std::to_string(min));
            }
        } else if (kind == "layout") {
            missing += checkLayout(index, name);
        } else if (kind != "sound") {
            // Sound lines are accepted without a lookup.
            fail("unknown kind " + kind);
        }
    }
    return missing;
}

} // namespace artgen
