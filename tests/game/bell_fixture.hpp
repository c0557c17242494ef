// The bell tests' engine: the hub built (so the bell and saucer sheets are in the frame
// cache) and an empty running scene to put layers and nodes in. Helpers pin the draws
// of lrand48 so that a test can say which number the code under test gets.
#pragma once

#include <cstdlib>
#include <vector>

#include "core/dispatch.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "support/game_fixture.hpp"

class BellFixture : public GameFixture {
protected:
    /// A 540 x 960 window: 1080 x 1920 design units.
    void SetUp() override {
        GameFixture::SetUp();
        enterScene();
    }

    void enterScene() {
        Dispatch::createDispatch();
        engine::Ref<engine::Scene> made = engine::Scene::create();
        scene = made.get();
        engine::Director::instance().runWithScene(made);
        stepFrames(1);
    }

    static Dispatch& hub() { return *Dispatch::createDispatch(); }

    /// The first n draws of lrand48 after srand48(seed); leaves the generator seeded
    /// with seed again, so the code under test gets the same draws.
    static std::vector<long> drawsAfter(long seed, int n) {
        srand48(seed);
        std::vector<long> draws;
        for (int i = 0; i < n; ++i) draws.push_back(lrand48());
        srand48(seed);
        return draws;
    }

    /// Seeds lrand48 so that its next draw is r modulo 100.
    static void seedNextDrawMod100(int r) {
        for (long seed = 0;; ++seed) {
            srand48(seed);
            if (lrand48() % 100 == r) {
                srand48(seed);
                return;
            }
        }
    }

    engine::Scene* scene = nullptr;
};
