/*
 * Implements manual reference counting: release deletes the object when the count reaches zero,
 * and autorelease leaves one release to the pool's next drain. A shared atomic counter tracks how
 * many objects are constructed and not yet destroyed.
 */
#include "ve/base/Ref.h"

#include "ve/base/AutoreleasePool.h"
#include "ve/base/Log.h"

#include <atomic>

namespace ve {

namespace {
std::atomic<std::size_t> g_liveObjects{0};
}

Ref::Ref()
{
    ++g_liveObjects;
}

Ref::~Ref()
{
    --g_liveObjects;
}

void Ref::retain()
{
    VE_ASSERT(m_uReferenceCount > 0, "retain of a dead object");
    ++m_uReferenceCount;
}

void Ref::release()
{
    VE_ASSERT(m_uReferenceCount > 0, "release of a dead object");
    if (m_uReferenceCount == 0)
        return;
    if (--m_uReferenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

std::size_t Ref::liveObjectCount()
{
    return g_liveObjects.load();
}

} // namespace ve
