#pragma once
// A node that can mirror its picture: what the flip actions drive. Sprites implement it; a flip action on
// any other node logs a warning and does nothing.
namespace ve {

class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flipped) = 0;
    virtual void setFlippedY(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
    virtual bool isFlippedY() const = 0;
};

} // namespace ve
