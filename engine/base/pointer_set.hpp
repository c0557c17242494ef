// A small sorted set of borrowed pointers (the scheduler's and the action manager's
// paused targets). It never dereferences what it holds.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class PointerSet {
public:
    void insert(const T* p) {
        auto at = std::lower_bound(m_items.begin(), m_items.end(), p);
        if (at == m_items.end() || *at != p) m_items.insert(at, p);
    }
    void erase(const T* p) {
        auto at = std::lower_bound(m_items.begin(), m_items.end(), p);
        if (at != m_items.end() && *at == p) m_items.erase(at);
    }
    bool contains(const T* p) const { return std::binary_search(m_items.begin(), m_items.end(), p); }
    void clear() { m_items.clear(); }

private:
    std::vector<const T*> m_items;
};

}  // namespace engine
