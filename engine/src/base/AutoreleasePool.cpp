#include "ve/base/AutoreleasePool.h"

#include "ve/base/Ref.h"

#include <algorithm>

namespace ve {

AutoreleasePool& AutoreleasePool::current()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object)
{
    m_vObjects.push_back(object);
}

void AutoreleasePool::drain()
{
    // Releasing can destroy objects whose destructors autorelease others; those belong to the next drain.
    std::vector<Ref*> objects;
    objects.swap(m_vObjects);
    for (Ref* object : objects)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_vObjects.begin(), m_vObjects.end(), object) != m_vObjects.end();
}

} // namespace ve
