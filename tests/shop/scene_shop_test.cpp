/*
 * Drives the prop selection through taps and direct calls, from the counts it shows on opening to
 * the start of a run. A tap on a prop with stock moves or drops the single choice, a tap on an
 * empty one opens the shop, and starting takes one of the chosen prop and leaves its kind in the
 * hub. Stock has to be set before showSelection(), since the screen reads it on opening, and
 * recorders are created just before the action whose events are counted.
 */
#include "shop/scene_shop.hpp"

#include <gtest/gtest.h>

#include "app/scene_start.hpp"
#include "core/dispatch.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/ui/page_view.hpp"
#include "screens/layer_start_game.hpp"
#include "shop_fixture.hpp"

namespace {

class PropSelectionTest : public ShopFixture {};

TEST_F(PropSelectionTest, OpensWithStockShownAndNothingChosen) {
    const int counts[5] = {3, 0, 12, 1, 999};
    for (int slot = 0; slot < 5; ++slot) setStock(slot, counts[slot]);
    // Created before the selection, because the banner calls are made while it opens.
    EventRecorder recorder;
    Scene_Shop* selection = showSelection();
    ASSERT_NE(selection, nullptr);

    EXPECT_EQ(Scene_Shop::m_pSceneShop, selection);
    EXPECT_EQ(Dispatch::createDispatch()->currentScreen, 3);
    EXPECT_EQ(selection->selectedSlot, Scene_Shop::kNoSlot);
    EXPECT_EQ(shownMarks(selection), "");
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(selection->propStock[slot], counts[slot]) << slot;
        EXPECT_EQ(digits(selection, slot), std::to_string(counts[slot])) << slot;
        EXPECT_NE(selection->propButtons[slot], nullptr) << slot;
    }
    EXPECT_EQ(recorder.calls("host", "showBannerTopAds").size(), 1u);
    EXPECT_EQ(recorder.calls("host", "showBannerBottomAds").size(), 1u);
}

TEST_F(PropSelectionTest, StartTakesOneOfTheChosenPropAndTellsTheHub) {
    struct Case { const char* name; int slot; int propKind; };
    // The kinds do not simply count up with the slot: slots 0 to 3 give 1 to 4, but the bird in
    // slot 4 gives 6. Slot -1 means no tap, which has to give 0.
    const Case cases[] = {{"none", -1, 0}, {"gold", 0, 1}, {"white", 1, 2}, {"pink", 2, 3}, {"red", 3, 4},
                          {"bird", 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int slot = 0; slot < 5; ++slot) setStock(slot, 5);
        // 99 is none of the expected kinds, so the case without a prop passes only if starting
        // really writes 0.
        Dispatch::createDispatch()->propKind = 99;
        Scene_Shop* selection = showSelection();
        if (c.slot >= 0) tapProp(selection, c.slot);

        // Slots 3 and 4 make tapProp() turn the page with a sound, so recording starts after it.
        EventRecorder recorder;
        tapNode(findNodeByTag(selection->rootNode, 79));
        const auto changes = recorder.calls("scene", "replace");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0]["scene"], "Scene_Game");
        EXPECT_EQ(Dispatch::createDispatch()->propKind, c.propKind);
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stock(slot), slot == c.slot ? 4 : 5) << slot;
        EXPECT_EQ(recorder.calls("host", "closeBannerBottomAds").size(), 1u);
        EXPECT_EQ(recorder.calls("host", "closeBannerTopAds").size(), 1u);
        ASSERT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
        EXPECT_EQ(recorder.calls("audio", "playEffect")[0]["file"], "music/button.wav");
    }
}

TEST_F(PropSelectionTest, ASecondStartTapTakesNoSecondProp) {
    setStock(2, 5);
    Scene_Shop* selection = showSelection();
    tapProp(selection, 2);
    selection->startGameFun(nullptr);
    // No frame runs between the two calls, so the selection is still there when this one arrives;
    // taking again would leave 3.
    selection->startGameFun(nullptr);
    EXPECT_EQ(stock(2), 4);
}

TEST_F(PropSelectionTest, TapsMoveOrDropTheOneChoice) {
    for (int slot = 0; slot < 5; ++slot) setStock(slot, 1);
    Scene_Shop* selection = showSelection();
    EventRecorder recorder;

    tapProp(selection, 0);
    EXPECT_EQ(shownMarks(selection), "0");
    EXPECT_EQ(selection->selectedSlot, 0);
    tapProp(selection, 2);
    EXPECT_EQ(shownMarks(selection), "2");
    EXPECT_EQ(selection->selectedSlot, 2);
    // Slot 4 is on the second page, so this is the tap that turns the page and makes the one sound
    // counted below.
    tapProp(selection, 4);
    EXPECT_EQ(shownMarks(selection), "4");
    tapProp(selection, 4);   // the chosen prop again: dropped
    EXPECT_EQ(shownMarks(selection), "");
    EXPECT_EQ(selection->selectedSlot, Scene_Shop::kNoSlot);
    EXPECT_FALSE(selection->propChosen);
    // Choosing makes no sound (only the page arrow did).
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);

    selection->startGameFun(nullptr);
    EXPECT_EQ(Dispatch::createDispatch()->propKind, 0);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stock(slot), 1) << slot;
}

TEST_F(PropSelectionTest, APropWithNoStockOpensTheShopAndKeepsTheEarlierChoice) {
    setStock(0, 2);
    Scene_Shop* selection = showSelection();
    tapProp(selection, 0);
    ASSERT_EQ(shownMarks(selection), "0");

    EventRecorder recorder;
    tapProp(selection, 1);   // none in stock
    Layer_shop* shop = openShop(selection);
    ASSERT_NE(shop, nullptr);
    // Slot 1 is on the page already showing, so no arrow adds to the count and the one sound
    // belongs to opening the shop.
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    EXPECT_EQ(selection->selectedSlot, 0);
    EXPECT_EQ(shownMarks(selection), "0");

    // Back from the shop with a pack of the empty prop: its digits are fresh and it can be chosen.
    tapNode(shop->packButtons[1]);
    stepFrames(1);
    EXPECT_EQ(openShop(selection), nullptr);
    EXPECT_EQ(digits(selection, 1), "10");
    tapProp(selection, 1);
    EXPECT_EQ(shownMarks(selection), "1");
    selection->startGameFun(nullptr);
    EXPECT_EQ(Dispatch::createDispatch()->propKind, 2);
    // The pack brought 0 to 10 and starting took one; the earlier choice, slot 0, keeps its 2.
    EXPECT_EQ(stock(1), 9);
    EXPECT_EQ(stock(0), 2);
}

TEST_F(PropSelectionTest, ADamagedNegativeStockCountsAsNone) {
    // A test for zero alone would let -4 through as stock. It has to open the shop instead, and
    // starting must not count it down to -5.
    setStock(3, -4);
    Scene_Shop* selection = showSelection();
    tapProp(selection, 3);
    EXPECT_NE(openShop(selection), nullptr);
    EXPECT_FALSE(selection->propChosen);
    // Called directly, since the open shop keeps taps from the buttons beneath.
    selection->startGameFun(nullptr);
    EXPECT_EQ(stock(3), -4);
    EXPECT_EQ(Dispatch::createDispatch()->propKind, 0);
}

TEST_F(PropSelectionTest, ShopButtonOpensTheShopAndTheChoiceStays) {
    setStock(2, 1);
    Scene_Shop* selection = showSelection();
    tapProp(selection, 2);
    EventRecorder recorder;
    tapNode(findNodeByTag(selection->rootNode, 78));
    EXPECT_NE(openShop(selection), nullptr);
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    EXPECT_EQ(shownMarks(selection), "2");
    EXPECT_EQ(selection->selectedSlot, 2);
}

TEST_F(PropSelectionTest, ArrowsTurnThePages) {
    Scene_Shop* selection = showSelection();
    ASSERT_NE(selection->pageView, nullptr);
    EventRecorder recorder;
    tapNode(findNodeByTag(selection->rootNode, 1001));
    EXPECT_EQ(selection->pageView->currentPageIndex(), 1);
    // 20 frames are about 0.33 s, longer than the 0.3 s slide, so the second arrow is tapped with
    // the pages at rest.
    stepFrames(20);
    tapNode(findNodeByTag(selection->rootNode, 1000));
    EXPECT_EQ(selection->pageView->currentPageIndex(), 0);
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 2u);
}

TEST_F(PropSelectionTest, TextPicturesFollowTheLanguage) {
    struct Case { const char* code; bool english; };
    for (const Case& c : {Case{"ja", false}, Case{"en", true}, Case{"fr", true}}) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Scene_Shop* selection = showSelection();
        const char* files[] = {"propText.png", "shopText.png", "explainText01.png", "explainText02.png",
                               "startText.png"};
        for (int i = 0; i < 5; ++i) {
            auto* text = dynamic_cast<engine::Sprite*>(findNodeByTag(selection->rootNode, 2000 + i));
            ASSERT_NE(text, nullptr) << 2000 + i;
            const std::string english = std::string("text/English/shopScene/propUse/") + files[i];
            // Both sides are booleans: "fr" has to fall back to the English picture, while for
            // "ja" any other path passes.
            EXPECT_EQ(text->picturePath() == english, c.english) << text->picturePath();
        }
    }
}

TEST_F(PropSelectionTest, BackdropFitsTheWindowHeight) {
    startEngine(540, 1080, "en");   // 1080 x 2160 design units
    Scene_Shop* selection = showSelection();
    engine::Node* backdrop = findNodeByTag(selection->rootNode, 77);
    ASSERT_NE(backdrop, nullptr);
    // The design width is fixed at 1080, twice the 540 window, so the window height of 1080
    // becomes 2160. The backdrop is scaled by 2160 / 1920 = 1.125 and centred at half of each
    // side.
    EXPECT_FLOAT_EQ(backdrop->scale(), 2160.0f / 1920);
    EXPECT_FLOAT_EQ(backdrop->positionX(), 540);
    EXPECT_FLOAT_EQ(backdrop->positionY(), 1080);
}

TEST_F(PropSelectionTest, StartMenuStartLeadsHere) {
    // startEngine() left the store empty, so the value is written before the start scene is
    // created.
    engine::KeyValueStore::instance().setIntegerForKey("gameCount", 1);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(Scene_Start::createScene());
    stepFrames(1);
    auto* menu = findNodeOfType<Layer_StartGame>(director.runningScene());
    ASSERT_NE(menu, nullptr);
    tapNode(findNodeByTag(menu->buttonNode, 100));
    stepFrames(1);
    EXPECT_NE(findNodeOfType<Scene_Shop>(director.runningScene()), nullptr);
    EXPECT_EQ(Dispatch::createDispatch()->currentScreen, 3);
}

}  // namespace
