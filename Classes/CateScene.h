#pragma once
// The cake studio: a cake on a decorating turntable, a column of 17 categories on the left, beside it the
// items of the selected category, a tool column (rotate, enlarge, shrink, undo) on the right and the home, music
// and eat buttons at the top right. Categories 0 to 3 choose the cake itself (four kinds, 15 variants each); the
// others place decorations on it (4 and 7 to 16) or draw cream strokes (5 and 6). Everything placed is a child
// of the cake, so it moves, scales and is captured with it; the tools act on the newest entry only. The eat
// button keeps a snapshot of the cake for the table.
#include "ItemPicker.h"
#include "SceneContent.h"
#include "StrokeCanvas.h"

#include "ve/math/Vec2.h"
#include "ve/scene/Layer.h"

namespace ve {
class Array;
class Event;
class MenuItem;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace ve

class CateScene : public ve::Layer {
public:
    enum btn_iTag {
        BtnMenu = 12,
        BtnHome = 13,
        BtnMusic = 14,
        BtnRotate = 15,
        BtnRotateBack = 16,
        BtnZoomBig = 17,
        BtnZoomSmall = 18,
        BtnUndo = 19,
        BtnEat = 20,
    };
    static constexpr int kCategoryCount = 17;

    static ve::Scene* scene();
    static CateScene* create();
    ~CateScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void initMember();
    void initUI();
    void initBtn();
    void initRightBtn();
    void initLeftScrollViewS();
    void initRightClipNode();
    // Fills the right column with the items of the selected category, from its top.
    void initRightScrollViewS();
    // Narrow screens: the cake and its turntable, moved and shrunk into the room between the pickers and the
    // tool column.
    void fitCakeToScreen();

    // Items of the selected category; -1 outside 0 to 16.
    int getRightCount() const;
    // Categories 0 to 3: the cake shows the selected variant of that kind (its decorations stay).
    void initCate();
    void changeMenuItemState();
    void setLeftSelectedVisibleState();
    void setRightSelectedVisibleState();

    void menuCallback(ve::Ref* sender);
    void menuToggleCallback(ve::Ref* sender);

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;

    // Decorating.
    void addInCate(ve::Vec2 location);
    // 0, 1 or 2 from the C library's generator, which the studio leaves unseeded.
    int getRandNumber() const;
    // The selected category places decorations, which can then be dragged while it stays selected.
    bool checkIsEnableMoved() const;
    void rotate(bool back);
    bool isRotateEnable() const;
    void zoom(btn_iTag button);
    bool isZoomEnable() const { return true; }
    // Undo: the newest entry leaves the cake.
    void textureRemove();

    ve::Sprite* getCake() const;

    int m_nLeftIndex = 0;
    int m_nRightIndex = 0;
    int m_nSelectedIndex = -1;
    bool m_bMoved = false;
    bool m_bTouchCate = false;
    bool m_bMoveItem = false;
    bool m_bTouchLeft = false;
    bool m_bTouchRight = false;
    float m_fLeftScrollLimit = 3400;
    float m_fRightScrollLimit = 3400;
    ve::Sprite* m_pBrush = nullptr;     // retained: the cream brush
    ve::Vec2 m_ptItemHome;              // where a picked-up item stood
    ve::Vec2 m_ptBegan;                 // world
    ve::Vec2 m_ptEnded;                 // world
    ve::Array* m_pLeftItems = nullptr;  // retained: the 17 category pictures
    ve::Array* m_pRightItems = nullptr; // retained: the items of the selected category
    ve::Array* m_pCateItems = nullptr;  // retained: everything placed on the cake, oldest first
    ve::Sprite* m_pToolFrame = nullptr; // the tool column's frame, a child of the layer
    ItemPicker m_leftPicker;
    ItemPicker m_rightPicker;
    StrokeCanvas::Spares m_spareCanvases; // made as the scene arrives, for the cream strokes

private:
    CateScene();

    ve::MenuItem* menuItem(int tag) const;
    // The cake rules of a touch that is in neither picker.
    void cakeTouchBegan(ve::Vec2 location);
    void cakeTouchMoved(ve::Vec2 location);
    void cakeTouchEnded();
    void dropPickedItem();

    SceneContent m_content;
};
