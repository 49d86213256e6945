#pragma once
// The pool that takes the factories' references. The director drains it once a frame, after drawing, so
// an object nobody retained during the frame dies at its end.
#include <vector>

namespace ve {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_vObjects.size(); }

private:
    std::vector<Ref*> m_vObjects;
};

} // namespace ve
