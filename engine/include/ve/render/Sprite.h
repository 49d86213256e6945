#pragma once
// A node that shows a picture: a whole picture file, a rectangle of a texture, or a frame of an atlas.
//
// A picture file that its folder's picture sheet holds (see PictureAtlas) is drawn from the sheet.
// The content size is the picture's original size; an atlas frame whose transparent border was trimmed away
// is drawn at its offset inside that box, and a frame the atlas stored turned 90 degrees clockwise is drawn
// upright. Flips mirror the picture inside the content box. The drawn colour is the displayed colour and
// opacity, premultiplied like the texture. Anchor (0.5, 0.5).
#include "ve/base/SlabPool.h"
#include "ve/render/BlendFunc.h"
#include "ve/render/Vertex.h"
#include "ve/scene/Flippable.h"
#include "ve/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ve {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node, public Flippable {
public:
    // An empty sprite: no picture, content size 0.
    static Sprite* create();
    // A picture file found through the search paths, whole or a rectangle of it; null (the texture cache
    // logs why) when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // Null when the texture is null.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with one log line, when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;
    // Sprites come from a slab pool of their own (see SlabPool), so that sprites made together lie together;
    // objects of a larger subclass from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    // The factories' initialisers, for subclasses and for showing another picture in place. Each sets the
    // picture, its rectangle and content size, the anchor (0.5, 0.5), no flips and the blend function that
    // suits the texture; position, scale, rotation, colour and opacity stay as they are.
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // The picture ----------------------------------------------------------------------------------------
    Texture2D* getTexture() const { return m_pTexture; }
    // Keeps the texture rectangle; a sprite that showed nothing shows the whole texture.
    virtual void setTexture(Texture2D* texture);
    // The whole picture of a file; nothing changes when it cannot be loaded.
    void setTexture(const std::string& filename);
    // The rectangle in the texture (pixels from its first row; the upright size for a rotated frame).
    const Rect& getTextureRect() const { return m_rcRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    void setTextureRect(const Rect& rect);
    // The rectangle drawn centred in a content box of `untrimmedSize`.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; nothing changes (one log line) when it has none of that name.
    void setSpriteFrame(const std::string& frameName);
    // What the sprite shows as a frame: the frame it was given if it still shows it, else a new frame of its
    // texture and rectangle; null when it shows no texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Shows frame `frameIndex` of an animation in the animation cache; nothing changes (one log line) when
    // there is no such animation or frame.
    void setDisplayFrameWithAnimationName(const std::string& animationName, std::size_t frameIndex);
    // Where the bottom-left corner of the drawn rectangle sits in the content box (before flipping).
    const Vec2& getOffsetPosition() const { return m_ptOffsetPosition; }

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    bool isFlippedX() const override { return m_bFlippedX; }
    bool isFlippedY() const override { return m_bFlippedY; }

    // Moving ----------------------------------------------------------------------------------------------
    // Moving many sprites is a frame's busiest loop, bound by fetching each one's first cache line. Sprites made
    // together lie side by side in their pool (see operator new), and a caller mostly moves them in that order (a
    // list of them, a parent's children), so moving one asks for the slot a few places on: what the loop reaches
    // next is then on its way. A sprite moved out of that order asks in vain, for the cost of one instruction.
    void setPosition(float x, float y) override
    {
        askForSlotAhead();
        Node::setPosition(x, y);
    }
    using Node::setPosition;
    void setRotation(float degrees) override
    {
        askForSlotAhead();
        Node::setRotation(degrees);
    }

    // Drawing --------------------------------------------------------------------------------------------
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    // Kept until the texture changes, which picks the blend function of the new texture.
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    // Null: the renderer's position-texture-colour program.
    GLProgram* getGLProgram() const { return m_pProgram; }
    void setGLProgram(GLProgram* program);
    // The quad in node space, as it will be drawn.
    V2F_C4B_T2F_Quad getQuad();

    // Dirty: the quad is built again from the picture, flips and colour before it is next drawn. Changes mark
    // it; a sprite whose look comes from elsewhere can keep it marked.
    virtual bool isDirty() const { return m_bDirty; }
    virtual void setDirty(bool dirty) { m_bDirty = dirty; }
    // This sprite and every sprite below it, through nodes of any kind.
    void setDirtyRecursively(bool dirty);

    // Hands the quad to the renderer, which places its corners by the transform as it takes them. Final: a
    // sprite without children draws straight from its visit.
    void draw(Renderer& renderer, const AffineTransform& transform) final;
    // A sprite without children, the most common node of a busy scene, is visited, drawn and placed into the
    // renderer's vertices in one function.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;
    // The picture file or frame name shown ("" for none).
    std::string getContentDescription() const override { return m_strPictureName; }

protected:
    Sprite() = default;
    void onDisplayedColorChanged() override;

private:
    void askForSlotAhead() const
    {
        // Far enough ahead that the slot arrives before the loop does; an address, never read, so it may lie past
        // the pool's block.
        constexpr std::uintptr_t kBytesAhead = 16 * SlabPool::slotSize(sizeof(Sprite));
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(this) + kBytesAhead), 1);
    }
    template <class Init> static Sprite* createWith(Init init);
    void setTextureInternal(Texture2D* texture);
    void setFrameInternal(SpriteFrame* frame);
    void updateQuad();
    void addQuad(Renderer& renderer, const AffineTransform& transform);

    SpriteFrame* m_pSpriteFrame = nullptr; // retained: the last frame shown
    // Drawing reads these every frame: after the node's cold fields and the frame above, they fill the fourth
    // cache line of the sprite's slot, so that a frame reads three lines of a sprite (the first two and this).
    Texture2D* m_pTexture = nullptr; // retained
    GLProgram* m_pProgram = nullptr; // retained
    BlendFunc m_blendFunc;
    // The drawn quad in node space, with its colour and texture coordinates.
    SpriteQuad m_quad;
    bool m_bRectRotated = false;
    bool m_bDirty = true;

    std::string m_strPictureName;
    Rect m_rcRect;
    Vec2 m_ptUnflippedOffsetFromCenter;
    Vec2 m_ptOffsetPosition;
    bool m_bFlippedX = false;
    bool m_bFlippedY = false;
};

} // namespace ve
