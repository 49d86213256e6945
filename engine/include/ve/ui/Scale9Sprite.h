#pragma once
// A picture in nine slices, so that it can take any content size: the corners keep their size, the edges
// stretch along their length and the centre both ways. Where the content size is smaller than two borders,
// the borders shrink in proportion.
//
// The cap insets mark the centre slice: a rectangle in the picture's points measured from its top-left corner,
// as picture editors show it. An empty rectangle (the default) takes the middle third each way. The picture is
// shown by an internal sprite (a file or an atlas frame); its colour is the node's displayed colour and
// opacity. Anchor (0.5, 0.5); the content size starts as the picture's size.
#include "ve/render/Vertex.h"
#include "ve/scene/Node.h"

#include <string>

namespace ve {

class Sprite;
class SpriteFrame;

class Scale9Sprite : public Node {
public:
    // Each is null, with one log line, when the picture cannot be had.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Scale9Sprite() override;

    // The picture's own size.
    Size getOriginalSize() const;
    const Rect& getCapInsets() const { return m_rcCapInsets; }
    void setCapInsets(const Rect& capInsets) { m_rcCapInsets = capInsets; }
    // The borders of the slices, in points of the picture.
    float getInsetLeft() const;
    float getInsetRight() const;
    float getInsetTop() const;
    float getInsetBottom() const;
    void setInsets(float left, float right, float top, float bottom);
    Sprite* getSprite() const { return m_pSprite; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getContentDescription() const override;

protected:
    Scale9Sprite() = default;
    bool initWithSprite(Sprite* sprite, const Rect& capInsets);

private:
    static Scale9Sprite* createWithSprite(Sprite* sprite, const Rect& capInsets);
    // The centre slice in the picture's points, from its top-left corner, with the default filled in.
    Rect centreSlice() const;
    V2F_C4B_T2F vertexAt(Vec2 position, Vec2 fraction, const Color4B& color) const;

    Sprite* m_pSprite = nullptr; // retained
    Rect m_rcCapInsets;
    V2F_C4B_T2F_Quad m_quads[9] = {};
};

} // namespace ve
