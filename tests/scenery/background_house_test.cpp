#include "scenery/background_house.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "scenery/scenery_fixture.hpp"

namespace {

/// What has newly appeared under the watched nodes, by kind, with the climb frame it came in.
class Arrivals {
public:
    void look(engine::Node* parent, int frame) {
        for (const auto& child : parent->children()) {
            engine::Node* node = child.get();
            bool known = false;
            for (const auto& seen : m_seen) known = known || seen.get() == node;
            if (known) continue;
            m_seen.emplace_back(node);
            if (frame >= 0) frames[kindOf(node)].push_back(frame);
        }
    }
    std::map<std::string, std::vector<int>> frames;

private:
    static std::string kindOf(engine::Node* node) {
        if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node)) return particle->file();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            const std::string& path = sprite->picturePath();
            if (path.rfind("background/clould/", 0) == 0) return "cloud";
            if (path.rfind("background/gameBackground/planet", 0) == 0) return "planet";
            return path;
        }
        return node->typeName();
    }
    std::vector<engine::WeakRef<engine::Node>> m_seen;
};

class BackgroundHouseTest : public SceneryFixture {
protected:
    Background_House* showHouse() {
        engine::Ref<Background_House> house = Background_House::create();
        house->addMoveBackgroundHouse();
        m_house = show(house);
        m_arrivals.look(m_house, -1);
        m_arrivals.look(m_house->layerElement, -1);
        return m_house;
    }
    /// Runs frames as the game scene does: the climb step at the stage of the offset, every frame.
    void climb(int frames) {
        Background_House* house = m_house;
        house->schedule(
            [this, house](float) {
                house->setAddBackground(char(Layer_Background::stageOfOffset(hub()->backgroundOffset)));
                watch(m_climbFrame++);
            },
            0, "climb");
        stepFrames(frames);
        house->unschedule("climb");
    }
    /// Runs the end-of-run descent as the game scene does, until the houses are nearly home;
    /// answers the number of descent frames.
    int descend() {
        Background_House* house = m_house;
        int frames = 0;
        house->schedule(
            [this, house, &frames](float) {
                if (house->houseOffset < -25) {
                    house->backgroundElementDown();
                    watch(frames++);
                }
            },
            0, "descent");
        stepFrames(400);
        house->unschedule("descent");
        return frames;
    }
    void watch(int frame) {
        m_arrivals.look(m_house, frame);
        m_arrivals.look(m_house->layerElement, frame);
    }
    static Dispatch* hub() { return Dispatch::createDispatch(); }
    std::vector<engine::ParticleSystem*> listedWithTag(int tag) const {
        std::vector<engine::ParticleSystem*> found;
        for (const auto& p : m_house->particles)
            if (p->tag() == tag) found.push_back(p.get());
        return found;
    }
    int childrenWithTag(int tag) const {
        int n = 0;
        for (const auto& child : m_house->children()) n += child->tag() == tag;
        return n;
    }

    Background_House* m_house = nullptr;
    Arrivals m_arrivals;
    int m_climbFrame = 0;
};

TEST_F(BackgroundHouseTest, HousesMeasureTheTowerAndLabelTheHouseByLanguage) {
    struct Case { const char* code; const char* plate; };
    const Case cases[] = {{"ja", "text/Japanese/gameScene/houseText.png"},
                          {"en", "text/English/gameScene/houseText.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Background_House* house = showHouse();
        EXPECT_EQ(hub()->houseTopY, 960.0f);
        EXPECT_EQ(house->houseStep, 10.0);
        ASSERT_NE(house->buildingNode, nullptr);
        EXPECT_EQ(house->buildingNode->parent(), house->houseLayer);
        EXPECT_EQ(house->buildingNode->localZOrder(), 100);
        EXPECT_EQ(house->layerElement->parent(), house);
        EXPECT_EQ(house->layerElement->localZOrder(), 200);
        auto* plate = dynamic_cast<engine::Sprite*>(findNodeByTag(house->houseLayer, 100));
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->picturePath(), c.plate);

        house->addMoveBackgroundHouse();   // a second call adds no second set of houses
        EXPECT_EQ(house->houseLayer->childrenCount(), 2u);
    }
}

TEST_F(BackgroundHouseTest, OnlyStagesZeroToFourMoveTheScenery) {
    Background_House* house = showHouse();
    house->setAddBackground(1);
    for (int bad : {5, -1, 100}) {
        SCOPED_TRACE(bad);
        house->setAddBackground(char(bad));
        EXPECT_EQ(house->stage, 1);
        EXPECT_EQ(house->houseOffset, -2.0);
        EXPECT_EQ(hub()->backgroundOffset, -4.0);
    }
}

// The whole climb at houseTopY 960: 4 points a frame for the sky, 2 for the houses, and
// each stage's elements in their rhythm. Stage k begins at frame 480 k - 240.
TEST_F(BackgroundHouseTest, ClimbScrollsToTheEndAndEachStageBringsItsSky) {
    Background_House* house = showHouse();
    climb(2000);
    stepFrames(1);   // the last frame's moves land
    EXPECT_EQ(hub()->backgroundOffset, -7680.0);
    EXPECT_FLOAT_EQ(house->backgroundScene->positionY(), -7680);
    EXPECT_EQ(house->houseOffset, -3840.0);
    EXPECT_FLOAT_EQ(house->houseLayer->positionY(), -3840);
    EXPECT_EQ(house->stage, 4);

    const std::map<std::string, std::vector<int>> expected = {
        {"background/clould/snow1.plist", {240}},
        {"background/clould/snow2.plist", {240}},
        {"background/clould/star1.plist", {720}},
        {"background/clould/star2.plist", {720}},
        {"cloud", {720, 820, 920, 1020, 1120}},
        {"background/clould/meteor1.plist", {1200, 1260, 1320, 1380, 1440, 1500, 1560, 1620}},
        {"background/clould/star3.plist", {1680}},
        {"planet", {1780, 1880, 1980}},   // on after the scroll has stopped at frame 1920
    };
    EXPECT_EQ(m_arrivals.frames, expected);
    // The stars of the cloud stage stay through the moon and into space.
    for (int tag : {5, 6, 7}) EXPECT_EQ(listedWithTag(tag).size(), 1u) << tag;
    EXPECT_EQ(house->particles.size(), 3u);   // snow and meteors are long gone
}

TEST_F(BackgroundHouseTest, EnteringTheCloudStageFadesTheSnowOverFiveSeconds) {
    Background_House* house = showHouse();
    house->setAddBackground(1);
    house->setAddBackground(1);   // the snow comes once per stage
    std::vector<engine::ParticleSystem*> snow = listedWithTag(1);
    ASSERT_EQ(snow.size(), 2u);
    for (engine::ParticleSystem* flake : snow) {
        EXPECT_EQ(flake->localZOrder(), 10000);
        EXPECT_EQ(flake->position(), engine::Vec2(540, 1920));
    }
    stepFrames(1);

    house->setAddBackground(2);
    EXPECT_TRUE(listedWithTag(1).empty());
    EXPECT_EQ(listedWithTag(5).size(), 1u);
    EXPECT_EQ(listedWithTag(7).size(), 1u);
    EXPECT_EQ(listedWithTag(5)[0]->position(), engine::Vec2(540, 960));
    EXPECT_EQ(house->layerElement->effects.size(), 1u);   // the first cloud in the same frame
    engine::WeakRef<engine::ParticleSystem> first(snow[0]), second(snow[1]);

    stepFrames(150);
    EXPECT_TRUE(first.get()->isCascadeOpacityEnabled());
    EXPECT_NEAR(first.get()->opacity(), 127, 1);
    stepFrames(149);
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(childrenWithTag(1), 2);
    stepFrames(1);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(childrenWithTag(1), 0);
}

TEST_F(BackgroundHouseTest, MeteorsCrossEverySecondListedWhileTheyFly) {
    Background_House* house = showHouse();
    srand48(7);
    const long r = lrand48();
    srand48(7);
    house->setAddBackground(3);
    ASSERT_EQ(listedWithTag(8).size(), 1u);
    engine::ParticleSystem* meteor = listedWithTag(8)[0];
    EXPECT_EQ(meteor->position(), engine::Vec2(1188, float(960 + r % 960)));
    EXPECT_FLOAT_EQ(meteor->life(), 0.3f);
    EXPECT_FLOAT_EQ(meteor->lifeVar(), 0.2f);
    EXPECT_EQ(meteor->totalParticles(), 500);
    EXPECT_FLOAT_EQ(meteor->emissionRate(), 200);
    EXPECT_EQ(meteor->localZOrder(), 0);

    int most = 0;
    for (int frame = 1; frame < 600; ++frame) {
        stepFrames(1);
        house->setAddBackground(3);
        const int flying = childrenWithTag(8);
        most = std::max(most, flying);
        ASSERT_EQ(int(listedWithTag(8).size()), flying) << frame;
    }
    EXPECT_EQ(most, 5);   // five seconds of flight, one a second
    EXPECT_EQ(house->particles.size(), 5u);
}

TEST_F(BackgroundHouseTest, CleaningTakesTheListedParticlesAtOnceAndLeavesTheFadingSnow) {
    Background_House* house = showHouse();
    house->setAddBackground(1);
    house->setAddBackground(2);
    for (int i = 0; i < 61; ++i) house->setAddBackground(3);   // two meteors
    ASSERT_EQ(house->particles.size(), 4u);
    std::vector<engine::WeakRef<engine::ParticleSystem>> listed;
    for (const auto& p : house->particles) listed.emplace_back(p.get());
    stepFrames(1);

    house->cleanParticleSystemQuad();
    EXPECT_TRUE(house->particles.empty());
    for (const auto& p : listed) EXPECT_TRUE(p.expired() || p.get()->parent() == nullptr);
    EXPECT_EQ(childrenWithTag(1), 2);   // the snow goes on fading
    stepFrames(400);   // past every call-back the removed ones would have had
    for (const auto& p : listed) EXPECT_TRUE(p.expired());
    EXPECT_EQ(childrenWithTag(1), 0);
    house->cleanParticleSystemQuad();   // an empty list is fine
}

// A run that ends in the universe stage, brought down as the game scene does.
TEST_F(BackgroundHouseTest, DescentFromTheTopBringsTheSceneryBack) {
    Background_House* house = showHouse();
    climb(2000);
    std::vector<engine::WeakRef<engine::Sprite>> drifting;
    for (const auto& s : house->layerElement->effects) drifting.emplace_back(s.get());
    ASSERT_EQ(drifting.size(), 3u);
    m_arrivals.frames.clear();

    const int frames = descend();
    // The stars went at once on the first descent frame, the drifting planets were sent up.
    EXPECT_TRUE(house->particles.empty());
    for (int tag : {5, 6, 7}) EXPECT_EQ(childrenWithTag(tag), 0) << tag;
    EXPECT_TRUE(house->layerElement->upStopped);
    for (const auto& planet : drifting) EXPECT_TRUE(planet.expired());
    // Every 60 descent frames: stage 4 (frames 0-48) sends a planet up at frame 0,
    // stage 2 (frames 145-240) clouds at 180 and 240; stages 3, 1 and 0 send nothing.
    const std::map<std::string, std::vector<int>> expected = {{"planet", {0}}, {"cloud", {180, 240}}};
    EXPECT_EQ(m_arrivals.frames, expected);
    // Houses 10 a frame, the sky 20: both near home after 382 frames (6.4 s).
    EXPECT_EQ(frames, 382);
    EXPECT_EQ(house->houseOffset, -3840.0 + 10 * 382);
    EXPECT_FLOAT_EQ(house->houseLayer->positionY(), float(house->houseOffset));
    EXPECT_EQ(hub()->backgroundOffset, -7680.0 + 20 * 382);
    EXPECT_FLOAT_EQ(house->backgroundScene->positionY(), float(hub()->backgroundOffset));
    EXPECT_EQ(house->stage, 0);
    EXPECT_EQ(house->descentFrames, 382 % 60);
}

TEST_F(BackgroundHouseTest, HousesWithinOneStepSnapHome) {
    Background_House* house = showHouse();
    house->layerElement->addCloudEffectsUp();
    house->houseLayer->setPositionY(-5);
    house->houseOffset = -5;
    hub()->backgroundOffset = -100;
    house->backgroundElementDown();
    EXPECT_EQ(house->houseOffset, 10.0);
    EXPECT_EQ(hub()->backgroundOffset, -100.0);   // the sky does not move in that frame
    EXPECT_FALSE(house->layerElement->upStopped);
    EXPECT_EQ(house->descentFrames, 1);
    stepFrames(30);
    EXPECT_EQ(house->houseLayer->position(), engine::Vec2(0, 0));
    EXPECT_EQ(house->buildingNode->position(), engine::Vec2(0, 0));
}

TEST_F(BackgroundHouseTest, SkyWithinOneStepSnapsHomeInOneFrame) {
    Background_House* house = showHouse();
    house->houseOffset = -3000;
    hub()->backgroundOffset = -15;
    house->backgroundScene->setPositionY(-15);
    house->backgroundElementDown();
    EXPECT_EQ(hub()->backgroundOffset, 10.0);
    EXPECT_EQ(house->backgroundScene->position(), engine::Vec2(0, 0));
    EXPECT_EQ(house->houseOffset, -2990.0);
    stepFrames(1);
    EXPECT_EQ(house->backgroundScene->position(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(house->houseLayer->positionY(), 10);
}

}  // namespace
