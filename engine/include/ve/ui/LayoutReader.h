#pragma once
// Builds a node tree from a layout file: the JSON format of docs/LAYOUT-FORMAT.md (plain nodes, sprites,
// buttons and check boxes with their placement rules), whatever the file's extension says.
//
// A file that cannot be read or breaks the format (bad JSON, a missing or unknown kind, a value of the wrong
// type, a tag that is not an integer, an unknown key, another version) gives one log line naming the file and
// the fault, and no tree. A picture that cannot be loaded is not a fault of the layout: the texture cache
// logs it and the element shows nothing.
#include <string>

namespace ve {
class Node;
}

namespace ve::ui {

class LayoutReader {
public:
    // The file is found through the search paths. The tree is autoreleased, its root unplaced: give the root
    // a content size and call Helper::doLayout.
    static Node* createNodeWithFile(const std::string& name);
    // The same from the text of a layout; `name` stands for the source in log lines.
    static Node* createNodeWithString(const std::string& text, const std::string& name);
};

} // namespace ve::ui
