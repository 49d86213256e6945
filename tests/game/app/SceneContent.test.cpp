// What a scene's animation files and atlases hold goes with the scene: through the game's own 0.6 s fade, the
// old scene keeps its sheets while it is still drawn, and afterwards only what the new scene draws or shares
// is left in the texture cache.
#include "GameFixture.h"

#include "AnimatePacker.h"
#include "CateScene.h"
#include "EatScene.h"
#include "MainScene.h"
#include "TurkeyScene.h"

#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool cached(const char* picture)
{
    return ve::TextureCache::getInstance()->getTextureForKey(picture) != nullptr;
}

// The frames of every sprite below `root` whose texture is `sheet`.
void spritesOnSheet(ve::Node* root, const ve::Texture2D* sheet, std::vector<ve::Sprite*>& out)
{
    for (ve::Node* child : root->getChildren()) {
        if (auto* sprite = dynamic_cast<ve::Sprite*>(child); sprite && sprite->getTexture() == sheet)
            out.push_back(sprite);
        spritesOnSheet(child, sheet, out);
    }
}

} // namespace

class SceneContentTest : public GameFixture {
protected:
    void fadeTo(ve::Scene* scene)
    {
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, scene));
    }
};

TEST_F(SceneContentTest, TheKitchensSheetsStayWhileItFadesOutAndTheTablesSharedSheetStaysAfter)
{
    runScene(TurkeyScene::scene());
    step(2);
    ASSERT_TRUE(cached("animations/oven.png"));
    ASSERT_TRUE(cached("turkeyScene/turkeyItems.png"));
    ASSERT_NE(AnimatePacker::getInstance()->getAnimation("doorOpen"), nullptr);

    shared::getInstance()->m_bTurkeyDone = true;
    fadeTo(EatScene::scene());
    step(10);
    // Still drawn under the darkening layer: nothing of it may have gone.
    EXPECT_TRUE(cached("animations/oven.png"));
    EXPECT_NE(AnimatePacker::getInstance()->getAnimation("doorOpen"), nullptr);

    advance(0.6f);
    ASSERT_NE(runningLayer<EatScene>(), nullptr);
    EXPECT_FALSE(cached("animations/oven.png")) << "the oven's sheet stayed after the kitchen went";
    EXPECT_FALSE(cached("turkeyScene/turkeyItems.png"));
    EXPECT_EQ(AnimatePacker::getInstance()->getAnimation("doorOpen"), nullptr);
    // The turkey's atlas, which both scenes loaded, stays for the table, and the roasted turkey draws from it.
    ve::Texture2D* turkey = ve::TextureCache::getInstance()->getTextureForKey("turkeyScene/turkey.png");
    ASSERT_NE(turkey, nullptr);
    EXPECT_NE(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("turkey_shu1.png"), nullptr);
    std::vector<ve::Sprite*> pieces;
    spritesOnSheet(ve::Director::getInstance()->getRunningScene(), turkey, pieces);
    ASSERT_FALSE(pieces.empty());
    for (ve::Sprite* piece : pieces)
        EXPECT_NE(piece->getTexture()->getName(), 0u);
    step(2);
    EXPECT_NE(turkey->getName(), 0u);
}

TEST_F(SceneContentTest, ARoundTripToTheCakeStudioLeavesTheMenuWithOnlyItsOwnPictures)
{
    step(2);
    const std::size_t menuTextures = ve::TextureCache::getInstance()->getTextureCount();
    const std::size_t menuFrames = ve::SpriteFrameCache::getInstance()->getSpriteFrameCount();

    fadeTo(CateScene::scene());
    advance(0.7f);
    ASSERT_NE(runningLayer<CateScene>(), nullptr);
    EXPECT_TRUE(cached("cateScene/big/big01.png"));
    fadeTo(MainScene::scene());
    advance(0.7f);
    ASSERT_NE(runningLayer<MainScene>(), nullptr);

    EXPECT_FALSE(cached("cateScene/big/big01.png"));
    EXPECT_FALSE(cached("cateScene/small/right_a.png"));
    EXPECT_EQ(ve::TextureCache::getInstance()->getTextureCount(), menuTextures);
    EXPECT_EQ(ve::SpriteFrameCache::getInstance()->getSpriteFrameCount(), menuFrames);
}

TEST_F(SceneContentTest, TheCakeStudioLetsTheSheetsItNoLongerShowsGoAsItStartsToFadeOut)
{
    fadeTo(CateScene::scene());
    advance(0.7f);
    ve::Node* studio = runningLayer<CateScene>();
    ASSERT_NE(studio, nullptr);
    studio->retain();
    ASSERT_TRUE(cached("cateScene/big/big02.png"));

    fadeTo(EatScene::scene());
    step(1);
    EXPECT_TRUE(cached("cateScene/big/big02.png")) << "the frame that builds the table has enough to do";
    step(1);
    // Still fading out: what it shows keeps its pictures, the sheets only its caches held are gone already.
    EXPECT_FALSE(cached("cateScene/big/big02.png"));
    std::vector<ve::Sprite*> shown;
    std::function<void(ve::Node*)> collect = [&](ve::Node* node) {
        for (ve::Node* child : node->getChildren()) {
            if (auto* sprite = dynamic_cast<ve::Sprite*>(child); sprite && sprite->getTexture())
                shown.push_back(sprite);
            collect(child);
        }
    };
    collect(studio);
    ASSERT_FALSE(shown.empty());
    for (ve::Sprite* sprite : shown)
        EXPECT_NE(sprite->getTexture()->getName(), 0u) << sprite->getContentDescription();
    step(5);
    studio->release();
    advance(0.6f);
    EXPECT_NE(runningLayer<EatScene>(), nullptr);
}
