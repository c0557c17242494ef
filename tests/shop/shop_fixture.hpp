// The prop selection running as the game shows it, over records the test fills in, with
// helpers to read the stock back and to find the screen's parts.
#pragma once

#include <array>
#include <string>

#include "core/find_node_by_tag.hpp"
#include "engine/scene/director.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/text_atlas.hpp"
#include "shop/layer_shop.hpp"
#include "shop/scene_shop.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

class ShopFixture : public GameFixture {
protected:
    static constexpr std::array<const char*, 5> kStockKeys = {"goldPropNum", "writePropNum", "pinkPropNum",
                                                               "redPropNum", "bridPropNum"};

    static void setStock(int slot, int count) {
        engine::KeyValueStore::instance().setIntegerForKey(kStockKeys[slot], count);
    }
    static int stock(int slot) { return engine::KeyValueStore::instance().getIntegerForKey(kStockKeys[slot]); }

    /// Runs a new prop selection (replacing whatever runs) and lets it enter.
    Scene_Shop* showSelection() {
        engine::Director& director = engine::Director::instance();
        if (director.runningScene()) director.replaceScene(Scene_Shop::createScene());
        else director.runWithScene(Scene_Shop::createScene());
        stepFrames(1);
        return findNodeOfType<Scene_Shop>(director.runningScene());
    }

    /// The shop open over the selection, or null.
    static Layer_shop* openShop(Scene_Shop* selection) { return findNodeOfType<Layer_shop>(selection); }

    static std::string digits(Scene_Shop* selection, int slot) {
        auto* atlas = dynamic_cast<engine::TextAtlas*>(findNodeByTag(selection->rootNode, 5000 + slot));
        return atlas ? atlas->string() : "(none)";
    }

    /// The slots whose choice mark shows.
    static std::string shownMarks(Scene_Shop* selection) {
        std::string shown;
        for (int slot = 0; slot < 5; ++slot)
            if (selection->chooseMarks[slot] && selection->chooseMarks[slot]->isVisible()) shown += char('0' + slot);
        return shown;
    }

    /// Taps a prop button, turning to its page first (the other page is clipped away).
    void tapProp(Scene_Shop* selection, int slot) {
        const int page = slot < 3 ? 0 : 1;
        if (selection->pageView->currentPageIndex() != page) {
            tapNode(findNodeByTag(selection->rootNode, page == 1 ? 1001 : 1000));
            stepFrames(20);   // the 0.3 s slide
        }
        tapNode(selection->propButtons[slot]);
        stepFrames(1);
    }
};
