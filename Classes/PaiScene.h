#pragma once
// The pie kitchen. Not open yet: it shows its background and leads back to the menu.
#include "KitchenPlaceholder.h"

namespace ve {
class Scene;
}

class PaiScene : public KitchenPlaceholder {
public:
    static ve::Scene* scene();
    static PaiScene* create();
    bool init() override;

private:
    PaiScene() = default;
};
