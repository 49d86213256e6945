#include "CateScene.h"

#include "SceneHelpers.h"

ve::Scene* CateScene::scene()
{
    return createSceneWithLayer<CateScene>();
}

CateScene* CateScene::create()
{
    return finishCreate(new CateScene());
}

bool CateScene::init()
{
    return initWithMusic("sound/cate_bgmusic.mp3");
}
