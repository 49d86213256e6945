#pragma once
// The turkey kitchen. Not open yet: it shows its background and leads back to the menu.
#include "KitchenPlaceholder.h"

namespace ve {
class Scene;
}

class TurkeyScene : public KitchenPlaceholder {
public:
    static ve::Scene* scene();
    static TurkeyScene* create();
    bool init() override;

private:
    TurkeyScene() = default;
};
