#pragma once
// The meal table: a dining room with three children, three cups and three plates. It serves whatever the
// kitchens left in the game state, each dish inside an inverted clipping node so that taps can bite holes
// into it; holding a cup drinks from it; empty plates and cups lead to the kitchens that fill them.
#include "SceneContent.h"

#include "ve/scene/Layer.h"

#include <vector>

namespace ve {
class Menu;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace ve

class EatScene : public ve::Layer {
public:
    // Each value tags both a dish's clipping node (a child of the layer) and the dish inside it.
    enum _iTag { PaiTag = 103, CateTag = 104, TurkeyTag = 105 };

    static ve::Scene* scene();
    static EatScene* create();
    ~EatScene() override;

    bool init() override;
    void onEnter() override;

    void initUI();
    void initBtn();
    void createClipper(_iTag tag);
    void addHujiaofenInTurkey(ve::Node* turkey, int i);
    void menuCallback(ve::Ref* sender);
    void menuToggleCallback(ve::Ref* sender);
    // The camera button: a photo of the laid table into the pictures folder, with a shutter sound and a
    // flash, or a note on screen when it cannot be saved.
    void takePhoto();

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;
    void onTouchCancelled(ve::Touch* touch, ve::Event* event) override;

    void drink(float dt);
    void eatFood(const ve::Vec2& location);
    // Records a bite in the dish's grid; true once all but one of its cells are eaten.
    bool checkIsTouming(ve::Sprite* dish, ve::Node* stencil, ve::Sprite* bite, const ve::Vec2& location);
    void updateAni(float dt);
    void playAni();
    void initAniByChild(int n);
    void playSound(int child, int variant);

private:
    EatScene();
    // Ends drinking: the sound, the schedule and the held cup.
    void stopDrinking();

    ve::Menu* m_pMenu = nullptr;
    ve::Node* m_pPaiStencil = nullptr;
    ve::Node* m_pCateStencil = nullptr;
    ve::Node* m_pTurkeyStencil = nullptr;
    std::vector<bool> m_vPaiEaten;
    std::vector<bool> m_vTurkeyEaten;
    std::vector<bool> m_vCateEaten;
    int m_nPaiEatenCount = 0;
    int m_nCateEatenCount = 0;
    int m_nTurkeyEatenCount = 0;
    bool m_bDrinking[3] = {false, false, false};
    // A plate, a cup or home has started the fade away: nothing more bites or leads anywhere.
    bool m_bLeaving = false;

    SceneContent m_content;
};
