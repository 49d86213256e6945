#include "Tool.h"

namespace {

// Visits the node, then each child's subtree in child order. Each child list is copied first, so handlers
// that later change the tree cannot disturb a walk.
template <class Visit> void walk(ve::Node* node, const Visit& visit)
{
    visit(node);
    ve::Vector<ve::Node> children = node->getChildren();
    for (ve::Node* child : children)
        walk(child, visit);
}

} // namespace

void Tool::addButtonTouchEventListener(ve::Node* root, const ButtonHandler& handler)
{
    if (!root)
        return;
    walk(root, [&](ve::Node* node) {
        if (auto* button = dynamic_cast<ve::ui::Button*>(node)) {
            button->addTouchEventListener(handler);
            button->setPressedActionEnabled(true);
        }
    });
}

void Tool::addCheckBoxTouchEventListener(ve::Node* root, const CheckBoxHandler& handler)
{
    if (!root)
        return;
    walk(root, [&](ve::Node* node) {
        if (auto* box = dynamic_cast<ve::ui::CheckBox*>(node))
            box->addEventListener(handler);
    });
}
