#include "JuiceScene.h"

#include "ve/scene/Scene.h"

ve::Scene* JuiceScene::scene()
{
    ve::Scene* scene = ve::Scene::create();
    if (JuiceScene* layer = JuiceScene::create())
        scene->addChild(layer);
    return scene;
}

JuiceScene* JuiceScene::create()
{
    return finishCreate(new JuiceScene());
}

bool JuiceScene::init()
{
    return initWithMusic("sound/juice_bgmusic.mp3");
}
