// The still background (a town at dusk) behind the menus; with addHouseNode() it also
// shows the kitty's house with its name plate. Inside the game's scrolling background
// it is used without the house.
#pragma once

#include "engine/scene/node.hpp"

class BackgroundNode : public engine::Node {
public:
    static engine::Ref<BackgroundNode> create();
    bool init() override;
    /// Adds the house (tag 1234) to the scene node, then applies the language.
    void addHouseNode();
    /// English: the house's name plate (tag 100) shows the English picture.
    void setLanguageText();

    engine::Node* sceneNode = nullptr;
};
