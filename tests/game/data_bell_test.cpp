/*
 * Checks the factory that makes bells, saucers, the bird and the catch effects, both as nodes just
 * built and as they move over stepped frames. The factory and the tests share the hub: creating
 * the factory writes bellSize there, and backgroundOffset decides between bell and saucer. Made
 * nodes come back without a parent, so a test adds them to the scene before stepping, or their
 * actions would not advance. Random times are checked by seeding lrand48 and drawing the same
 * numbers beforehand.
 */
#include "game/data_bell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/find_node_by_tag.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "game/bell_fixture.hpp"

namespace {

constexpr float kVisibleWidth = 1080;
constexpr float kVisibleHeight = 1920;

class BellFactoryTest : public BellFixture {
protected:
    // The base SetUp comes first: it fills the frame cache, and the factory measures a bell frame
    // from that cache as it is created.
    void SetUp() override {
        BellFixture::SetUp();
        engine::Ref<Data_Bell> made = Data_Bell::create();
        ASSERT_NE(made, nullptr);
        factory = made;
    }

    /// The x of node after each of n frames.
    std::vector<float> xTrail(engine::Node* node, int n) {
        std::vector<float> trail;
        for (int i = 0; i < n; ++i) {
            stepFrames(1);
            trail.push_back(node->positionX());
        }
        return trail;
    }

    engine::Ref<Data_Bell> factory;
};

TEST_F(BellFactoryTest, BuildingMeasuresTheBellFrameAndAddsTheBirdSheet) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("bell1.png");
    ASSERT_NE(frame, nullptr);
    // The size is stored already scaled by 0.6, the scale that the bells themselves get.
    EXPECT_FLOAT_EQ(hub().bellSize.width, frame->originalSize().width * 0.6f);
    EXPECT_FLOAT_EQ(hub().bellSize.height, frame->originalSize().height * 0.6f);
    EXPECT_GT(hub().bellSize.width, 0);
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSheet("birdFly/FlyBrid0.plist"));
}

TEST_F(BellFactoryTest, WithoutTheBellFrameTheBellSizeIsZero) {
    // The factory from SetUp has already stored a real size, so the zeros below show that a new
    // factory overwrites it.
    engine::SpriteFrameCache::instance().removeAll();
    engine::Ref<Data_Bell> bare = Data_Bell::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(hub().bellSize.width, 0);
    EXPECT_EQ(hub().bellSize.height, 0);
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSheet("birdFly/FlyBrid0.plist"));
}

TEST_F(BellFactoryTest, BellsLowDownAndSaucersFromClimbLevelFive) {
    struct Case { double offset; KindsOfBell kind; int tag; const char* frame; };
    // The switch falls at -3840, two visible heights of 1920, and that value itself already gives
    // a saucer. Saucer tags are 100 plus the tag of the bell of the same kind, except that black
    // becomes gold's 101.
    const Case cases[] = {
        {0, KindsOfBell::gold, 1, "bell1.png"},
        {-1000, KindsOfBell::write, 2, "bell2.png"},
        {-3839.9, KindsOfBell::black, 5, "bell5.png"},   // level 4 still
        {-3840, KindsOfBell::black, 101, "ufo1.png"},    // no black saucer: a gold one
        {-3840, KindsOfBell::gold, 101, "ufo1.png"},
        {-5000, KindsOfBell::pink, 103, "ufo3.png"},
        {-7700, KindsOfBell::red, 104, "ufo4.png"},
        {-7700, KindsOfBell::write, 102, "ufo2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " at " + std::to_string(c.offset));
        hub().backgroundOffset = c.offset;
        engine::Ref<engine::Sprite> bell = factory->setBellKind(c.kind);
        ASSERT_NE(bell, nullptr);
        EXPECT_EQ(bell->tag(), c.tag);
        EXPECT_EQ(bell->frameName(), c.frame);
        EXPECT_GT(bell->contentSize().width, 0);
        EXPECT_FLOAT_EQ(bell->scaleX(), 0.6f);
        EXPECT_FLOAT_EQ(bell->scaleY(), 0.6f);
        // The anchor is the middle of the top edge, so a rotation swings the bell about the point
        // it hangs from.
        EXPECT_EQ(bell->anchorPoint(), engine::Vec2(0.5f, 1.0f));
        EXPECT_EQ(bell->parent(), nullptr);
    }
}

TEST_F(BellFactoryTest, BellsSwingThirtyDegreesEachWayForEver) {
    engine::Ref<engine::Sprite> bell = factory->setBellKind(KindsOfBell::pink);
    scene->addChild(bell);
    factory->setBellAction(bell, engine::Vec2(300, 700));
    EXPECT_EQ(bell->position(), engine::Vec2(300, 700));
    struct Mark { int frames; float degrees; };
    // Frames count from the mark before. The first swing covers 30 degrees in 120 frames; later
    // ones cover 60 degrees in the same time, from one side to the other.
    const Mark marks[] = {{60, 15}, {60, 30}, {120, -30}, {120, 30}, {120, -30}};
    for (const Mark& mark : marks) {
        stepFrames(mark.frames);
        EXPECT_NEAR(bell->rotation(), mark.degrees, 0.01f);
    }
    EXPECT_EQ(bell->position(), engine::Vec2(300, 700));
}

TEST_F(BellFactoryTest, SaucerCrossesThenPatrolsWithNewlyDrawnTimes) {
    // Past -3840, so the factory gives a saucer.
    hub().backgroundOffset = -4000;
    engine::Ref<engine::Sprite> saucer = factory->setBellKind(KindsOfBell::red);
    scene->addChild(saucer);
    // Seed 5 draws crossing times about 0.3 s apart, so mixing them up shows.
    const std::vector<long> draws = drawsAfter(5, 3);
    // The last two digits of the draw become a time from 1.00 to 1.99 seconds: a draw ending in 37
    // gives 1.37. The saucer is made before seeding, so making it cannot use up a draw.
    const float firstLeg = (draws[0] % 100 + 100) / 100.0f;
    const float patrolLeg = (draws[1] % 100 + 100) / 100.0f;
    ASSERT_GT(std::fabs(firstLeg - patrolLeg), 0.1f);

    factory->setBellAction(saucer, engine::Vec2(300, 1000));
    EXPECT_EQ(saucer->position(), engine::Vec2(300, 1000));
    const float width = saucer->contentSize().width;   // unscaled, as the patrol's ends use it
    const float rightEnd = kVisibleWidth - width;
    const std::vector<float> trail = xTrail(saucer, 600);
    EXPECT_EQ(saucer->positionY(), 1000);

    // The first crossing ends on its mark (the patrol starts from the next frame); the
    // patrol's legs hand their leftover time on, so its turns fall within a frame's travel.
    const int arrived = int(std::find(trail.begin(), trail.end(), rightEnd) - trail.begin());
    // Leaves room in the trail for the two search windows that follow.
    ASSERT_LT(arrived, int(trail.size()) - 2 * 121);
    EXPECT_NEAR(arrived + 1, firstLeg * 60, 1.0);   // index 0 is the move's first step
    // 1.99 s is about 119.4 frames, so a window of 121 is sure to hold the next turn. The lowest x
    // in it is the left turn, and the highest x after that is the right one.
    const int legFrames = 121;   // a leg lasts at most 1.99 s
    const auto turnLeft = std::min_element(trail.begin() + arrived, trail.begin() + arrived + legFrames);
    const int turned = int(turnLeft - trail.begin());
    const auto turnRight = std::max_element(trail.begin() + turned, trail.begin() + turned + legFrames);
    const int back = int(turnRight - trail.begin());
    // The distance covered in one frame is the tolerance, since a turn may fall between two
    // recorded frames.
    const float perFrame = (rightEnd - width) / (patrolLeg * 60);
    EXPECT_NEAR(*turnLeft, width, perFrame);
    EXPECT_NEAR(*turnRight, rightEnd, perFrame);
    EXPECT_NEAR(turned - arrived, patrolLeg * 60, 1.0);
    EXPECT_NEAR(back - turned, patrolLeg * 60, 1.0);
    // One draw for the crossing, one for the patrol; none per leg.
    EXPECT_EQ(lrand48(), draws[2]);
}

TEST_F(BellFactoryTest, BirdFlapsOnALoopingDoubleSpeedTimeline) {
    engine::Ref<engine::Node> bird = factory->setBrid();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->tag(), 6);
    EXPECT_FLOAT_EQ(bird->scale(), 0.6f);
    EXPECT_NE(findNodeByTag(bird, 40), nullptr);
    ASSERT_NE(factory->birdTimeline, nullptr);
    engine::Timeline* flap = factory->birdTimeline.get();
    // The factory keeps the same timeline that the bird runs, so a caller can reach it without
    // looking for the action.
    EXPECT_EQ(bird->getActionByTag(100), flap);
    EXPECT_EQ(flap->startFrame(), 0);
    EXPECT_EQ(flap->endFrame(), 35);
    EXPECT_TRUE(flap->isLooping());
    EXPECT_FLOAT_EQ(flap->timeSpeed(), 2.0f);

    scene->addChild(bird);
    stepFrames(10);
    EXPECT_EQ(flap->currentFrame(), 20);   // two frames of the file per frame of play
    // 110 frames at double speed is 220 timeline frames, far beyond the end at 35, so only a loop
    // can still be playing.
    stepFrames(100);
    EXPECT_TRUE(flap->isPlaying());

    engine::Ref<engine::Node> next = factory->setBrid();
    // The first bird still runs its timeline, so the new one cannot have been given the same
    // address.
    EXPECT_NE(factory->birdTimeline.get(), flap);
    EXPECT_EQ(next->getActionByTag(100), factory->birdTimeline.get());
}

TEST_F(BellFactoryTest, CaughtBirdGrowsAndFallsTheVisibleHeightInTwoSeconds) {
    engine::Ref<engine::Node> bird = factory->setBrid();
    scene->addChild(bird);
    bird->setPosition(500, 1500);
    factory->setCrashBird(bird);
    // Only the part tagged 40 grows, within a root that stays at 0.6, so it is drawn at 1.5 * 0.6
    // = 0.9.
    EXPECT_FLOAT_EQ(findNodeByTag(bird, 40)->scale(), 1.5f);
    EXPECT_FLOAT_EQ(bird->scale(), 0.6f);
    stepFrames(60);
    // Half the time gives half the way, 1500 - 960 = 540. The fall ends at -420, and the 30
    // further frames show that it stays there.
    EXPECT_NEAR(bird->positionY(), 1500 - kVisibleHeight / 2, 0.01f);
    stepFrames(60);
    EXPECT_FLOAT_EQ(bird->positionY(), 1500 - kVisibleHeight);
    stepFrames(30);
    EXPECT_FLOAT_EQ(bird->positionY(), 1500 - kVisibleHeight);
    EXPECT_FLOAT_EQ(bird->positionX(), 500);

    // A bird without its tagged part still falls; no bird, nothing happens.
    engine::Ref<engine::Node> plain = engine::Node::create();
    scene->addChild(plain);
    factory->setCrashBird(plain);
    stepFrames(120);
    EXPECT_FLOAT_EQ(plain->positionY(), -kVisibleHeight);
    factory->setCrashBird(nullptr);
}

TEST_F(BellFactoryTest, CatchEffectOfEachKindPlaysOnce) {
    struct Case { int kind; const char* effect; };
    // Kinds 1 to 4 have their own effect; others, including the values 0 and 7, fall back to the
    // gold one.
    const Case cases[] = {
        {1, "goldCrashEffect"}, {2, "writeCrashEffect"}, {3, "pinkCrashEffect"}, {4, "redCrashEffect"},
        {5, "goldCrashEffect"}, {6, "goldCrashEffect"}, {0, "goldCrashEffect"}, {7, "goldCrashEffect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect + std::string(" for kind ") + std::to_string(c.kind));
        engine::Ref<engine::Node> effect = factory->setCrashEffect(static_cast<KindsOfBell>(c.kind));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name(), c.effect);
        EXPECT_FLOAT_EQ(effect->scale(), 2.0f);
        EXPECT_EQ(effect->parent(), nullptr);
        // Added to the scene so that its timeline advances.
        scene->addChild(effect);
        stepFrames(10);
        EXPECT_EQ(effect->numberOfRunningActions(), 1u);
        stepFrames(20);   // past frame 25: a once-play is over and dropped
        EXPECT_EQ(effect->numberOfRunningActions(), 0u);
        effect->removeFromParent();
    }
}

TEST_F(BellFactoryTest, MissingFilesGiveEmptyNodesAndTheRunGoesOn) {
    const std::filesystem::path empty = m_dataDir / "no-resources";
    std::filesystem::create_directories(empty);
    engine::FileUtils::instance().setResourceRoot(empty.string());
    // Scene files read earlier would otherwise still be served from the cache and hide the empty
    // folder.
    engine::SceneReader::purgeCache();

    engine::Ref<engine::Node> bird = factory->setBrid();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->tag(), 6);
    EXPECT_FLOAT_EQ(bird->scale(), 0.6f);
    // The node is still made with its tag and scale, but there is no timeline, so code that uses
    // birdTimeline must allow for null.
    EXPECT_EQ(factory->birdTimeline, nullptr);
    scene->addChild(bird);
    factory->setCrashBird(bird);
    engine::Ref<engine::Node> effect = factory->setCrashEffect(KindsOfBell::red);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->scale(), 2.0f);
    scene->addChild(effect);
    // A null node is accepted by both calls and does nothing.
    factory->setBellAction(nullptr, engine::Vec2(0, 0));
    factory->moveRecycl(nullptr);
    stepFrames(5);

    // The file utilities and the reader's cache are shared across the process, so both are put
    // back for the tests that run later.
    engine::FileUtils::instance().setResourceRoot(MEWLCHIME_SOURCE_RESOURCES);
    engine::SceneReader::purgeCache();
}

}  // namespace
