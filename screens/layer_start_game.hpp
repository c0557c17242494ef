// The start menu: the logo with its looping animation and four pulsing buttons (start,
// ranking, help, more games). Built anew with every start scene; building it also
// closes the top banner, shows the bottom one and seeds the game's random numbers.
#pragma once

#include "engine/scene/scene.hpp"

class Layer_StartGame : public engine::Layer {
public:
    static engine::Ref<Layer_StartGame> create();
    bool init() override;

    /// The four buttons' click handler; the sender's tag picks the action.
    void buttonFun(engine::Node* sender);
    /// Starts the endless squash-and-stretch pulse of one button.
    void buttonActionFun(engine::Node* button);
    void rank();
    void moreGame();
    /// The time of day in whole seconds, the random seed.
    int getCycleCount();
    void setLanguageText();

    engine::Node* logoNode = nullptr;
    engine::Node* buttonNode = nullptr;
};
