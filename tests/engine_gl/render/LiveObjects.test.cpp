/*
 * Builds one scene out of many kinds of drawing node, runs it through a fade, replaces it with an
 * empty scene, and then checks that the count of live Ref objects is back where it started. Two GL
 * texture names noted along the way are checked with the driver as well, since an object count
 * alone says nothing about GL memory. The baseline and the final count are both taken with the
 * texture cache emptied, so cached pictures cannot tip the comparison.
 */
#include "GLFixture.h"

#include "ve/actions/ProgressActions.h"
#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"
#include "ve/ui/Scale9Sprite.h"

#include <vector>

using namespace ve;

class LiveObjects : public GLFixture {};

// Every kind of drawing node, drawn through a transition and dropped with its scene, leaves no object and no GL
// texture behind.
TEST_F(LiveObjects, EveryDrawingNodeGoesWhenItsSceneDoes)
{
    std::string file = writePicture("p.png", Picture(16, 16, kRed));
    // Frames drain the pool, so drawing one first keeps objects still waiting there out of the
    // baseline.
    drawFrame();
    TextureCache::getInstance()->removeAllTextures();
    std::size_t before = Ref::liveObjectCount();
    std::vector<GLuint> textures;
    {
        Scene* s = Scene::create();
        Sprite* sprite = Sprite::create(file);
        s->addChild(sprite);
        Animation* animation = Animation::create();
        // The two frames are opposite 8 x 8 quarters of the 16 x 16 picture and share its texture.
        animation->addSpriteFrame(SpriteFrame::createWithTexture(sprite->getTexture(), Rect(0, 0, 8, 8)));
        animation->addSpriteFrame(SpriteFrame::createWithTexture(sprite->getTexture(), Rect(8, 8, 8, 8)));
        animation->setDelayPerUnit(0.05f);
        animation->setRestoreOriginalFrame(true);
        sprite->runAction(Animate::create(animation));
        ClippingNode* clip = ClippingNode::create(Sprite::create(file));
        clip->setAlphaThreshold(0.5f);
        clip->addChild(LayerColor::create(kBlue, 20, 20));
        s->addChild(clip);
        ProgressTimer* timer = ProgressTimer::create(Sprite::create(file));
        timer->runAction(ProgressTo::create(1, 100));
        s->addChild(timer);
        RenderTexture* target = RenderTexture::create(32, 32);
        target->begin();
        // This sprite gets no parent: it is visited by hand, between begin and end, so that it
        // lands in the target.
        Sprite::create(file)->visit();
        target->end();
        s->addChild(target);
        // Plain GL names are kept because the sprite and the target should be gone by the time
        // they are checked.
        textures = {sprite->getTexture()->getName(), target->getTexture()->getName()};
        MenuItemImage* image = MenuItemImage::create(file, file, [](Ref*) {});
        image->setPressTint(true);
        MenuItemToggle* toggle = MenuItemToggle::createWithCallback([](Ref*) {}, MenuItemImage::create(file, file),
                                                                    MenuItemImage::create(file, file), nullptr);
        toggle->setPosition(50, 50);
        s->addChild(Menu::create(image, toggle, nullptr));
        s->addChild(ui::Button::create(file, file));
        s->addChild(ui::CheckBox::create(file, file));
        s->addChild(Scale9Sprite::create(file));
        Director::getInstance()->replaceScene(TransitionFade::create(0.1f, s));
        for (int i = 0; i < 20; ++i)
            drawFrame();
        // With this the filled scene stops running, and the following frames let the switch happen
        // and the pool drain. The raw pointers above must not be used from here on.
        Director::getInstance()->replaceScene(Scene::create());
        for (int i = 0; i < 3; ++i)
            drawFrame();
    }
    // The cache shares the picture's texture, which would otherwise outlive the scene and spoil
    // both checks below.
    TextureCache::getInstance()->removeAllTextures();
    // The empty scene now running stands in for the fixture's.
    EXPECT_EQ(Ref::liveObjectCount(), before);
    for (GLuint name : textures)
        EXPECT_FALSE(glIsTexture(name)) << name;
}
