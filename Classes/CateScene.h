#pragma once
// The cake studio. Not open yet: it shows its background and leads back to the menu.
#include "KitchenPlaceholder.h"

namespace ve {
class Scene;
}

class CateScene : public KitchenPlaceholder {
public:
    static ve::Scene* scene();
    static CateScene* create();
    bool init() override;

private:
    CateScene() = default;
};
