// The shop's small notice: a panel with a message and an OK button, shown over the shop
// when a pack is refused because that prop's stock is full. OK takes the panel away;
// the empty layer stays in the shop until the shop closes.
#pragma once

#include <cstdint>

#include "engine/scene/scene.hpp"

class Layer_BuyStation : public engine::Layer {
public:
    /// The notice shown by setStation: the stock-full message.
    static constexpr int kStockFull = 1;

    static engine::Ref<Layer_BuyStation> create();
    /// Answers false only when the engine's layer set-up fails; a missing scene file
    /// gives an empty notice.
    bool init() override;

    /// Which notice to show (kStockFull puts up its message picture), then the language.
    void setStation(int station);
    void setLanguageText();
    /// The OK button: the panel goes (rootNode becomes null), the layer stays.
    void returnBuylayer(engine::Node* sender);

    /// The notice's scene-file tree, owned by this layer; null once OK has taken it away.
    engine::Node* rootNode = nullptr;
    std::int32_t station = 0;
};
