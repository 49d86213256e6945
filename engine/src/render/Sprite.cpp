/*
 * Shows a region of a texture as one quad and hands it to the renderer when the node is drawn.
 * Whether the picture comes from a file, a texture, a sprite frame or the atlas, it ends up in
 * setTextureInternal for texture and blending and in the three-argument setTextureRect for region,
 * size and offset. These setters, the flips and colour changes only mark the quad dirty;
 * updateQuad works it out in the sprite's own coordinates when it is next needed. Texture, frame
 * and program are held as retained references.
 */
#include "ve/render/Sprite.h"

#include "ve/base/Log.h"
#include "ve/base/SlabPool.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/GLProgram.h"
#include "ve/render/PictureAtlas.h"
#include "ve/render/Renderer.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

namespace ve {

namespace {
constexpr const char* kTag = "sprite";

Rect wholeTexture(const Texture2D* texture)
{
    return {Vec2{}, texture->getContentSize()};
}

// Never destroyed: a sprite may outlive any static object.
SlabPool& spritePool()
{
    static auto* pool = new SlabPool(sizeof(Sprite), 64);
    return *pool;
}
} // namespace

void* Sprite::operator new(std::size_t size)
{
    // The pool's blocks fit exactly a Sprite, so a derived class of another size comes from the
    // global heap. operator delete has to make the same test, or a block would go back to the
    // wrong place.
    return size == sizeof(Sprite) ? spritePool().allocate() : ::operator new(size);
}

void Sprite::operator delete(void* p, std::size_t size)
{
    if (size == sizeof(Sprite))
        spritePool().deallocate(p);
    else
        ::operator delete(p);
}

// Runs one of the initialisers on a new sprite. On success the sprite is autoreleased, so a caller
// that wants to keep it must retain it. On failure it is deleted and the result is null.
template <class Init> Sprite* Sprite::createWith(Init init)
{
    auto* sprite = new Sprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create()
{
    return finishCreate(new Sprite());
}

Sprite* Sprite::create(const std::string& filename)
{
    return createWith([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return createWith([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createWith([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return createWith([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createWith([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWith([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::~Sprite()
{
    safeRelease(m_pTexture);
    safeRelease(m_pSpriteFrame);
    safeRelease(m_pProgram);
}

// Initialisers ---------------------------------------------------------------------------------------------

bool Sprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    m_bFlippedX = m_bFlippedY = false;
    // The initialisers below start from here, so a sprite that is set up again carries over no
    // texture, frame, name or flip.
    setTextureInternal(nullptr);
    safeRelease(m_pSpriteFrame);
    m_strPictureName.clear();
    // setTextureRect adds this offset in, so it has to be cleared first.
    m_ptUnflippedOffsetFromCenter = {};
    setTextureRect({}, false, {});
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    return texture && initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture)
        return false;
    init();
    setTextureInternal(texture);
    // Set after init, which clears the name.
    m_strPictureName = texture->getPath();
    // The untrimmed size equals the region, so the picture fills the content box and its offset is
    // zero.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    init();
    setFrameInternal(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        VE_LOGE(kTag, "no sprite frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename)
{
    // A picture packed in the atlas is shown through its frame there, without loading its own file
    // as a texture.
    if (SpriteFrame* frame = PictureAtlas::getInstance()->frameFor(filename)) {
        initWithSpriteFrame(frame);
        // setFrameInternal has just stored the frame's name or its texture's path. The name asked
        // for replaces it.
        m_strPictureName = filename;
        return true;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithFile(filename, wholeTexture(texture));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    // The rectangle is measured in the file's own texture, so the atlas is not asked here.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !initWithTexture(texture, rect))
        return false;
    m_strPictureName = filename;
    return true;
}

// The picture ------------------------------------------------------------------------------------------------

void Sprite::setTextureInternal(Texture2D* texture)
{
    if (texture != m_pTexture)
        assignRetained(m_pTexture, texture);
    // Blending has to match how the texture's colours are stored. A missing texture counts as
    // premultiplied, and updateQuad makes the same choice for the vertex colour, so the two must
    // change together.
    m_blendFunc = (!texture || texture->hasPremultipliedAlpha()) ? BlendFunc::alphaPremultiplied()
                                                                 : BlendFunc::alphaNonPremultiplied();
    m_bDirty = true;
}

void Sprite::setTexture(Texture2D* texture)
{
    // Has to be worked out before the texture is replaced. A sprite that already shows a region
    // keeps it with the new texture, and one that showed nothing gets the whole texture.
    bool showedNothing = !m_pTexture || m_rcRect.size == Size{};
    setTextureInternal(texture);
    m_strPictureName = texture ? texture->getPath() : std::string();
    if (texture && showedNothing)
        setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& filename)
{
    if (SpriteFrame* frame = PictureAtlas::getInstance()->frameFor(filename)) {
        m_ptUnflippedOffsetFromCenter = {};
        setFrameInternal(frame);
        m_strPictureName = filename;
        return;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // A picture that cannot be loaded leaves the present one in place.
    if (!texture)
        return;
    setTextureInternal(texture);
    // Unlike the overload taking a texture, this one drops the earlier region and shows the whole
    // picture.
    setTextureRect(wholeTexture(texture));
    m_strPictureName = filename;
}

void Sprite::setTextureRect(const Rect& rect)
{
    // A plain rectangle has no trimmed border, so the offset left by an earlier frame must not
    // shift it.
    m_ptUnflippedOffsetFromCenter = {};
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    m_rcRect = rect;
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    // Finds the region's lower left corner in the untrimmed box: centred, then moved by the
    // frame's offset. A 60 by 40 region of a 100 by 80 picture with offset (5, -3) starts at (5 +
    // 20, -3 + 20) = (25, 17). The offset must be set before this method is called.
    m_ptOffsetPosition = {m_ptUnflippedOffsetFromCenter.x + (untrimmedSize.width - rect.size.width) / 2,
                          m_ptUnflippedOffsetFromCenter.y + (untrimmedSize.height - rect.size.height) / 2};
    m_bDirty = true;
}

// The frame must not be null, which the callers check. It is retained so that getSpriteFrame can
// hand back the same object while it is still what is shown.
void Sprite::setFrameInternal(SpriteFrame* frame)
{
    if (frame != m_pSpriteFrame)
        assignRetained(m_pSpriteFrame, frame);
    // With an unchanged texture m_blendFunc is left alone, so stepping through frames of one
    // texture does not reset it.
    if (frame->getTexture() != m_pTexture)
        setTextureInternal(frame->getTexture());
    m_strPictureName = frame->getName().empty() ? frame->getTexture()->getPath() : frame->getName();
    m_ptUnflippedOffsetFromCenter = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame)
        setFrameInternal(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        VE_LOGE(kTag, "no sprite frame \"%s\"", frameName.c_str());
        return;
    }
    setFrameInternal(frame);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    // Compares what is shown and not which object it came from, so another frame with the same
    // texture, region, turn, offset and size also counts.
    return frame && frame->getTexture() == m_pTexture && frame->getRect() == m_rcRect &&
           frame->isRotated() == m_bRectRotated && frame->getOffset() == m_ptUnflippedOffsetFromCenter &&
           frame->getOriginalSize() == getContentSize();
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // The kept frame may be out of date, for example after setTextureRect. In that case a new
    // frame is made from the present values.
    if (isFrameDisplayed(m_pSpriteFrame))
        return m_pSpriteFrame;
    SpriteFrame* frame = SpriteFrame::createWithTexture(m_pTexture, m_rcRect, m_bRectRotated,
                                                        m_ptUnflippedOffsetFromCenter, getContentSize());
    // A sprite made from this frame names the same picture as this one, not the texture's file.
    if (frame)
        frame->setName(m_strPictureName);
    return frame;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, std::size_t frameIndex)
{
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        VE_LOGE(kTag, "no animation \"%s\"", animationName.c_str());
        return;
    }
    SpriteFrame* frame = animation->getFrames().at(frameIndex);
    if (!frame) {
        VE_LOGE(kTag, "animation \"%s\" has no frame %zu", animationName.c_str(), frameIndex);
        return;
    }
    setFrameInternal(frame);
}

void Sprite::setFlippedX(bool flipped)
{
    if (flipped == m_bFlippedX)
        return;
    m_bFlippedX = flipped;
    m_bDirty = true;
}

void Sprite::setFlippedY(bool flipped)
{
    if (flipped == m_bFlippedY)
        return;
    m_bFlippedY = flipped;
    m_bDirty = true;
}

// Drawing ------------------------------------------------------------------------------------------------------

void Sprite::setGLProgram(GLProgram* program)
{
    // The program is not part of the quad, so the quad need not be marked dirty.
    if (program != m_pProgram)
        assignRetained(m_pProgram, program);
}

namespace {
void markSpritesBelow(Node* node, bool dirty)
{
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            sprite->setDirty(dirty);
        // Goes down through nodes that are not sprites as well, since there may be sprites beneath
        // them.
        markSpritesBelow(child, dirty);
    }
}
} // namespace

void Sprite::setDirtyRecursively(bool dirty)
{
    setDirty(dirty);
    markSpritesBelow(this, dirty);
}

void Sprite::updateQuad()
{
    const Size& box = getContentSize();
    float x0 = m_ptOffsetPosition.x, y0 = m_ptOffsetPosition.y;
    float x1 = x0 + m_rcRect.size.width, y1 = y0 + m_rcRect.size.height;
    // Mirrors the edges within the content box, so a trimmed border changes sides too. In a box
    // 100 wide, edges 25 and 85 become 75 and 15. x0 is then greater than x1, and the unchanged
    // texture coordinates appear reversed.
    if (m_bFlippedX) {
        x0 = box.width - x0;
        x1 = box.width - x1;
    }
    if (m_bFlippedY) {
        y0 = box.height - y0;
        y1 = box.height - y1;
    }
    m_quad.x0 = x0, m_quad.y0 = y0, m_quad.x1 = x1, m_quad.y1 = y1;

    // Texture coordinates: t grows with the texture's rows, and the first row is the picture's top.
    float wide = m_pTexture ? static_cast<float>(m_pTexture->getPixelsWide()) : 1;
    // Without a texture the divisor is 1, which avoids a division by zero.
    float high = m_pTexture ? static_cast<float>(m_pTexture->getPixelsHigh()) : 1;
    const Rect& r = m_rcRect;
    // A frame stored turned clockwise takes a region h wide and w high.
    Size stored = m_bRectRotated ? Size{r.size.height, r.size.width} : r.size;
    // A turned 60 by 40 frame at (64, 32) in a 256 by 128 texture takes 40 columns and 60 rows:
    // left is 64 / 256 = 0.25, right 104 / 256 = 0.40625, top 32 / 128 = 0.25 and bottom 92 / 128
    // = 0.71875.
    m_quad.left = r.origin.x / wide, m_quad.right = (r.origin.x + stored.width) / wide;
    m_quad.top = r.origin.y / high, m_quad.bottom = (r.origin.y + stored.height) / high;
    m_quad.color =
        vertexColor(getDisplayedColor(), getDisplayedOpacity(), !m_pTexture || m_pTexture->hasPremultipliedAlpha());
    m_bDirty = false;
}

V2F_C4B_T2F_Quad Sprite::getQuad()
{
    if (isDirty())
        updateQuad();
    V2F_C4B_T2F_Quad quad;
    m_quad.write(&quad.bl, m_quad.unplaced(), m_bRectRotated);
    return quad;
}

void Sprite::onDisplayedColorChanged()
{
    // Colour and opacity are stored in the quad, so it has to be worked out again.
    m_bDirty = true;
}

inline void Sprite::addQuad(Renderer& renderer, const AffineTransform& transform)
{
    GLuint name = m_pTexture ? m_pTexture->getName() : 0;
    // Without a GL texture there is nothing to draw, and the quad stays dirty until there is.
    if (!name)
        return;
    if (isDirty())
        updateQuad();
    // The command points to m_quad and the transform, so the quad must be up to date by now.
    SpriteQuadCommand command{name, m_pProgram, m_blendFunc, &m_quad, m_bRectRotated, &transform};
    // The size lets the renderer switch a texture to nearest filtering for a batch, after which it
    // sets linear again. A texture filtered otherwise must not be offered for that, as it would
    // end up linear.
    if (m_pTexture->isLinearFiltered()) {
        command.textureWide = m_pTexture->getPixelsWide();
        command.textureHigh = m_pTexture->getPixelsHigh();
    }
    renderer.addCommand(command);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    addQuad(renderer, transform);
}

void Sprite::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    // A sprite without children is drawn directly, skipping the general walk through Node::visit.
    if (hasChildren()) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    if (!isVisible())
        return;
    // Must come before getModelViewTransform, which would otherwise give the transform of an
    // earlier visit.
    updateModelView(parentTransform, parentDirty);
    addQuad(renderer, getModelViewTransform());
}

} // namespace ve
