#include "PaiScene.h"

#include "SceneHelpers.h"

ve::Scene* PaiScene::scene()
{
    return createSceneWithLayer<PaiScene>();
}

PaiScene* PaiScene::create()
{
    return finishCreate(new PaiScene());
}

bool PaiScene::init()
{
    return initWithMusic("sound/pai_bgmusic.mp3");
}
