/*
 * Keeps one retain for each stored pointer: adding a pointer takes it, and removing one updates
 * the list first and releases after. Null is refused on the way in, so a null from at, front or
 * back means there is no such element. Those accessors, data and the iterators lend pointers
 * without retaining them.
 */
#pragma once
// An ordered list of engine objects that retains what it holds.
#include "ve/base/Ref.h"

#include <algorithm>
#include <vector>

namespace ve {

template <class T> class Vector {
public:
    Vector() = default;
    // The pointers are copied first, then each gains a retain for this second list.
    Vector(const Vector& o) : m_v(o.m_v)
    {
        for (T* p : m_v)
            p->retain();
    }
    // Takes over the other list's retains, so no count changes.
    Vector(Vector&& o) noexcept : m_v(std::move(o.m_v)) { o.m_v.clear(); }
    // Taking o by value serves copy and move alike, self-assignment included; the old elements
    // leave with o, whose destructor releases them.
    Vector& operator=(Vector o) noexcept
    {
        m_v.swap(o.m_v);
        return *this;
    }
    ~Vector() { clear(); }

    void pushBack(T* p)
    {
        if (!p)
            return;
        p->retain();
        m_v.push_back(p);
    }
    void insert(std::size_t index, T* p)
    {
        if (!p)
            return;
        p->retain();
        // An index past the end is clamped: 9 in a list of 3 appends.
        m_v.insert(m_v.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_v.size())), p);
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(T* p)
    {
        auto it = std::find(m_v.begin(), m_v.end(), p);
        if (it == m_v.end())
            return false;
        m_v.erase(it);
        // Only one retain is given back, since a duplicate still in the list holds its own.
        p->release();
        return true;
    }
    void erase(std::size_t index)
    {
        if (index >= m_v.size())
            return;
        T* p = m_v[index];
        m_v.erase(m_v.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    void popBack()
    {
        if (!m_v.empty())
            erase(m_v.size() - 1);
    }
    void clear()
    {
        // The list is emptied before any release, so code run by an object's destruction finds it
        // empty rather than half released.
        auto old = std::move(m_v);
        m_v.clear();
        for (T* p : old)
            p->release();
    }
    bool contains(const T* p) const { return std::find(m_v.begin(), m_v.end(), p) != m_v.end(); }
    std::ptrdiff_t indexOf(const T* p) const
    {
        auto it = std::find(m_v.begin(), m_v.end(), p);
        return it == m_v.end() ? -1 : it - m_v.begin();
    }

    T* at(std::size_t i) const { return i < m_v.size() ? m_v[i] : nullptr; }
    T* front() const { return m_v.empty() ? nullptr : m_v.front(); }
    T* back() const { return m_v.empty() ? nullptr : m_v.back(); }
    std::size_t size() const { return m_v.size(); }
    bool empty() const { return m_v.empty(); }
    const std::vector<T*>& data() const { return m_v; }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }

private:
    std::vector<T*> m_v;
};

} // namespace ve
