// The prop selection before a run: the five props with their stock, a page view that
// the arrows turn, a start button and a button that opens the prop shop. At most one
// prop is chosen; starting takes one of it out of stock and tells the hub which prop
// the run has. The choice lives only in this layer; nothing of it is stored.
#pragma once

#include <cstdint>

#include "engine/scene/scene.hpp"

namespace engine {
class Button;
class PageView;
}  // namespace engine

class Scene_Shop : public engine::Layer {
public:
    /// The slot value that means "no prop chosen".
    static constexpr int kNoSlot = 10;

    /// A new scene holding a new Scene_Shop (an empty scene if the layer cannot be built).
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<Scene_Shop> create();
    /// Answers false only when the engine's layer set-up fails; a missing scene file or
    /// node leaves that part of the screen out.
    bool init() override;
    ~Scene_Shop() override;

    /// Start: takes the chosen prop out of stock, sets the hub's propKind, starts the run.
    void startGameFun(engine::Node* sender);
    /// A prop button (tag 210 + slot): chooses or drops a prop in stock, else opens the shop.
    void choosePropFun(engine::Node* sender);
    /// The page arrows: 1000 to page 0, 1001 to page 1.
    void movePropFun(engine::Node* sender);
    /// Opens the prop shop over this screen; the choice stays.
    void gotoShopFun(engine::Node* sender);
    /// Toggles the choice of slot (0..4); true when the slot is now chosen.
    bool propDispatch(int slot);
    /// Reloads the stock from the records into propStock and the stock digits.
    void showPropNum();
    void setLanguageText();

    // Nodes of the scene file; all owned by the tree under this layer (null when missing).
    engine::Node* rootNode = nullptr;
    engine::PageView* pageView = nullptr;
    engine::Button* propButtons[5] = {};
    engine::Node* chooseMarks[5] = {};
    bool propChosen = false;
    std::int8_t chosenSlot = kNoSlot;
    std::int32_t propStock[5] = {};
    std::int32_t selectedSlot = kNoSlot;

    /// The most recently built prop selection (null once it is gone); the shop refreshes
    /// its stock through it when it closes.
    static Scene_Shop* m_pSceneShop;

private:
    void buildScreen();
    void wireButtons();
    /// Set once the run has been started: a second tap before the scene changes must
    /// not take a second prop.
    bool m_runStarted = false;
};
