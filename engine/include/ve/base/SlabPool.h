#pragma once
// Memory for many objects of one size, handed out side by side from large blocks: the sprites of a scene, made
// one after another, lie next to one another in the order they were made, so a frame that walks them is streamed
// from memory by the processor's prefetchers instead of fetching each where the heap happened to put it. Slots
// start on cache lines, so an object's first bytes share as few lines as they can. A freed slot is handed out
// again before a new one, the lowest first, so that objects made together stay in order; blocks are kept for the
// next objects. The scene graph's thread only. Under AddressSanitizer free slots are poisoned, so a use after
// free is still caught.
#include <cstddef>
#include <vector>

namespace ve {

class SlabPool {
public:
    static constexpr std::size_t kCacheLine = 64;
    // The bytes from one slot to the next for objects of that size.
    static constexpr std::size_t slotSize(std::size_t objectSize)
    {
        return (objectSize + kCacheLine - 1) / kCacheLine * kCacheLine;
    }

    SlabPool(std::size_t objectSize, std::size_t slotsPerBlock);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    // A slot of at least objectSize bytes.
    void* allocate();
    // `slot` came from allocate() of this pool.
    void deallocate(void* slot);
    // Slots handed out and not yet given back.
    std::size_t getSlotsInUse() const { return m_nInUse; }

private:
    std::size_t m_nSlotSize;
    std::size_t m_nSlotsPerBlock;
    std::vector<void*> m_vBlocks;
    std::vector<void*> m_vFree;   // a heap, lowest address on top
    std::byte* m_pNext = nullptr; // the newest block's next slot never handed out
    std::byte* m_pEnd = nullptr;
    std::size_t m_nInUse = 0;
};

} // namespace ve
