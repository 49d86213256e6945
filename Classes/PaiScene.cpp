#include "PaiScene.h"

#include "ve/scene/Scene.h"

ve::Scene* PaiScene::scene()
{
    ve::Scene* scene = ve::Scene::create();
    if (PaiScene* layer = PaiScene::create())
        scene->addChild(layer);
    return scene;
}

PaiScene* PaiScene::create()
{
    return finishCreate(new PaiScene());
}

bool PaiScene::init()
{
    return initWithMusic("sound/pai_bgmusic.mp3");
}
