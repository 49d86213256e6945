/*
 * Applies layout rules down a node tree, parent before children, so that a stretched node passes
 * its new size on to its own children.
 */
#include "ve/ui/Helper.h"

#include "ve/scene/Node.h"
#include "ve/ui/LayoutParameter.h"

namespace ve::ui {

void Helper::doLayout(Node* root)
{
    if (!root)
        return;
    const Size& size = root->getContentSize();
    for (Node* child : root->getChildren()) {
        if (auto* parameter = dynamic_cast<LayoutParameter*>(child->getLayoutParameter()))
            parameter->apply(child, size);
        doLayout(child);
    }
}

} // namespace ve::ui
