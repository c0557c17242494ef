// The terms-of-use panel over the start menu, shown until the player agrees once. One
// button opens the terms page in the browser, the other records the agreement.
// While it is up it keeps touches from reaching the menu beneath.
#pragma once

#include "engine/scene/scene.hpp"

class Layer_Treaty : public engine::Layer {
public:
    static engine::Ref<Layer_Treaty> create();
    bool init() override;
    void openWeb(engine::Node* sender);
    void agreeFun(engine::Node* sender);

    engine::Node* treatyNode = nullptr;
};
