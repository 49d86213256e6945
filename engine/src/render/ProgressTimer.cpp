/*
 * Draws the part of a sprite's picture that a percentage selects, either as a bar or as a sweep
 * around a midpoint. Each draw() rebuilds the quads from the current settings, working in
 * fractions of the picture (0..1 on both axes, y upwards), and vertexAt() turns such a fraction
 * into a vertex of the sprite's own quad. The sprite is retained and supplies texture, program and
 * blend function, but it is not drawn itself.
 */
#include "ve/render/ProgressTimer.h"

#include "ve/base/Log.h"
#include "ve/render/RenderCommand.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ve {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

Vec2 clamp01(const Vec2& v)
{
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

template <class T> T lerp(const T& a, const T& b, float t)
{
    return a + (b - a) * t;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer()
{
    safeRelease(m_pSprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!sprite) {
        VE_LOGE("render", "a progress timer needs a sprite");
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

// The clamp keeps a bar from growing wider than the picture and a sweep from passing a full turn.
void ProgressTimer::setPercentage(float percentage)
{
    m_fPercentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == m_pSprite)
        return;
    // Retained before the old sprite is let go, in case that one holds the last reference to the
    // new one.
    safeRetain(sprite);
    safeRelease(m_pSprite);
    m_pSprite = sprite;
    if (m_pSprite)
        setContentSize(m_pSprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    m_ptMidpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    m_ptBarChangeRate = clamp01(rate);
}

// Blends the quad's corners along x and then along y, so a trimmed or flipped sprite keeps its own
// mapping. Needs a sprite; draw() checks that before building.
V2F_C4B_T2F ProgressTimer::vertexAt(Vec2 f) const
{
    const V2F_C4B_T2F_Quad& q = m_pSprite->getQuad();
    V2F_C4B_T2F v;
    v.vertices = lerp(lerp(q.bl.vertices, q.br.vertices, f.x), lerp(q.tl.vertices, q.tr.vertices, f.x), f.y);
    auto tex = [&](const Tex2F& a, const Tex2F& b, float t) { return Tex2F{lerp(a.u, b.u, t), lerp(a.v, b.v, t)}; };
    v.texCoords = tex(tex(q.bl.texCoords, q.br.texCoords, f.x), tex(q.tl.texCoords, q.tr.texCoords, f.x), f.y);
    const Color3B& tint = getDisplayedColor();
    unsigned opacity = getDisplayedOpacity();
    const Color4B& c = q.bl.colors;
    // Opacity scales red, green and blue as well as alpha. With c.r 255, tint 128 and opacity 128
    // the red is 255 * 128 * 128 / 65025 = 64.
    v.colors = {static_cast<std::uint8_t>(c.r * tint.r * opacity / (255 * 255)),
                static_cast<std::uint8_t>(c.g * tint.g * opacity / (255 * 255)),
                static_cast<std::uint8_t>(c.b * tint.b * opacity / (255 * 255)),
                static_cast<std::uint8_t>(c.a * opacity / 255)};
    return v;
}

// At 50 percent with change rate (1, 0) and midpoint (0, 0.5), half is (0.25, 0.5): x runs from
// -0.25 to 0.25, is pushed to 0..0.5, and y covers 0..1.
void ProgressTimer::buildBar()
{
    float alpha = m_fPercentage / 100;
    // Along an axis the change rate leaves out, the bar always spans the whole picture.
    Vec2 half{(1 - m_ptBarChangeRate.x + alpha * m_ptBarChangeRate.x) / 2,
              (1 - m_ptBarChangeRate.y + alpha * m_ptBarChangeRate.y) / 2};
    Vec2 lo = m_ptMidpoint - half;
    Vec2 hi = m_ptMidpoint + half;
    // A bar that would stick out of the picture is pushed back inside.
    auto fit = [](float& a, float& b) {
        if (a < 0) {
            b -= a;
            a = 0;
        }
        if (b > 1) {
            a -= b - 1;
            b = 1;
        }
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    m_vQuads.push_back({vertexAt(lo), vertexAt({hi.x, lo.y}), vertexAt({lo.x, hi.y}), vertexAt(hi)});
}

// Builds a fan of triangles from the midpoint to a rim made of the start point, the corners passed
// and the end point. At 50 percent from the centre, clockwise, the rim is (0.5, 1), (1, 1), (1,
// 0), (0.5, 0): three triangles.
void ProgressTimer::buildRadial()
{
    const float sweep = kTwoPi * m_fPercentage / 100;
    const Vec2 m = m_ptMidpoint;
    const float side = m_bReverseDirection ? -1.0f : 1.0f;
    // Angle from 12 o'clock in the direction of the sweep, 0..2π.
    auto angleOf = [&](Vec2 p) {
        // With x given first, atan2 measures from straight up; the negative half is wrapped to
        // π..2π.
        float a = std::atan2(side * (p.x - m.x), p.y - m.y);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray from the midpoint at an angle leaves the picture.
    auto edgeAt = [&](float angle) {
        Vec2 d{side * std::sin(angle), std::cos(angle)};
        // The nearest side in the ray's direction wins; a direction component close to zero is
        // skipped, as it would divide by almost nothing.
        float t = std::numeric_limits<float>::max();
        if (d.x > 1e-6f)
            t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f)
            t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f)
            t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f)
            t = std::min(t, -m.y / d.y);
        return clamp01(m + d * t);
    };

    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : std::array<Vec2, 4>{Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        float a = angleOf(corner);
        // A corner on the midpoint has no direction, and one at angle 0 is already the rim's
        // start.
        if (!(corner == m) && a > 1e-5f && a < sweep)
            corners.emplace_back(a, corner);
    }
    // The corners are listed in no angular order, but neighbouring rim points must be neighbours
    // along the sweep.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    std::vector<Vec2> rim{edgeAt(0)};
    for (const auto& corner : corners)
        rim.push_back(corner.second);
    rim.push_back(edgeAt(sweep));

    V2F_C4B_T2F centre = vertexAt(m);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        V2F_C4B_T2F a = vertexAt(rim[i]), b = vertexAt(rim[i + 1]);
        // A triangle is a quad whose top right repeats its top left.
        m_vQuads.push_back({centre, a, b, b});
    }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform)
{
    Texture2D* texture = m_pSprite ? m_pSprite->getTexture() : nullptr;
    GLuint name = texture ? texture->getName() : 0;
    if (!name || m_fPercentage <= 0)
        return;
    m_vQuads.clear();
    if (m_eType == Type::Bar)
        buildBar();
    else
        buildRadial();
    if (m_vQuads.empty())
        return;
    renderer.addCommand(QuadCommand{name, m_pSprite->getGLProgram(), m_pSprite->getBlendFunc(), m_vQuads.data(),
                                    m_vQuads.size(), &transform});
}

std::string ProgressTimer::getContentDescription() const
{
    return m_pSprite ? m_pSprite->getContentDescription() : std::string();
}

} // namespace ve
