#pragma once
// Where decoded pictures live: a picture of megabytes gets pages of its own, in the system's huge pages where it
// allows them, and is handed back the moment it is freed; nothing is zero-filled before the decoder writes it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace ve {

void* allocatePixelStorage(std::size_t bytes);
void freePixelStorage(void* storage, std::size_t bytes);

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixelStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freePixelStorage(p, n * sizeof(T)); }
    // A new element is left as it is, not zeroed: the decoder writes every byte.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const PixelAllocator<U>&) const noexcept { return false; }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

} // namespace ve
