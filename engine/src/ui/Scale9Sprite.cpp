/*
 * Draws a picture stretched to the node's content size while its borders keep their shape, by
 * cutting it into a 3 by 3 grid. The create functions all end in initWithSprite, which retains a
 * sprite that then serves as the source of texture, quad and blend function. The insets are not
 * stored but worked out from the centre rectangle whenever they are asked for, and draw turns them
 * into edges in the node and matching fractions of the picture. Methods that read the picture's
 * size need initWithSprite to have succeeded first.
 */
#include "ve/ui/Scale9Sprite.h"

#include "ve/base/Log.h"
#include "ve/render/RenderCommand.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"

#include <algorithm>
#include <array>

namespace ve {

namespace {

template <class T> T lerp(const T& a, const T& b, float t)
{
    return a + (b - a) * t;
}

Tex2F lerpTex(const Tex2F& a, const Tex2F& b, float t)
{
    return {lerp(a.u, b.u, t), lerp(a.v, b.v, t)};
}

// Three slices along one axis: the borders keep their length unless they do not fit, then they shrink in
// proportion. Returns the four edges from the start.
std::array<float, 4> edges(float total, float first, float last)
{
    float borders = first + last;
    // With total 30, first 20 and last 40 the borders become 10 and 20, so the edges are 0, 10,
    // 10, 30 and the middle slice is empty. The test for borders above zero keeps a negative total
    // from leading to a division by zero.
    if (borders > total && borders > 0) {
        first = total * first / borders;
        last = total - first;
    }
    return {0, first, total - last, total};
}

} // namespace

Scale9Sprite* Scale9Sprite::createWithSprite(Sprite* sprite, const Rect& capInsets)
{
    auto* node = new Scale9Sprite();
    if (!node->initWithSprite(sprite, capInsets)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file)
{
    return create(file, {});
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets)
{
    return createWithSprite(Sprite::create(file), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrameName(name, {});
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    return createWithSprite(Sprite::createWithSpriteFrameName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    // A null frame is passed on as a null sprite, so initWithSprite logs it and the caller gets
    // null.
    return createWithSprite(frame ? Sprite::createWithSpriteFrame(frame) : nullptr, {});
}

Scale9Sprite::~Scale9Sprite()
{
    safeRelease(m_pSprite);
}

bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& capInsets)
{
    if (!sprite) {
        VE_LOGE("ui", "a nine-slice sprite needs a picture");
        return false;
    }
    m_pSprite = sprite;
    m_pSprite->retain();
    m_rcCapInsets = capInsets;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const
{
    return m_pSprite->getTextureRect().size;
}

// An inset rectangle whose width or height is not above zero counts as unset, and the middle third
// is used: a 90 by 60 picture gives {30, 20, 30, 20}, hence insets of 30 at the sides and 20 above
// and below.
Rect Scale9Sprite::centreSlice() const
{
    if (m_rcCapInsets.size.width > 0 && m_rcCapInsets.size.height > 0)
        return m_rcCapInsets;
    Size size = getOriginalSize();
    return {size.width / 3, size.height / 3, size.width / 3, size.height / 3};
}

float Scale9Sprite::getInsetLeft() const
{
    return centreSlice().getMinX();
}

float Scale9Sprite::getInsetRight() const
{
    return getOriginalSize().width - centreSlice().getMaxX();
}

float Scale9Sprite::getInsetTop() const
{
    return centreSlice().getMinY();
}

float Scale9Sprite::getInsetBottom() const
{
    return getOriginalSize().height - centreSlice().getMaxY();
}

void Scale9Sprite::setInsets(float left, float right, float top, float bottom)
{
    Size size = getOriginalSize();
    m_rcCapInsets = {left, top, std::max(size.width - left - right, 0.0f), std::max(size.height - top - bottom, 0.0f)};
}

// f is a place in the picture as fractions, {0, 0} being the quad's bottom left; two blends along
// x are then blended along y.
V2F_C4B_T2F Scale9Sprite::vertexAt(Vec2 position, Vec2 f, const Color4B& color) const
{
    // Texture coordinates follow the sprite's quad, so rotated and flipped frames slice the right way.
    const V2F_C4B_T2F_Quad& q = m_pSprite->getQuad();
    V2F_C4B_T2F v;
    v.vertices = position;
    v.texCoords =
        lerpTex(lerpTex(q.bl.texCoords, q.br.texCoords, f.x), lerpTex(q.tl.texCoords, q.tr.texCoords, f.x), f.y);
    v.colors = color;
    return v;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    Texture2D* texture = m_pSprite->getTexture();
    GLuint name = texture ? texture->getName() : 0;
    if (!name)
        return;
    Size picture = getOriginalSize();
    // The fractions below divide by both sides.
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const Size& size = getContentSize();
    auto xs = edges(size.width, getInsetLeft(), getInsetRight());
    // The inset rectangle counts y down from the picture's top while the node counts it up, so the
    // bottom inset comes first here.
    auto ys = edges(size.height, getInsetBottom(), getInsetTop());
    // The same edges in the picture, as fractions of it.
    std::array<float, 4> us{0, getInsetLeft() / picture.width, 1 - getInsetRight() / picture.width, 1};
    std::array<float, 4> vs{0, getInsetBottom() / picture.height, 1 - getInsetTop() / picture.height, 1};

    Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), texture->hasPremultipliedAlpha());

    std::size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            auto at = [&](int i, int j) { return vertexAt({xs[i], ys[j]}, {us[i], vs[j]}, color); };
            // Corners go bottom left, bottom right, top left, top right.
            m_quads[n++] = {at(col, row), at(col + 1, row), at(col, row + 1), at(col + 1, row + 1)};
        }
    }
    renderer.addCommand(QuadCommand{name, nullptr, m_pSprite->getBlendFunc(), m_quads, n, &transform});
}

std::string Scale9Sprite::getContentDescription() const
{
    return m_pSprite->getContentDescription();
}

} // namespace ve
