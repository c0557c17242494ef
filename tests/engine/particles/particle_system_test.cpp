/*
 * Runs particle systems in a test stage frame by frame and checks how many particles live, how
 * they are drawn and how their files are loaded. Tests build settings, put a system in the scene
 * and call step(); the expected counts follow from 60 frames a second. Drawing is checked by
 * visiting the scene with a recording context, which lets positions, blend modes and opacity be
 * compared as plain values.
 */
#include "engine/particles/particle_system.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../ui/stage_fixture.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"

namespace engine {
namespace {

using testing::HasSubstr;
using testing_support::RecordingContext;
using testing_support::StageFixture;

class ParticleSystemTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // A file or failure remembered from an earlier test would change what the loading test
        // sees, so each test starts with an empty cache.
        ParticleSystem::purgeCache();
    }

    Ref<ParticleSystem> start(const ParticleSettings& settings) {
        Ref<ParticleSystem> system = ParticleSystem::createWithSettings(settings);
        scene().addChild(system);
        return system;
    }

    // A life of 100 seconds is far longer than these tests run, so unless a test shortens it no
    // particle dies and the count equals the number emitted.
    static ParticleSettings longLived(int total, float rate) {
        ParticleSettings s;
        s.totalParticles = total;
        s.emissionRate = rate;
        s.life = 100;
        return s;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsTotal) {
    struct Case {
        const char* name;
        int total;
        float rate;
        int frames;
        std::size_t alive;
    };
    // The rows work out as 10 * 1 s = 10, 200 * 0.5 s = 100, and 1000 * 1 s cut to the total of
    // 50. In the last, 59 frames at 1 a second make 0.98 of a particle, so none is out yet. At 10
    // a second a frame earns only a sixth of a particle, so fractions must carry over between
    // frames.
    const Case cases[] = {
        {"one second at 10 a second", 500, 10, 60, 10},
        {"half a second at 200", 500, 200, 30, 100},
        {"capped by the total", 50, 1000, 60, 50},
        {"rate below one a frame", 500, 1, 59, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ParticleSystem> system = start(longLived(c.total, c.rate));
        step(c.frames);
        EXPECT_EQ(system->particleCount(), c.alive);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndEmissionStopsAfterTheDuration) {
    ParticleSettings s = longLived(100, 60);
    s.life = 0.5f;
    s.duration = 1;
    Ref<ParticleSystem> system = start(s);
    step(30);
    EXPECT_EQ(system->particleCount(), 30u);   // the first ones are at the end of their life
    step(30);
    // Of the 60 born by now, the first 30 have outlived their half second. The tolerance of 1
    // allows for rounding at the moment of death.
    EXPECT_NEAR(double(system->particleCount()), 30, 1);   // as many die as are born
    EXPECT_FALSE(system->isActive());
    // The last particles need 30 more frames to die; the extra one absorbs rounding.
    step(31);
    EXPECT_EQ(system->particleCount(), 0u);
    system->resetSystem();
    step(1);
    // The reset lets emission start again, and one frame at 60 a second gives one particle.
    EXPECT_EQ(system->particleCount(), 1u);
}

TEST_F(ParticleSystemTest, TheMeteorSettersShapeASteadyTrail) {
    ParticleSettings s;
    s.totalParticles = 50;
    Ref<ParticleSystem> meteor = start(s);
    meteor->setLife(0.3f);
    meteor->setTotalParticles(500);
    meteor->setEmissionRate(200);
    meteor->setLifeVar(0.2f);
    // Two seconds is four times the longest life, so births and deaths have balanced out.
    step(120);
    // 200 a second living 0.1 to 0.5 s: about 60 alive.
    EXPECT_GT(meteor->particleCount(), 40u);
    EXPECT_LT(meteor->particleCount(), 80u);
    meteor->setTotalParticles(10);
    // Lowering the total drops the surplus at once, without a step.
    EXPECT_EQ(meteor->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, LeavesTheGamesRandomNumbersAlone) {
    srand48(1234);
    // Records what the seed yields, then seeds again. If the system drew from the same generator,
    // the values read after its run would be further along the sequence.
    const long expected[] = {lrand48(), lrand48(), lrand48()};
    srand48(1234);
    ParticleSettings s = longLived(100, 120);
    s.lifeVariance = 5;
    s.speedVariance = 50;
    s.angleVariance = 180;
    Ref<ParticleSystem> system = start(s);
    step(30);
    // Without live particles the comparison below would prove nothing.
    ASSERT_GT(system->particleCount(), 0u);
    for (long value : expected) EXPECT_EQ(lrand48(), value);
}

TEST_F(ParticleSystemTest, DrawsInItsOwnSpaceWithItsBlendAndOpacity) {
    ParticleSettings s = longLived(10, 60);
    s.startSize = 10;
    s.additive = true;
    s.texture = writePicture("spark.png", 8, 8);
    Ref<Node> holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    scene().addChild(holder);
    Ref<ParticleSystem> system = ParticleSystem::createWithSettings(s);
    holder->addChild(system);
    system->setPosition(300, 400);
    step(3);
    ASSERT_EQ(system->particleCount(), 3u);

    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    ASSERT_EQ(context.drawn.size(), 3u);
    EXPECT_EQ(context.drawn[0].blend, BlendMode::Additive);
    EXPECT_TRUE(context.drawn[0].texture);
    // A particle of size 10 centred on (300, 400) has its first corner 5 units lower on both axes.
    EXPECT_EQ(context.drawn[0].quad.corners[0], Vec2(295, 395));   // speed 0: still at the origin
    EXPECT_EQ(context.drawn[0].color.a, 255);

    system->setPosition(500, 400);   // the particles move with their system
    // The fade is on the parent, so the 51 seen below must reach the particles through the
    // cascade.
    holder->runAction(FadeTo::create(0, 51));
    step(1);
    RecordingContext moved;
    scene().visit(moved, AffineTransform{}, 255);
    ASSERT_FALSE(moved.drawn.empty());
    EXPECT_EQ(moved.drawn[0].quad.corners[0], Vec2(495, 395));
    EXPECT_EQ(moved.drawn[0].color.a, 51);
}

TEST_F(ParticleSystemTest, LoadsAFileOnceAndRefusesABrokenOne) {
    const std::string good = writeFile("snow.plist", R"(<plist><dict>
        <key>totalParticles</key><integer>20</integer><key>life</key><real>2</real>
        <key>emissionRate</key><real>60</real><key>additive</key><true/></dict></plist>)");
    Ref<ParticleSystem> snow = ParticleSystem::create(good);
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->totalParticles(), 20);
    EXPECT_TRUE(snow->settings().additive);
    EXPECT_EQ(snow->file(), good);
    nlohmann::json described;
    snow->describe(described);
    EXPECT_EQ(described["file"], good);

    const std::string bad = writeFile("bad.plist", "<plist><dict><key>life</key><real>2</real></dict></plist>");
    std::vector<std::string> lines;
    log::Capture capture([&](log::Level, std::string_view tag, std::string_view m) {
        lines.push_back(std::string(tag) + ": " + std::string(m));
    });
    EXPECT_FALSE(ParticleSystem::create(bad));
    EXPECT_FALSE(ParticleSystem::create(bad));
    EXPECT_FALSE(ParticleSystem::create("no/such.plist"));
    // Three failed loads leave two lines: the second try of the same bad file fails again but is
    // not logged again.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "particles: " + bad + ": totalParticles: missing");
    EXPECT_THAT(lines[1], HasSubstr("no/such.plist: not found"));
}

}  // namespace
}  // namespace engine
