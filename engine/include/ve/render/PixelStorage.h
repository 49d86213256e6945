#pragma once
// Where decoded pictures live: a picture of megabytes gets pages of its own, made in one call (as many as a real
// picture has), and is handed back the moment it is freed; nothing is zero-filled before the decoder writes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace ve {

void* allocatePixelStorage(std::size_t bytes);
void freePixelStorage(void* storage, std::size_t bytes);
// Gives the whole 2 MB pieces within the first `bytes` of a storage of `allocated` bytes back to the system:
// a large picture's rows that are uploaded and read no more. A small picture shares its pages with the heap.
void discardPixelStorage(void* storage, std::size_t allocated, std::size_t bytes);

// The bytes of one picture, left as they are when made. Not a vector with an allocator that skips the zeroing:
// that one still touches every byte twice through calls an unoptimised build keeps, which was most of a
// sanitizer test's time.
class PixelBytes {
public:
    using value_type = std::uint8_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelBytes() = default;
    explicit PixelBytes(std::size_t size)
        : m_pData(size > 0 ? static_cast<std::uint8_t*>(allocatePixelStorage(size)) : nullptr), m_uSize(size),
          m_uAllocated(size)
    {
    }
    PixelBytes(std::initializer_list<std::uint8_t> bytes) : PixelBytes(bytes.size())
    {
        std::copy(bytes.begin(), bytes.end(), m_pData);
    }
    PixelBytes(PixelBytes&& other) noexcept
        : m_pData(std::exchange(other.m_pData, nullptr)), m_uSize(std::exchange(other.m_uSize, 0)),
          m_uAllocated(std::exchange(other.m_uAllocated, 0))
    {
    }
    PixelBytes& operator=(PixelBytes&& other) noexcept
    {
        PixelBytes gone(std::move(*this));
        m_pData = std::exchange(other.m_pData, nullptr);
        m_uSize = std::exchange(other.m_uSize, 0);
        m_uAllocated = std::exchange(other.m_uAllocated, 0);
        return *this;
    }
    PixelBytes(const PixelBytes&) = delete;
    PixelBytes& operator=(const PixelBytes&) = delete;
    ~PixelBytes()
    {
        if (m_pData)
            freePixelStorage(m_pData, m_uAllocated);
    }

    // Leaves the first `size` bytes (no more than there are) as the picture; the storage stays as it was made.
    void shrink(std::size_t size) { m_uSize = std::min(size, m_uSize); }

    // The first `bytes` are read no more: where the picture has pages of its own, those under them go back to
    // the system now rather than when it is freed, and read as zeros.
    void discardFront(std::size_t bytes)
    {
        if (m_pData)
            discardPixelStorage(m_pData, m_uAllocated, std::min(bytes, m_uSize));
    }

    std::uint8_t* data() { return m_pData; }
    const std::uint8_t* data() const { return m_pData; }
    std::size_t size() const { return m_uSize; }
    bool empty() const { return m_uSize == 0; }
    std::uint8_t& operator[](std::size_t i) { return m_pData[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return m_pData[i]; }
    std::uint8_t* begin() { return m_pData; }
    std::uint8_t* end() { return m_pData + m_uSize; }
    const std::uint8_t* begin() const { return m_pData; }
    const std::uint8_t* end() const { return m_pData + m_uSize; }

    friend bool operator==(const PixelBytes& a, const PixelBytes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::uint8_t* m_pData = nullptr;
    std::size_t m_uSize = 0;
    std::size_t m_uAllocated = 0;
};

} // namespace ve
