/*
 * Carves fixed-size slots from cache-line-aligned blocks and reuses freed slots before fresh ones.
 * The free list is a min-heap on addresses, so the lowest free slot goes out first. Blocks are
 * returned only by the destructor, and slots not in use are poisoned for AddressSanitizer.
 */
#include "ve/base/SlabPool.h"

#include <algorithm>
#include <functional>
#include <new>
#include <sanitizer/asan_interface.h>

namespace ve {

SlabPool::SlabPool(std::size_t objectSize, std::size_t slotsPerBlock)
    : m_nSlotSize(slotSize(objectSize)), m_nSlotsPerBlock(slotsPerBlock)
{
}

SlabPool::~SlabPool()
{
    for (void* block : m_vBlocks) {
        // Unused slots are still poisoned here, so the whole block is opened up before it goes
        // back.
        ASAN_UNPOISON_MEMORY_REGION(block, m_nSlotSize * m_nSlotsPerBlock);
        ::operator delete (block, std::align_val_t{kCacheLine});
    }
}

void* SlabPool::allocate()
{
    void* slot = nullptr;
    if (!m_vFree.empty()) {
        std::pop_heap(m_vFree.begin(), m_vFree.end(), std::greater<>());
        slot = m_vFree.back();
        m_vFree.pop_back();
    } else {
        if (m_pNext == m_pEnd) {
            const std::size_t bytes = m_nSlotSize * m_nSlotsPerBlock;
            m_vBlocks.push_back(::operator new (bytes, std::align_val_t{kCacheLine}));
            m_pNext = static_cast<std::byte*>(m_vBlocks.back());
            m_pEnd = m_pNext + bytes;
            ASAN_POISON_MEMORY_REGION(m_pNext, bytes);
        }
        slot = m_pNext;
        // A block is a whole number of slots, so this lands exactly on m_pEnd.
        m_pNext += m_nSlotSize;
    }
    ASAN_UNPOISON_MEMORY_REGION(slot, m_nSlotSize);
    ++m_nInUse;
    return slot;
}

void SlabPool::deallocate(void* slot)
{
    ASAN_POISON_MEMORY_REGION(slot, m_nSlotSize);
    m_vFree.push_back(slot);
    std::push_heap(m_vFree.begin(), m_vFree.end(), std::greater<>());
    --m_nInUse;
}

} // namespace ve
