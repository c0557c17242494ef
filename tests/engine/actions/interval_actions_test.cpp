/*
 * Checks what interval actions do to a node's properties halfway and at the end, how a repeated
 * sequence restarts, what a clone carries over and how bad arguments are handled. The fixture
 * keeps one node in the scene; tests run actions on it, advance the frames at 60 to the second and
 * read the node back.
 */
#include "engine/actions/interval_actions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/instant_actions.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;

class IntervalActions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_node = Node::create();
        m_scene->addChild(m_node);
    }
    Ref<Node> m_node;
};

TEST_F(IntervalActions, HalfwayAndAtTheEndOfEachKind) {
    // Each row sets a start state, builds a one-second action and reads back a single property at
    // 30 and 60 frames.
    struct Case {
        const char* name;
        std::function<void(Node&)> setUp;
        std::function<Ref<Action>()> make;
        std::function<float(const Node&)> read;
        float halfway, end;
    };
    const auto none = [](Node&) {};
    // Rotate-to takes the shorter way and does not fold the angle back into one turn: 350 to 10
    // climbs through 360 to 370, and 10 to 350 falls through 0 to -10. Fading from 255 passes
    // 127.5 halfway, which is cut to 127. The delay row reads x to show that waiting moves
    // nothing.
    const Case cases[] = {
        {"move-to", [](Node& n) { n.setPosition(0.1f, 0); }, [] { return MoveTo::create(1, Vec2(0.3f, 7)); },
         [](const Node& n) { return n.positionX(); }, 0.2f, 0.3f},
        {"scale-to", none, [] { return ScaleTo::create(1, 1.05f, 0.5f); }, [](const Node& n) { return n.scaleX(); },
         1.025f, 1.05f},
        {"scale-to y", none, [] { return ScaleTo::create(1, 1.05f, 0.5f); },
         [](const Node& n) { return n.scaleY(); }, 0.75f, 0.5f},
        {"rotate-by", [](Node& n) { n.setRotation(10); }, [] { return RotateBy::create(1, 720); },
         [](const Node& n) { return n.rotation(); }, 370, 730},
        {"rotate-to the short way up", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(1, 10); },
         [](const Node& n) { return n.rotation(); }, 360, 370},
        {"rotate-to the short way down", [](Node& n) { n.setRotation(10); }, [] { return RotateTo::create(1, 350); },
         [](const Node& n) { return n.rotation(); }, 0, -10},
        {"rotate-to within half a turn", [](Node& n) { n.setRotation(-30); }, [] { return RotateTo::create(1, 30); },
         [](const Node& n) { return n.rotation(); }, 0, 30},
        {"fade-to truncates", [](Node& n) { n.setOpacity(255); }, [] { return FadeTo::create(1, 0); },
         [](const Node& n) { return float(n.opacity()); }, 127, 0},
        {"delay", none, [] { return DelayTime::create(1); }, [](const Node& n) { return n.positionX(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one node, so what earlier rows changed is reset first; the row's own
        // setUp must come after that or its start values would be lost.
        m_node->setPosition(0, 0);
        m_node->setScale(1);
        m_node->setRotation(0);
        c.setUp(*m_node);
        m_node->runAction(c.make());
        stepFrames(30);
        EXPECT_NEAR(c.read(*m_node), c.halfway, 1e-4f);
        stepFrames(30);
        EXPECT_EQ(c.read(*m_node), c.end);   // exactly
        EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
    }
}

TEST_F(IntervalActions, ARepeatedSequenceRestartsFromWhereTheLastRoundLeftOff) {
    // The start menu's pulse: wide for a second, tall for a second, for ever.
    m_node->setScale(1.0f, 1.05f);
    m_node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.0f, 1.05f, 1.0f), ScaleTo::create(1.0f, 0.95f, 1.1f))));
    // The first round starts from scale (1.0, 1.05), later ones from the (0.95, 1.1) that the
    // round before left. Both halves must still reach the same targets each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        stepFrames(60);
        EXPECT_FLOAT_EQ(m_node->scaleX(), 1.05f);
        EXPECT_FLOAT_EQ(m_node->scaleY(), 1.0f);
        stepFrames(60);
        EXPECT_FLOAT_EQ(m_node->scaleX(), 0.95f);
        EXPECT_FLOAT_EQ(m_node->scaleY(), 1.1f);
    }
}

TEST_F(IntervalActions, AClonePlaysTheSameMotionAfresh) {
    int calls = 0;
    // The callback captures calls by reference, so the original and its clone raise the same
    // counter, which ends at 2.
    Ref<Sequence> original = Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), CallFunc::create([&calls] { ++calls; }));
    original->setTag(4);
    Ref<Action> copy = original->clone();
    EXPECT_EQ(copy->tag(), 4);
    m_node->runAction(original);
    stepFrames(30);
    // The original finished after its 30 frames, so the copy is now the only action with tag 4. It
    // adds its own 30 units to reach 60.
    m_node->runAction(copy);
    EXPECT_EQ(m_node->getActionByTag(4), copy.get());
    stepFrames(30);
    EXPECT_EQ(m_node->positionX(), 60);
    EXPECT_EQ(calls, 2);
}

TEST(IntervalActionArguments, BadOnesAreTamed) {
    // A negative duration becomes 0, and repeating nothing gives null instead of an action.
    EXPECT_EQ(MoveBy::create(-1, Vec2(1, 1))->duration(), 0);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // Null entries are skipped wherever they stand in the list, so only the delay's 0.5 s counts.
    Ref<Sequence> withNulls = Sequence::create({nullptr, DelayTime::create(0.5f), nullptr});
    EXPECT_FLOAT_EQ(withNulls->duration(), 0.5f);
}
