// The combo counter in the upper right of the game scene: the combo picture with the
// number of bells caught in a row beside it, replayed with a short pop at every counted
// catch and hidden when the streak breaks. The catch pass and the revive drive it.
#pragma once

#include "engine/base/ref_vector.hpp"
#include "engine/scene/node.hpp"
#include "engine/sprites/sprite.hpp"

class scoreGame : public engine::Node {
public:
    /// A new counter, hidden until the first showComboCount, or null.
    static engine::Ref<scoreGame> create();
    bool init() override;

    /// Shows the panel with combo written right-aligned at the new number's digit anchor,
    /// popping in over 20 frames; the previous number's digits go at once.
    void showComboCount(int combo);
    /// Hides the panel until the next showComboCount (a black bell, a revive).
    void showBlackCount();
    /// End of a number's pop: shows the panel, so it stays up until showBlackCount.
    void fadeCombo();

    /// The digit sprites shown now (children of the latest number's digit anchor).
    engine::RefVector<engine::Sprite> comboDigits;
    /// The panel built from "gameScene/batterShow.csb", owned by this node; the combo
    /// picture is its sprite tagged 11, the number nodes are added under it.
    engine::Node* comboPanel = nullptr;

private:
    /// Plays the pop of "gameScene/comboNum.csb" once on number, fadeCombo at its end;
    /// answers false when the file has no timeline to play.
    bool popNumber(engine::Node* number);
    /// combo in decimal, each digit at minus its width x its place from the right.
    void layOutDigits(engine::Node* anchor, int combo);
    /// A number node whose pop has ended: removed unless it still carries the digits on
    /// show, in which case it goes when the next number replaces it.
    void retireNumber(engine::Node* number);

    engine::WeakRef<engine::Node> m_shownNumber;
    bool m_shownNumberDone = false;
};
