/*
 * Pushes the shop into refusing a pack and checks the notice that results: its pictures in two
 * languages and what its OK button leaves behind. Both tests start from refusedPack(), which goes
 * from stored count to selection to shop to tapped pack, and keeps the shop in a field for later
 * checks.
 */
#include "shop/layer_buy_station.hpp"

#include <gtest/gtest.h>

#include "engine/sprites/sprite.hpp"
#include "shop_fixture.hpp"

namespace {

class StockFullNoticeTest : public ShopFixture {
protected:
    /// The notice the shop puts up for a full stock of gold bells.
    Layer_BuyStation* refusedPack() {
        // 995 is over the limit of 990 up to which a pack is taken, so the tap below is refused.
        setStock(0, 995);
        Scene_Shop* selection = showSelection();
        selection->gotoShopFun(nullptr);
        stepFrames(1);
        shop = openShop(selection);
        tapNode(shop->packButtons[0]);
        stepFrames(1);
        return findNodeOfType<Layer_BuyStation>(shop);
    }
    // A missing node, or one that is not a sprite, gives "(none)", so it fails as a readable
    // mismatch.
    static std::string picture(Layer_BuyStation* notice, int tag) {
        auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(notice->rootNode, tag));
        return sprite ? sprite->picturePath() : "(none)";
    }
    Layer_shop* shop = nullptr;
};

TEST_F(StockFullNoticeTest, PicturesFollowTheLanguage) {
    struct Case { const char* code; const char* message; const char* title; const char* ok; };
    const Case cases[] = {
        {"ja", "text/Japanese/shopScene/shop/numThan999.png", "text/Japanese/shopScene/shop/uiTatil.png",
         "text/Japanese/shopScene/shop/okText.png"},
        {"en", "text/English/shopScene/shop/numThan999.png", "text/English/shopScene/shop/uiTatil.png",
         "text/English/shopScene/shop/okText.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Restarting empties the store, so refusedPack() has to set the stock after it.
        startEngine(540, 960, c.code);
        Layer_BuyStation* notice = refusedPack();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->station, Layer_BuyStation::kStockFull);
        EXPECT_EQ(picture(notice, 2001), c.message);
        EXPECT_EQ(picture(notice, 2000), c.title);
        EXPECT_EQ(picture(notice, 2002), c.ok);
    }
}

TEST_F(StockFullNoticeTest, OkTakesThePanelAwayAndTheShopGoesOn) {
    Layer_BuyStation* notice = refusedPack();
    ASSERT_NE(notice, nullptr);
    EventRecorder recorder;
    tapNode(findNodeByTag(notice->rootNode, 752));
    stepFrames(1);
    EXPECT_EQ(notice->rootNode, nullptr);
    EXPECT_EQ(notice->childrenCount(), 0u);
    EXPECT_EQ(notice->parent(), shop);   // the empty layer stays until the shop closes
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    // rootNode is already null here, so setStation() has to cope without it.
    notice->setStation(1);               // harmless on the empty layer

    // The shop beneath takes touches again.
    tapNode(shop->returnButton);
    stepFrames(1);
    EXPECT_EQ(Layer_shop::m_pLayerShop, nullptr);
}

}  // namespace
