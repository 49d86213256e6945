/*
 * Wraps a Vector of Ref in an object that is itself a Ref, so the whole list can be shared by
 * pointer and retained; its calls forward straight to the vector.
 */
#pragma once
// A reference-counted, retaining array of engine objects: what game state keeps alive across scenes.
#include "ve/base/Ref.h"
#include "ve/base/Vector.h"

namespace ve {

class Array : public Ref {
public:
    static Array* create();

    void addObject(Ref* object) { m_vObjects.pushBack(object); }
    void removeObject(Ref* object) { m_vObjects.eraseObject(object); }
    void removeObjectAtIndex(std::size_t index) { m_vObjects.erase(index); }
    void removeAllObjects() { m_vObjects.clear(); }
    bool containsObject(Ref* object) const { return m_vObjects.contains(object); }
    // Adds no retain for the caller, who must take one to keep the object past its removal.
    Ref* objectAtIndex(std::size_t index) const { return m_vObjects.at(index); }
    Ref* lastObject() const { return m_vObjects.back(); }
    std::size_t count() const { return m_vObjects.size(); }
    // The live member, not a copy: it is valid only while this array exists, and later additions
    // and removals show through it.
    const Vector<Ref>& objects() const { return m_vObjects; }

private:
    Array() = default;
    Vector<Ref> m_vObjects;
};

} // namespace ve
