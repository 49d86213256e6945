#pragma once
// The root of what is on screen. A scene ignores its anchor point and spans the window.
#include "ve/scene/Node.h"

namespace ve {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace ve
