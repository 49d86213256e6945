#include "TurkeyScene.h"

#include "ve/scene/Scene.h"

ve::Scene* TurkeyScene::scene()
{
    ve::Scene* scene = ve::Scene::create();
    if (TurkeyScene* layer = TurkeyScene::create())
        scene->addChild(layer);
    return scene;
}

TurkeyScene* TurkeyScene::create()
{
    return finishCreate(new TurkeyScene());
}

bool TurkeyScene::init()
{
    return initWithMusic("sound/turkey_bgmusic.mp3");
}
