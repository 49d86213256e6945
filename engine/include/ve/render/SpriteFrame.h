#pragma once
// One picture inside a texture: its rectangle in the texture (pixels from the texture's first row, the size
// as the picture stands upright), whether the atlas stored it turned 90 degrees clockwise, and, for a picture
// whose transparent border the atlas trimmed away, the original size and the offset of the kept rectangle's
// centre from the original's centre (points, y up).
#include "ve/base/Ref.h"
#include "ve/math/Rect.h"

#include <string>

namespace ve {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The whole rectangle of an untrimmed picture. Null when the texture is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_pTexture; }
    const Rect& getRect() const { return m_rcRect; }
    bool isRotated() const { return m_bRotated; }
    const Vec2& getOffset() const { return m_ptOffset; }
    const Size& getOriginalSize() const { return m_szOriginalSize; }
    // The name it was registered under in the sprite-frame cache ("" for frames made in code).
    const std::string& getName() const { return m_strName; }
    void setName(const std::string& name) { m_strName = name; }

private:
    SpriteFrame() = default;

    Texture2D* m_pTexture = nullptr; // retained
    Rect m_rcRect;
    bool m_bRotated = false;
    Vec2 m_ptOffset;
    Size m_szOriginalSize;
    std::string m_strName;
};

} // namespace ve
