// A vector that retains its elements while they are listed. Walking it with
// forEachSafe() visits a snapshot, so elements may be erased (or added) by the
// callback: each element listed when the walk began is visited once and stays alive
// for its own call, even if an earlier call erased it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/ref.hpp"

namespace engine {

template <class T>
class RefVector {
public:
    void pushBack(T* object) { if (object) m_items.emplace_back(object); }
    /// Erases the first occurrence of object; answers whether it was listed.
    bool eraseObject(const T* object) {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [object](const Ref<T>& r) { return r.get() == object; });
        if (it == m_items.end()) return false;
        m_items.erase(it);
        return true;
    }
    void erase(std::size_t index) { if (index < m_items.size()) m_items.erase(m_items.begin() + index); }
    bool contains(const T* object) const {
        return std::any_of(m_items.begin(), m_items.end(),
                           [object](const Ref<T>& r) { return r.get() == object; });
    }
    void clear() { m_items.clear(); }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    T* at(std::size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }
    T* front() const { return empty() ? nullptr : m_items.front().get(); }

    template <class Fn>
    void forEachSafe(Fn&& fn) const {
        const std::vector<Ref<T>> snapshot = m_items;
        for (const Ref<T>& item : snapshot) fn(item.get());
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Ref<T>> m_items;
};

}  // namespace engine
