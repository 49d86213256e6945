#pragma once
// A kitchen that is not open yet: its background, its music, the music switch and a home button back to
// the menu, so that every menu button leads somewhere.
#include "ve/scene/Layer.h"

class KitchenPlaceholder : public ve::Layer {
public:
    void onEnter() override;

protected:
    KitchenPlaceholder() = default;
    bool initWithMusic(const char* track);

private:
    const char* m_pMusic = nullptr;
};
