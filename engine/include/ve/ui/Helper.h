#pragma once
// The layout helper: places a tree built from a layout file for the size its caller gave the root.
namespace ve {
class Node;
}

namespace ve::ui {

class Helper {
public:
    // Top-down: every node under `root` that carries a LayoutParameter is resized and moved for its parent's
    // current content size before its own children are placed, so children follow their resized parents.
    // The root itself keeps the size and place its caller gave it. A null root does nothing.
    static void doLayout(Node* root);
};

} // namespace ve::ui
