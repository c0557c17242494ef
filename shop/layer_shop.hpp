// The prop shop, a layer over the prop selection: five packs of ten props in a list view
// with a slider beside it as its scroll bar, and a return button. Taking a pack adds ten
// to that prop's stock in the records (refused, with a notice, once the stock is above
// 990) and closes the shop; either way out refreshes the selection's stock digits.
// The stock is read afresh from the records for every pack; the shop keeps no copy.
#pragma once

#include "engine/scene/scene.hpp"

namespace engine {
class Button;
class ListView;
class Slider;
}  // namespace engine

class Layer_shop : public engine::Layer {
public:
    /// Ten props a pack; a pack is refused when the stock is above kStockLimit.
    static constexpr int kPackSize = 10;
    static constexpr int kStockLimit = 990;

    static engine::Ref<Layer_shop> create();
    /// Answers false only when the engine's layer set-up fails; a missing scene file or
    /// node leaves that part of the shop out.
    bool init() override;
    ~Layer_shop() override;

    /// A pack button (tag 600 + slot): takes the pack and closes the shop, or shows the notice.
    void buyPropFun(engine::Node* sender);
    /// True when the slot's stored stock is above the limit; then the stock-full notice is up.
    bool showNumFull(int slot);
    /// Closes the shop without taking anything.
    void returnFun();
    /// The list scrolled: the slider follows it, from the second scroll event on.
    void listViewFun(engine::Node* sender, int eventType);
    /// The slider moved: the list jumps to its percent (0 the top, 100 the bottom).
    void sliderFun(engine::Node* sender, int eventType);

    // Nodes of the scene file; all owned by the tree under this layer (null when missing).
    engine::Node* rootNode = nullptr;
    engine::Button* packButtons[5] = {};
    engine::Button* returnButton = nullptr;
    engine::ListView* packList = nullptr;
    engine::Slider* scrollSlider = nullptr;
    bool sliderArmed = false;

    /// The most recently built shop (null once it is gone).
    static Layer_shop* m_pLayerShop;

private:
    void buildShop();
    void wireWidgets();
    /// Refreshes the prop selection's stock digits and leaves.
    void close();
    /// While the list follows the slider, the list's own scroll events do not set the
    /// slider back (a truncated round trip would pull the ball a percent off the finger).
    bool m_followingSlider = false;
};
