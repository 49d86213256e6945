#pragma once
// The meal table through the real game, with the game state a test sets up in place of the kitchens: solid
// dish snapshots taken through the game state's own render-target path, a turkey with pieces and pepper, and
// the juice. Touches go through the headless host as a player's.
#include "GameFixture.h"

#include "EatScene.h"
#include "shared.h"

#include "ve/base/Array.h"
#include "ve/base/RefPtr.h"
#include "ve/math/Color.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/scene/LayerColor.h"

#include <initializer_list>
#include <string>
#include <vector>

class TableFixture : public GameFixture {
protected:
    enum Tag {
        TagMenu = 10,
        TagHome = 11,
        TagMusic = 12,
        TagCatePlate = 13,
        TagCup1 = 14,
        TagPaiPlate = 17,
        TagTurkeyPlate = 18,
        TagChild1 = 100,
        TagJuiceBar1 = 106,
    };
    static constexpr float kBite = 56; // "eatScene/lzb.png"

    EatScene* open()
    {
        runScene(EatScene::scene());
        m_pTable = runningLayer<EatScene>();
        EXPECT_NE(m_pTable, nullptr);
        return m_pTable;
    }

    // A pie or cake of one opaque colour, w x h, as its kitchen would store it.
    static void serveSnapshot(shared::NodeType type, ve::Size size, ve::Color4B colour = {40, 90, 200, 255})
    {
        ve::LayerColor* dish = ve::LayerColor::create(colour, size.width, size.height);
        shared::getInstance()->saveSpriteFromRenderTextureNode(dish, type);
    }

    // A finished turkey: `pieces` sprites that still sit in a kitchen node (returned), and `pepper` dots.
    ve::Node* serveTurkey(int pieces, int pepper)
    {
        shared* state = shared::getInstance();
        m_pKitchenNode = ve::Node::create();
        m_vPieces.clear();
        for (int i = 0; i < pieces; ++i) {
            ve::Sprite* piece = ve::Sprite::create("turkeyScene/diliao.png");
            if (!piece)
                piece = ve::Sprite::create();
            piece->setPosition(100.0f + 40 * static_cast<float>(i), 150.0f + 10 * static_cast<float>(i));
            m_pKitchenNode->addChild(piece);
            state->m_pTurkeyItems->addObject(piece);
            m_vPieces.push_back(piece);
        }
        state->m_nPepperCount = pepper;
        state->m_bTurkeyDone = true;
        return m_pKitchenNode.get();
    }

    static void serveJuice(int index, std::initializer_list<int> levels)
    {
        shared* state = shared::getInstance();
        state->m_nJuiceIndex = index;
        int i = 0;
        for (int level : levels)
            state->m_nJuiceLeft[i++] = level;
    }

    ve::Node* node(int tag) const { return m_pTable ? m_pTable->getChildByTag(tag) : nullptr; }
    ve::ClippingNode* clipper(int dishTag) const { return dynamic_cast<ve::ClippingNode*>(node(dishTag)); }
    ve::Sprite* dish(int dishTag) const
    {
        ve::ClippingNode* clip = clipper(dishTag);
        return clip ? dynamic_cast<ve::Sprite*>(clip->getChildByTag(dishTag)) : nullptr;
    }
    std::size_t bites(int dishTag) const
    {
        ve::ClippingNode* clip = clipper(dishTag);
        return clip && clip->getStencil() ? clip->getStencil()->getChildrenCount() : 0;
    }
    ve::Node* cup(int i) const { return node(TagCup1 + i); }
    ve::ProgressTimer* bar(int i) const
    {
        return cup(i) ? dynamic_cast<ve::ProgressTimer*>(cup(i)->getChildByTag(TagJuiceBar1 + i)) : nullptr;
    }
    ve::Node* child(int i) const { return node(TagChild1 + i); }
    ve::Node* menuItem(int tag) const { return node(TagMenu) ? node(TagMenu)->getChildByTag(tag) : nullptr; }

    // The world point at fractions (fx, fy) of a grid cell of a dish (cells are bite-sized on screen).
    static ve::Vec2 cellPoint(const ve::Sprite* food, int c, int r, float fx = 0.5f, float fy = 0.5f)
    {
        float s = food->getScale();
        return food->convertToWorldSpace(
            ve::Vec2((static_cast<float>(c) + fx) * kBite / s, (static_cast<float>(r) + fy) * kBite / s));
    }

    // The name of the running scene's layer class, "" during a transition.
    static std::string runningLayerName()
    {
        ve::Scene* scene = ve::Director::getInstance()->getRunningScene();
        if (!scene || dynamic_cast<ve::TransitionScene*>(scene) || scene->getChildren().empty())
            return "";
        return scene->getChildren().at(0)->getTypeName();
    }

    bool effectLooping(const std::string& file) const
    {
        for (const ve::EffectState& effect : audio().effects)
            if (effect.file == file && effect.loop)
                return true;
        return false;
    }

    EatScene* m_pTable = nullptr;
    ve::RefPtr<ve::Node> m_pKitchenNode;
    std::vector<ve::Sprite*> m_vPieces;
};
