// The pause menu over a still snapshot of the run: sound on/off, help, continue, play
// again and exit. While it is up the hub's gamePaused is set (the game scene below does
// nothing) and currentScreen is 5; continue, play again and exit all clear gamePaused.
// The paused game scene stays on the director's stack beneath it until the player
// continues (it comes back) or leaves (it is dropped with the menu).
#pragma once

#include "engine/rendertex/render_texture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"

class Layer_Paush : public engine::Layer {
public:
    /// A new scene holding a new pause menu over the picture in snapshot (a window-sized
    /// render texture of the game scene). A null snapshot gives the menu without a backdrop
    /// (logged). The caller pushes the scene.
    static engine::Ref<engine::Scene> createScene(engine::RenderTexture* snapshot);
    /// Null when the base layer's set-up fails.
    static engine::Ref<Layer_Paush> create();
    bool init() override;

    /// Sound switch: the button sound (as the switch was), then the switch flips, the
    /// off mark follows it and the music pauses or resumes.
    void setVoice(engine::Node* sender);
    /// Pushes the help pages over the menu.
    void goToHelpLayer(engine::Node* sender);
    /// Plays the panel's closing animation; the game resumes at its last frame.
    void goToGamelayer(engine::Node* sender);
    /// Drops the paused run and starts a new one with no prop.
    void playGameOnceAngin(engine::Node* sender);
    /// Drops the paused run and goes back to a new start scene.
    void exitGame(engine::Node* sender);
    /// The end of continue's closing animation: back to the paused game.
    void goToGamelayerFun();
    void setLanguageText();

    engine::Node* pauseNode = nullptr;
    engine::Node* pauseButtonNode = nullptr;
    engine::Sprite* soundOffMark = nullptr;

private:
    /// Clears the pause, takes the menu and the paused run off the stack and runs next.
    void leaveFor(engine::Ref<engine::Scene> next);
};
