#include "CateScene.h"

#include "ve/scene/Scene.h"

ve::Scene* CateScene::scene()
{
    ve::Scene* scene = ve::Scene::create();
    if (CateScene* layer = CateScene::create())
        scene->addChild(layer);
    return scene;
}

CateScene* CateScene::create()
{
    return finishCreate(new CateScene());
}

bool CateScene::init()
{
    return initWithMusic("sound/cate_bgmusic.mp3");
}
