#include "JuiceScene.h"

#include "SceneHelpers.h"

ve::Scene* JuiceScene::scene()
{
    return createSceneWithLayer<JuiceScene>();
}

JuiceScene* JuiceScene::create()
{
    return finishCreate(new JuiceScene());
}

bool JuiceScene::init()
{
    return initWithMusic("sound/juice_bgmusic.mp3");
}
