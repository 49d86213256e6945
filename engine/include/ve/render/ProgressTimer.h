#pragma once
// A node that shows part of a sprite's picture as progress from 0 to 100 per cent (it starts at 0).
//
// Radial (the default): a sweep around the midpoint, starting at 12 o'clock and going clockwise
// (counter-clockwise when reversed). Bar: a rectangle that grows from the midpoint along the axes its change
// rate allows; midpoint (0, 0) with change rate (0, 1) grows upwards from the bottom edge, at full width. The
// midpoint and the change rate are fractions of the picture, each in 0..1; the default midpoint is the centre
// and the default change rate (1, 1).
//
// The sprite is the timer's own (retained, not a child): its picture, rectangle, colour and blend function are
// used, its position and transform are not. The timer takes the sprite's content size; anchor (0.5, 0.5). The
// timer's displayed colour and opacity tint the picture.
#include "ve/render/Vertex.h"
#include "ve/scene/Node.h"

#include <vector>

namespace ve {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // Null when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return m_eType; }
    void setType(Type type) { m_eType = type; }
    float getPercentage() const { return m_fPercentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    Sprite* getSprite() const { return m_pSprite; }
    void setSprite(Sprite* sprite);
    const Vec2& getMidpoint() const { return m_ptMidpoint; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return m_ptBarChangeRate; }
    void setBarChangeRate(const Vec2& rate);
    // Radial only: sweep counter-clockwise.
    bool isReverseDirection() const { return m_bReverseDirection; }
    void setReverseDirection(bool reverse) { m_bReverseDirection = reverse; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getContentDescription() const override;

protected:
    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

private:
    // A point of the picture at fractions (s, t) of its drawn rectangle: position and texture coordinates
    // interpolated from the sprite's quad, colour tinted by the timer.
    V2F_C4B_T2F vertexAt(Vec2 fraction) const;
    void buildRadial();
    void buildBar();

    Sprite* m_pSprite = nullptr;
    Type m_eType = Type::Radial;
    float m_fPercentage = 0;
    Vec2 m_ptMidpoint{0.5f, 0.5f};
    Vec2 m_ptBarChangeRate{1, 1};
    bool m_bReverseDirection = false;
    std::vector<V2F_C4B_T2F_Quad> m_vQuads;
};

} // namespace ve
