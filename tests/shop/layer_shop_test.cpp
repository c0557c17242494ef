/*
 * Opens the pack shop over a prop selection and checks what goes between them: stock written by a
 * pack, digits refreshed on closing, touches held back, and the slider and list that drive each
 * other. Results are read from the store, from the fields of both screens and from recorded
 * events. The selection field is null until a test fills it, mostly through openFromSelection().
 */
#include "shop/layer_shop.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/sprites/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/slider.hpp"
#include "shop/layer_buy_station.hpp"
#include "shop_fixture.hpp"

namespace {

class PropShopTest : public ShopFixture {
protected:
    /// The selection with its shop open from the shop button.
    Layer_shop* openFromSelection() {
        selection = showSelection();
        tapNode(findNodeByTag(selection->rootNode, 78));
        stepFrames(1);
        return openShop(selection);
    }

    /// Taps a pack, scrolling the list so that the pack is inside it.
    void tapPack(Layer_shop* shop, int slot) {
        // Slots 0 to 4 map to 0, 25, 50, 75 and 100 percent, which brings the pack into view
        // before the tap at its centre.
        shop->packList->jumpToPercentVertical(slot * 25.0f);
        tapNode(shop->packButtons[slot]);
        stepFrames(1);
    }

    Scene_Shop* selection = nullptr;
};

TEST_F(PropShopTest, APackAddsTenUnlessTheStockIsAbove990) {
    // The cases sit on both sides of the limit: 990 is taken and becomes 1000, 991 is refused and
    // stays.
    struct Case { int slot; int before; int after; bool notice; };
    const Case cases[] = {{0, 0, 10, false}, {1, 990, 1000, false}, {2, 991, 991, true},
                          {3, 1000, 1000, true}, {4, 37, 47, false}, {4, 991, 991, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " from " << c.before);
        // The other slots hold 5, so a pack credited to the wrong prop shows up in the loop below.
        for (int slot = 0; slot < 5; ++slot) setStock(slot, 5);
        setStock(c.slot, c.before);
        Layer_shop* shop = openFromSelection();
        ASSERT_NE(shop, nullptr);

        EventRecorder recorder;
        tapPack(shop, c.slot);
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stock(slot), slot == c.slot ? c.after : 5) << slot;
        // Refused: the notice is up and the shop stays, silently. Taken: the shop closes
        // and the selection shows the new stock at once.
        EXPECT_EQ(openShop(selection) != nullptr, c.notice);
        EXPECT_EQ(findNodeOfType<Layer_BuyStation>(selection) != nullptr, c.notice);
        EXPECT_EQ(recorder.calls("audio", "playEffect").size(), c.notice ? 0u : 1u);
        EXPECT_EQ(digits(selection, c.slot), std::to_string(c.after));
        EXPECT_EQ(selection->propStock[c.slot], c.notice ? c.before : c.after);
    }
}

TEST_F(PropShopTest, ReturnClosesAndRefreshesTheDigits) {
    setStock(2, 4);
    Layer_shop* shop = openFromSelection();
    // The records changed behind the selection's back (as a bird caught in a run would).
    setStock(2, 6);
    EventRecorder recorder;
    tapNode(shop->returnButton);
    stepFrames(1);
    EXPECT_EQ(openShop(selection), nullptr);
    EXPECT_EQ(digits(selection, 2), "6");
    EXPECT_EQ(stock(2), 6);
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
}

TEST_F(PropShopTest, TheShopKeepsTouchesFromTheSelectionBeneath) {
    // With 3 in stock a tap reaching the button would choose the prop, so the flag staying false
    // means the touch did not get through.
    setStock(0, 3);
    Layer_shop* shop = openFromSelection();
    ASSERT_NE(shop, nullptr);
    tapNode(selection->propButtons[0]);
    EXPECT_FALSE(selection->propChosen);
}

TEST_F(PropShopTest, OpeningShowsTheBottomBanner) {
    selection = showSelection();
    // Recording begins only now, because the selection asks for a bottom banner itself when it
    // opens.
    EventRecorder recorder;
    selection->gotoShopFun(nullptr);
    EXPECT_EQ(Layer_shop::m_pLayerShop, openShop(selection));
    EXPECT_EQ(recorder.calls("host", "showBannerBottomAds").size(), 1u);
}

TEST_F(PropShopTest, SceneFileFollowsTheLanguage) {
    struct Case { const char* code; const char* folder; };
    for (const Case& c : {Case{"ja", "text/Japanese/"}, Case{"en", "text/English/"}}) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Layer_shop* shop = openFromSelection();
        ASSERT_NE(shop, nullptr);
        int pictures = 0, inFolder = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->picturePath().rfind("text/", 0) == 0) {
                ++pictures;
                inFolder += s->picturePath().rfind(c.folder, 0) == 0;
            }
            for (const auto& child : n->children()) walk(child.get());
        };
        walk(shop->rootNode);
        // Without this the comparison below would also hold for a scene with no text pictures, as
        // 0 equals 0.
        EXPECT_GT(pictures, 0);
        EXPECT_EQ(inFolder, pictures);
    }
}

TEST_F(PropShopTest, SliderFollowsTheListFromItsSecondScrollOn) {
    Layer_shop* shop = openFromSelection();
    ASSERT_NE(shop->packList, nullptr);
    ASSERT_NE(shop->scrollSlider, nullptr);
    shop->packList->jumpToPercentVertical(40);
    EXPECT_TRUE(shop->sliderArmed);
    // The first scroll only arms the slider, which stays at 0 although the list is at 40 percent.
    EXPECT_EQ(shop->scrollSlider->percent(), 0);
    shop->packList->jumpToPercentVertical(70);
    EXPECT_EQ(shop->scrollSlider->percent(), 70);
    shop->packList->jumpToBottom();
    EXPECT_EQ(shop->scrollSlider->percent(), 100);
}

TEST_F(PropShopTest, ListFollowsTheSliderAndTheBallStaysUnderTheFinger) {
    Layer_shop* shop = openFromSelection();
    shop->packList->jumpToPercentVertical(10);   // arms the slider
    const float d = shop->packList->innerContainerSize().height - shop->packList->contentSize().height;
    ASSERT_GT(d, 0);
    // Every percent the finger can give: the list goes there and the ball is not pulled
    // back by the list's own scroll event.
    for (int percent = 0; percent <= 100; ++percent) {
        shop->scrollSlider->setPercent(percent);
        shop->sliderFun(shop->scrollSlider, engine::Slider::PercentChanged);
        // d is the distance the list can travel. With d = 400, 25 percent gives -400 + 100 = -300;
        // 0 percent is -d and 100 percent is 0.
        EXPECT_FLOAT_EQ(shop->packList->innerContainer()->positionY(), -d + d * percent / 100) << percent;
        EXPECT_EQ(shop->scrollSlider->percent(), percent);
    }
}

TEST_F(PropShopTest, DraggingTheListMovesTheSlider) {
    Layer_shop* shop = openFromSelection();
    engine::ListView* list = shop->packList;
    engine::Director& director = engine::Director::instance();
    engine::Vec2 from = list->convertToWorldSpace(engine::Vec2(350, 200));
    director.touchDispatcher().touchBegan(director.runningScene(), 0, from);
    // Ten moves of 20 units, one per frame, shift the finger by 200 units in all, where touchEnded
    // then releases it.
    for (int i = 1; i <= 10; ++i) {
        director.touchDispatcher().touchMoved(0, engine::Vec2(from.x, from.y + 20.0f * i));
        stepFrames(1);
    }
    director.touchDispatcher().touchEnded(0, engine::Vec2(from.x, from.y + 200));
    stepFrames(120);   // coasting ends
    EXPECT_GT(shop->scrollSlider->percent(), 0);
    const float d = list->innerContainerSize().height - list->contentSize().height;
    // The percent is cut, not rounded: with d = 400 and the container at -250, 150 / 400 * 100 =
    // 37.5 gives 37.
    EXPECT_EQ(shop->scrollSlider->percent(), static_cast<int>((list->innerContainer()->positionY() + d) / d * 100));
}

}  // namespace
