// Mock-ups of the scenes, built from the positions the game uses, to judge how the pictures fit together.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace artgen {

// A node as the engine lays it out: position of the anchor in the parent's content space (y up), clockwise
// rotation in degrees, children drawn behind the parent when their z is negative.
struct MockNode {
    std::string picture; // file path, bare file name or frame name; empty for a plain node
    double x = 0, y = 0;
    double sx = 1, sy = 1;
    double rotation = 0;
    double ax = 0.5, ay = 0.5;
    bool flipX = false;
    int z = 0;
    std::vector<MockNode> children;

    MockNode& add(MockNode child)
    {
        children.push_back(std::move(child));
        return children.back();
    }
};

using PictureLookup = std::function<cairo_surface_t*(const std::string& name)>;

MockNode sprite(const std::string& picture, double x, double y, int z = 0, double scale = 1);
// Content size of a picture, {0, 0} when unknown.
std::pair<double, double> pictureSize(const PictureLookup& lookup, const std::string& name);
bool writeMock(const MockNode& root, double w, double h, const PictureLookup& lookup, const std::string& path);

// Every scene mock-up ("mock-turkey1.png" ...), written into dir.
bool writeSceneMocks(const PictureLookup& lookup, const std::string& dir);

} // namespace artgen
