/*
 * A scene is as large as the window and is placed by its corner, not its anchor.
 */
#include "ve/scene/Scene.h"

#include "ve/scene/Director.h"

namespace ve {

Scene* Scene::create()
{
    return finishCreate(new Scene());
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace ve
