#pragma once
// A picture button: a normal, a pressed and a disabled picture (the last two fall back to the normal one when
// not given or not loadable), the touch phases of Widget, and an optional pressed zoom: while the finger is down
// inside, the picture grows quickly by the zoom scale (0.1 by default) and shrinks back when the finger lifts or
// slides off. The button's own scale is left alone, so its touch area does not change. The content size is the
// normal picture's.
#include "ve/ui/Widget.h"

#include <string>

namespace ve {
class Sprite;
}

namespace ve::ui {

class Button : public Widget {
public:
    static Button* create();
    // Pictures are files found through the search paths; one that cannot be loaded shows nothing.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const std::string& getNormalFile() const { return m_strNormal; }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return m_bPressedActionEnabled; }
    // How much the picture grows while pressed: 0.1 makes it 1.1 times its size.
    void setZoomScale(float zoom) { m_fZoomScale = zoom; }
    float getZoomScale() const { return m_fZoomScale; }

    // The node holding the three pictures, centred in the button; the pressed zoom scales it.
    Node* getPictureNode() const { return m_pPictures; }
    Sprite* getNormalSprite() const { return m_pNormal; }
    Sprite* getPressedSprite() const { return m_pPressed; }
    Sprite* getDisabledSprite() const { return m_pDisabled; }

    void setContentSize(const Size& size) override;
    std::string getContentDescription() const override { return m_strNormal; }

    bool init() override;

protected:
    Button() = default;
    void onPressStateChanged() override;
    void onEnabledChanged() override;

private:
    static constexpr int kZoomActionTag = 0x7a00;
    static constexpr float kZoomDuration = 0.05f;
    Sprite* replacePicture(Sprite* old, const std::string& file, Sprite* fallback);
    void showState();

    Node* m_pPictures = nullptr;
    Sprite* m_pNormal = nullptr;
    Sprite* m_pPressed = nullptr;
    Sprite* m_pDisabled = nullptr;
    std::string m_strNormal;
    bool m_bPressedActionEnabled = false;
    float m_fZoomScale = 0.1f;
};

} // namespace ve::ui
