#pragma once
// A retaining smart pointer for engine objects held by C++ code outside the node tree.
#include "ve/base/Ref.h"

#include <utility>

namespace ve {

template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) { safeRetain(m_p); }
    RefPtr(const RefPtr& o) : m_p(o.m_p) { safeRetain(m_p); }
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~RefPtr() { safeRelease(m_p); }
    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& o) const { return m_p == o.m_p; }

private:
    T* m_p = nullptr;
};

} // namespace ve
