/*
 * Draws a rectangle of one flat colour as a single quad without a texture. The quad is rebuilt by
 * updateQuad whenever the size or the displayed colour or opacity changes, so draw only has to
 * hand over what is already stored. Its colours are multiplied by the opacity at that point,
 * because draw asks for premultiplied blending.
 */
#include "ve/scene/LayerColor.h"

#include "ve/render/RenderCommand.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"

namespace ve {

LayerColor* LayerColor::create()
{
    return finishCreate(new LayerColor());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    // Made without arguments, the layer covers the window but stays invisible until its opacity is
    // raised.
    return initWithColor({0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // Alpha goes to the node's opacity and not into its colour, so later fades change it through
    // setOpacity.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    updateQuad();
    return true;
}

void LayerColor::setContentSize(const Size& size)
{
    Layer::setContentSize(size);
    updateQuad();
}

void LayerColor::onDisplayedColorChanged()
{
    updateQuad();
}

void LayerColor::updateQuad()
{
    const Size& size = getContentSize();
    m_quad.bl.vertices = {0, 0};
    m_quad.br.vertices = {size.width, 0};
    m_quad.tl.vertices = {0, size.height};
    m_quad.tr.vertices = {size.width, size.height};
    const Color3B& c = getDisplayedColor();
    unsigned a = getDisplayedOpacity();
    // Integer division rounds down: 200 at opacity 128 becomes 25600 / 255 = 100.
    auto channel = [a](unsigned value) { return static_cast<std::uint8_t>(value * a / 255); };
    Color4B color{channel(c.r), channel(c.g), channel(c.b), static_cast<std::uint8_t>(a)};
    m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = color;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform)
{
    // A fully transparent quad would change no pixel, so no command is spent on it.
    if (m_quad.bl.colors.a == 0)
        return;
    renderer.addCommand(QuadCommand{0, nullptr, BlendFunc::alphaPremultiplied(), &m_quad, 1, &transform});
}

} // namespace ve
