#pragma once
// The main menu: the hub the game starts on and returns to. Its layout comes from a file; buttons lead to
// the five scenes through an interstitial, two buttons switch the title's language, a check box the music.
#include "Tool.h"

#include "ve/scene/Layer.h"

namespace ve {
class Scene;
}

class MainScene : public ve::Layer {
public:
    static ve::Scene* scene();
    static MainScene* create();

    bool init() override;
    void onEnter() override;

    void menuCallback(ve::Ref* sender, ve::ui::Widget::TouchEventType type);
    void menuToggleCallback(ve::Ref* sender, ve::ui::CheckBox::EventType type);
    void setTileSprite();

    // The name of the message shown in place of a layout that is missing or cannot be read.
    static constexpr const char* kLayoutMessageName = "layoutMessage";

private:
    MainScene() = default;
    // Shows the interstitial, then fades to the scene the factory builds.
    static void goToScene(ve::Scene* (*factory)());
    void showLayoutMessage();

    ve::Node* m_pRootNode = nullptr;
};
