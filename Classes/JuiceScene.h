#pragma once
// The juice bar. Not open yet: it shows its background and leads back to the menu.
#include "KitchenPlaceholder.h"

namespace ve {
class Scene;
}

class JuiceScene : public KitchenPlaceholder {
public:
    static ve::Scene* scene();
    static JuiceScene* create();
    bool init() override;

private:
    JuiceScene() = default;
};
