#pragma once
// A full-window layer that claims (and swallows) every touch offered to it and counts them: put under other
// touch handlers, it shows which touches they let through.
#include "ve/scene/Layer.h"

class CountingLayer : public ve::Layer {
public:
    static CountingLayer* create()
    {
        CountingLayer* layer = finishCreate(new CountingLayer());
        if (layer)
            layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(ve::Touch*, ve::Event*) override
    {
        ++began;
        return true;
    }

    int began = 0;
};
