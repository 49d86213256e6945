#pragma once
// A layer filled with one colour: the whole window by default, or a given size. Its colour and opacity are
// the node's own (setColor, setOpacity), so tints and fades work on it.
#include "ve/render/Vertex.h"
#include "ve/scene/Layer.h"

namespace ve {

class LayerColor : public Layer {
public:
    // Transparent black over the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    void onDisplayedColorChanged() override;

private:
    void updateQuad();

    V2F_C4B_T2F_Quad m_quad{};
};

} // namespace ve
