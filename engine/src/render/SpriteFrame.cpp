/*
 * Makes reference-counted sprite frames, each a rectangle of a texture with its packing data; a
 * frame holds one reference on its texture from creation until its destructor.
 */
#include "ve/render/SpriteFrame.h"

#include "ve/render/Texture2D.h"

namespace ve {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_pTexture = texture;
    texture->retain();
    frame->m_rcRect = rect;
    frame->m_bRotated = rotated;
    frame->m_ptOffset = offset;
    frame->m_szOriginalSize = originalSize;
    // The caller owns no reference and must retain the frame to keep it past the pool's drain.
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    safeRelease(m_pTexture);
}

} // namespace ve
