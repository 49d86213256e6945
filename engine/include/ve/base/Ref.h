#pragma once
// Intrusive reference counting, the ownership model of every engine object that the game shares.
// A new object starts with one reference owned by its creator; factories hand that reference to the
// autorelease pool so the caller owns nothing unless it retains.
#include <cstddef>
#include <cstdint>

namespace ve {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference and deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool, which releases it when it is drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_uReferenceCount; }

    // Objects alive right now; a scene built and destroyed must bring this back to where it was.
    static std::size_t liveObjectCount();

protected:
    Ref();

private:
    unsigned m_uReferenceCount = 1;
};

// Safe release helpers for members that may be null.
template <class T> inline void safeRelease(T*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

template <class T> inline void safeRetain(T* p)
{
    if (p)
        p->retain();
}

// Replaces a retained member: retains the new value before releasing the old one (they may be the same).
template <class T> inline void assignRetained(T*& member, T* value)
{
    if (value)
        value->retain();
    if (member)
        member->release();
    member = value;
}

} // namespace ve
