/*
 * Checks where a fixed-size slot pool places its objects and which free slot it hands out next, by
 * comparing raw addresses.
 */
#include "ve/base/SlabPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace ve;

namespace {
std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}
} // namespace

TEST(SlabPoolTest, SlotsLieSideBySideOnCacheLinesAcrossBlocksAndFreedOnesComeBackLowestFirst)
{
    SlabPool pool(100, 3); // slots of 128 bytes, three to a block
    std::vector<void*> slots;
    for (int i = 0; i < 7; ++i) {
        slots.push_back(pool.allocate());
        std::memset(slots.back(), i, 100); // the whole object is writable
        EXPECT_EQ(address(slots.back()) % SlabPool::kCacheLine, 0u);
    }
    EXPECT_EQ(pool.getSlotsInUse(), 7u);
    // Slots 3 and 6 are left out because each opens a new block, which may lie anywhere in memory.
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(address(slots[i]), address(slots[i - 1]) + 128) << "slot " << i;

    // Freed in the order 5, 1, 4 and handed out again as 1, 4, 5: the order of freeing does not
    // matter.
    pool.deallocate(slots[5]);
    pool.deallocate(slots[1]);
    pool.deallocate(slots[4]);
    EXPECT_EQ(pool.getSlotsInUse(), 4u);
    EXPECT_EQ(pool.allocate(), slots[1]);
    EXPECT_EQ(pool.allocate(), slots[4]);
    EXPECT_EQ(pool.allocate(), slots[5]);
    void* fresh = pool.allocate(); // the third block's second slot
    EXPECT_EQ(address(fresh), address(slots[6]) + 128);
    EXPECT_EQ(pool.getSlotsInUse(), 8u);
}
