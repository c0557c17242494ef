/*
 * Checks the life of the cloud and planet sprites that Layer_Element adds: how random draws place
 * them, how long they take to cross between y 2400 and -480, and how they leave. The add calls
 * ending in Up start sprites at the top and let them drift down for 10 s; those ending in Down
 * start them at the bottom and shoot them up in 1 s. A sprite is both a child of the layer and an
 * entry in effects, and the tests check that the two counts shrink together.
 */
#include "scenery/layer_element.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scenery/scenery_fixture.hpp"

namespace {

class LayerElementTest : public SceneryFixture {
protected:
    Layer_Element* showElements() { return show(Layer_Element::create()); }
    // Relies on new sprites being appended to effects; call it only after an add.
    static engine::Sprite* newest(Layer_Element* layer) { return layer->effects.at(layer->effects.size() - 1); }
};

// The game's random sequence depends on the order and number of draws: k first, then
// the placement; a cloud takes two draws, a planet three (k, scale, x).
TEST_F(LayerElementTest, CloudsAndPlanetsTakeTheirDrawsInOrder) {
    Layer_Element* layer = showElements();
    bool middleCloud = false, edgeCloud = false;
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The draws are read ahead, then the same seed is set again so that the layer receives the
        // same numbers. Declarators are initialised left to right, which keeps the draws in order.
        srand48(seed);
        const long k1 = lrand48(), place = lrand48(), after = lrand48();
        srand48(seed);
        layer->addCloudEffectsUp();
        engine::Sprite* cloud = newest(layer);
        const long k = k1 % 5 + 1;
        // Cloud 1 lands in the middle half: a remainder of 1079 gives 539.5 + 270, cut to 809. The
        // others sit on an edge, at 0 or 1080.
        const float x = k == 1 ? float(int((place % 1080) * 0.5 + 270)) : float(1080 * (place % 2));
        EXPECT_EQ(cloud->picturePath(), "background/clould/" + std::to_string(k) + ".png");
        EXPECT_EQ(cloud->position(), engine::Vec2(x, 2400));
        EXPECT_EQ(cloud->localZOrder(), 50);
        // Matching the third draw proves that the cloud used exactly two.
        EXPECT_EQ(lrand48(), after);
        (k == 1 ? middleCloud : edgeCloud) = true;
        if (k == 1) {
            EXPECT_TRUE(x >= 270 && x < 810) << x;
        }

        srand48(seed);
        const long p1 = lrand48(), s = lrand48(), px = lrand48(), next = lrand48();
        srand48(seed);
        layer->addPlanetEffectsUp();
        engine::Sprite* planet = newest(layer);
        EXPECT_EQ(planet->picturePath(), "background/gameBackground/planet" + std::to_string(p1 % 3 + 3) + ".png");
        EXPECT_FLOAT_EQ(planet->scale(), float((s % 4 + 2) * 0.1));
        EXPECT_EQ(planet->position(), engine::Vec2(float(px % 1080), 2400));
        EXPECT_EQ(lrand48(), next);
    }
    EXPECT_TRUE(middleCloud && edgeCloud);
    // 40 seeds with two sprites apiece; no frame is stepped in the loop, so none has left yet.
    EXPECT_EQ(layer->effects.size(), 80u);
    EXPECT_EQ(layer->childrenCount(), 80u);
}

TEST_F(LayerElementTest, SpritesCrossTheScreenAndThenRemoveThemselves) {
    using Add = void (Layer_Element::*)();
    struct Case { const char* name; Add add; float startY; float endY; int frames; };
    const Case cases[] = {
        {"cloud drifting down", &Layer_Element::addCloudEffectsUp, 2400, -480, 600},
        {"planet drifting down", &Layer_Element::addPlanetEffectsUp, 2400, -480, 600},
        {"cloud shooting up", &Layer_Element::addCloudEffectsDown, -480, 2400, 60},
        {"planet shooting up", &Layer_Element::addPlanetEffectsDown, -480, 2400, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine(540, 960, "en");
        Layer_Element* layer = showElements();
        (layer->*c.add)();
        // A weak reference lets the test see the sprite destroyed without keeping it alive.
        engine::WeakRef<engine::Sprite> sprite(newest(layer));
        EXPECT_FLOAT_EQ(sprite.get()->positionY(), c.startY);
        stepFrames(c.frames - 1);
        ASSERT_FALSE(sprite.expired());
        // One frame before the end the sprite is still a frame's travel away: 2880 / 600 = 4.8
        // points drifting, 48 shooting.
        EXPECT_NEAR(sprite.get()->positionY(), c.endY, 2880.0f / c.frames + 0.01f);
        stepFrames(1);
        EXPECT_TRUE(sprite.expired());
        EXPECT_TRUE(layer->effects.empty());
        EXPECT_EQ(layer->childrenCount(), 0u);
    }
}

TEST_F(LayerElementTest, StopEffectsUpSendsTheDriftersOutOnlyOnce) {
    Layer_Element* layer = showElements();
    layer->addCloudEffectsUp();
    layer->addPlanetEffectsUp();
    stepFrames(120);   // both 2 s into their 10 s drift, 576 points down
    const float y = newest(layer)->positionY();
    EXPECT_FLOAT_EQ(y, 2400 - 576);

    layer->stopEffectsUp();
    EXPECT_TRUE(layer->upStopped);
    stepFrames(30);
    // The rise covers 2880 points in 1 s from wherever the sprite is, so 30 frames add 1440.
    EXPECT_NEAR(newest(layer)->positionY(), y + 1440, 0.01);   // half way up
    layer->addCloudEffectsUp();
    layer->stopEffectsUp();   // a second call must neither restart the rise nor send the new cloud up
    stepFrames(30);
    ASSERT_EQ(layer->effects.size(), 1u);
    EXPECT_EQ(layer->childrenCount(), 1u);
    // The first two have finished their rise and gone. The new cloud has drifted 0.5 s at 288
    // points a second, 144 down.
    EXPECT_NEAR(newest(layer)->positionY(), 2400 - 144, 0.01);
}

TEST_F(LayerElementTest, RemovingWhatIsNotListedIsHarmless) {
    Layer_Element* layer = showElements();
    layer->addCloudEffectsUp();
    // Held by a Ref so that its parent can still be read after the layer lets go of it.
    engine::Ref<engine::Sprite> stranger = engine::Sprite::create();
    layer->addChild(stranger);
    layer->removeEffectsFun(nullptr);
    // A child missing from effects is still detached, while the listed cloud stays.
    layer->removeEffectsFun(stranger.get());
    layer->removeEffectsFun(layer);   // not a sprite: nothing happens
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_EQ(layer->effects.size(), 1u);
    EXPECT_EQ(layer->childrenCount(), 1u);
}

}  // namespace
