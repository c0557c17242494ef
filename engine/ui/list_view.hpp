// The list of the game's screens: a vertical scroll view (scroll_view.hpp) whose items
// are the children of its inner container, at the places the scene file gives them.
#pragma once

#include "engine/ui/scroll_view.hpp"

namespace engine {

class ListView : public ScrollView {
public:
    static Ref<ListView> create();

protected:
    ListView() = default;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);
};

}  // namespace engine
