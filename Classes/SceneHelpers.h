#pragma once
// What every scene of the game builds the same way: its scene with one layer in it.
#include "ve/scene/Scene.h"

// An empty scene holding one new layer made by T's factory; the scene stays empty when the layer cannot be made,
// so that a scene change never receives null. Each scene class's own `scene()` returns this.
template <class T> ve::Scene* createSceneWithLayer()
{
    ve::Scene* scene = ve::Scene::create();
    if (T* layer = T::create())
        scene->addChild(layer);
    return scene;
}
