#include "engine/scene/node.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;
using enginetest::RecordingDrawContext;
using enginetest::Swatch;

namespace {

std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> out;
    for (const Ref<Node>& child : parent.children()) out.push_back(child->name());
    return out;
}

Ref<Node> named(const std::string& name) {
    Ref<Node> n = Node::create();
    n->setName(name);
    return n;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A game-style class outside any namespace, as the dump names it.
class Scene_Game : public Layer {};

}  // namespace

TEST(NodeChildOrder, SortsByZAndKeepsArrivalOrderAmongEquals) {
    Ref<Node> parent = Node::create();
    const std::pair<const char*, int> adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    for (auto [name, z] : adds) parent->addChild(named(name), z);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));

    // Changing the z-order puts the node last among its new equals...
    Node* a = parent->children()[2].get();
    a->setLocalZOrder(2);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "c", "f", "d", "a"}));
    // ...and setting the z-order a node already has moves nothing.
    parent->children()[0]->setLocalZOrder(-1);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "c", "f", "d", "a"}));
}

TEST(NodeChildOrder, ChildByTagIsTheFirstInChildOrder) {
    Ref<Node> parent = Node::create();
    parent->addChild(named("late"), 5, 7);
    parent->addChild(named("early"), -5, 7);
    parent->addChild(named("other"), 0, 8);
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByTag(7)->name(), "early");
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    // The one-argument form keeps the child's own z-order and tag.
    Ref<Node> own = named("own");
    own->setTag(9);
    own->setLocalZOrder(-9);
    parent->addChild(own);
    EXPECT_EQ(parent->children().front()->name(), "own");
    EXPECT_EQ(parent->getChildByTag(9), own.get());
}

TEST(NodeChildOrder, RefusesChildrenThatWouldBreakTheTree) {
    log::Capture quiet([](log::Level, std::string_view, std::string_view) {});
    Ref<Node> root = named("root");
    Ref<Node> mid = named("mid");
    Ref<Node> leaf = named("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    Ref<Node> otherParent = Node::create();

    struct Case { const char* name; Node* parent; Node* child; };
    const Case cases[] = {{"null child", root.get(), nullptr},
                          {"already has a parent", otherParent.get(), leaf.get()},
                          {"itself", mid.get(), mid.get()},
                          {"its own ancestor", leaf.get(), root.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.parent->addChild(c.child, 0, 1);
        EXPECT_EQ(root->parent(), nullptr);
        EXPECT_EQ(mid->parent(), root.get());
        EXPECT_EQ(leaf->parent(), mid.get());
        EXPECT_EQ(otherParent->childrenCount(), 0u);
        EXPECT_EQ(leaf->childrenCount(), 0u);
    }
}

TEST(NodeDrawing, ChildrenBelowZeroThenTheNodeThenTheRestAtEveryLevel) {
    Ref<Swatch> root = Swatch::create("root");
    Ref<Swatch> front = Swatch::create("front");
    root->addChild(front, 1);
    root->addChild(Swatch::create("back"), -1);
    root->addChild(Swatch::create("middle"), 0);
    front->addChild(Swatch::create("front-back"), -3);
    front->addChild(Swatch::create("front-top"), 3);
    Ref<Swatch> hidden = Swatch::create("hidden");
    hidden->setVisible(false);
    hidden->addChild(Swatch::create("under-hidden"));
    root->addChild(hidden, 0);

    RecordingDrawContext context;
    root->visit(context, AffineTransform{}, 255);
    EXPECT_EQ(context.names(),
              (std::vector<std::string>{"back", "root", "middle", "front-back", "front", "front-top"}));
}

TEST(NodeDrawing, OpacityCascadesOnlyFromParentsThatCascade) {
    Ref<Swatch> grand = Swatch::create("grand");
    Ref<Swatch> parent = Swatch::create("parent");
    Ref<Swatch> child = Swatch::create("child");
    grand->addChild(parent);
    parent->addChild(child);
    grand->setOpacity(128);
    parent->setOpacity(255);
    child->setOpacity(128);

    struct Case { bool grandCascades, parentCascades; std::uint8_t parentShown, childShown; };
    const Case cases[] = {{false, false, 255, 128}, {true, false, 128, 128}, {false, true, 255, 128},
                          {true, true, 128, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grandCascades << c.parentCascades);
        grand->setCascadeOpacityEnabled(c.grandCascades);
        parent->setCascadeOpacityEnabled(c.parentCascades);
        EXPECT_EQ(parent->displayedOpacity(), c.parentShown);
        EXPECT_EQ(child->displayedOpacity(), c.childShown);
        // What visit() hands to draw() agrees.
        RecordingDrawContext context;
        grand->visit(context, AffineTransform{}, 255);
        ASSERT_EQ(context.quads.size(), 3u);
        EXPECT_EQ(context.quads[1].color.a, c.parentShown);
        EXPECT_EQ(context.quads[2].color.a, c.childShown);
    }
}

TEST(NodeTransform, MapsNodePointsIntoTheParent) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float sx, sy, rotation;
        Vec2 local, expected;
    };
    const Case cases[] = {
        {"moved", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {101, 52}},
        {"anchored at the centre", {100, 50}, {0.5f, 0.5f}, {20, 40}, 1, 1, 0, {10, 20}, {100, 50}},
        {"anchor corner", {100, 50}, {0.5f, 0.5f}, {20, 40}, 1, 1, 0, {0, 0}, {90, 30}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 40}, 2, 3, 0, {0, 0}, {80, -10}},
        {"clockwise quarter turn", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
        {"clockwise quarter turn of y", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {0, 1}, {1, 0}},
        {"scale then turn", {5, 5}, {0, 0}, {10, 10}, 2, 1, 90, {1, 0}, {5, 3}},
        {"half turn about the centre", {0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, {10, 10}, {-5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectNear(n->nodeToParentTransform().apply(c.local), c.expected);
        expectNear(n->convertToWorldSpace(c.local), c.expected);   // no parent: world = parent space
    }
}

TEST(NodeTransform, NestedWorldSpaceAndBackAgain) {
    Ref<Node> root = Node::create();
    Ref<Node> arm = Node::create();
    Ref<Node> hand = Node::create();
    root->addChild(arm);
    arm->addChild(hand);
    root->setPosition(1000, 0);
    arm->setPosition(100, 100);
    arm->setScale(2);
    arm->setRotation(90);
    hand->setPosition(10, 0);
    hand->setContentSize(Size(4, 4));
    hand->setAnchorPoint(Vec2(0.5f, 0.5f));

    // The hand's anchor sits 10 units along the arm: 20 after scaling, pointing down after the turn.
    expectNear(hand->convertToWorldSpace(Vec2(2, 2)), Vec2(1100, 80));
    expectNear(hand->convertToNodeSpace(Vec2(1100, 80)), Vec2(2, 2));

    const Vec2 points[] = {{0, 0}, {3.5f, -2}, {-40, 17}, {1234, 567}};
    for (Vec2 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        expectNear(hand->convertToNodeSpace(hand->convertToWorldSpace(p)), p);
        expectNear(hand->convertToWorldSpace(hand->convertToNodeSpace(p)), p);
    }
}

TEST(NodeTransform, BoundingBoxOfATurnedNodeIsAxisAligned) {
    Ref<Node> n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setRotation(90);
    const Rect box = n->boundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3f);
    EXPECT_NEAR(box.origin.y, 80, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
}

TEST(NodeTypeName, IsTheMostDerivedClassWithoutNamespace) {
    EXPECT_EQ(Node::create()->typeName(), "Node");
    EXPECT_EQ(Scene::create()->typeName(), "Scene");
    EXPECT_EQ(makeObject<Scene_Game>()->typeName(), "Scene_Game");
    EXPECT_EQ(Swatch::create("s")->typeName(), "Swatch");
    const Ref<Node> asBase = makeObject<Scene_Game>();
    EXPECT_EQ(asBase->typeName(), "Scene_Game");
}

class NodeLifecycle : public EngineTest {};

namespace {
/// Writes its lifecycle calls to a shared journal.
class Probe : public Node {
public:
    static Ref<Probe> create(const std::string& name, std::vector<std::string>* journal) {
        Ref<Probe> p = makeObject<Probe>();
        p->setName(name);
        p->m_journal = journal;
        return p;
    }
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back("enter " + name());
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        m_journal->push_back("finished " + name());
    }
    void onExit() override {
        Node::onExit();
        m_journal->push_back("exit " + name());
    }
    void cleanup() override {
        Node::cleanup();
        m_journal->push_back("cleanup " + name());
    }
    std::vector<std::string>* m_journal = nullptr;
};
}  // namespace

TEST_F(NodeLifecycle, JoiningAndLeavingTheRunningSceneNotifiesTheWholeSubtree) {
    std::vector<std::string> journal;
    Ref<Probe> parent = Probe::create("parent", &journal);
    parent->addChild(Probe::create("child", &journal));
    EXPECT_FALSE(parent->isRunning());
    m_scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->children()[0]->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"enter child", "enter parent", "finished child", "finished parent"}));

    journal.clear();
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"exit child", "exit parent", "cleanup child", "cleanup parent"}));
}

TEST_F(NodeLifecycle, RemovalWithCleanupStopsActionsAndSchedulesWithoutItTheyWait) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        Ref<Node> parent = Node::create();
        Ref<Node> child = Node::create();
        parent->addChild(child);
        m_scene->addChild(parent);
        int ticks = 0;
        child->schedule([&ticks](float) { ++ticks; }, 0, "count");
        child->runAction(MoveBy::create(10, Vec2(600, 0)));
        stepFrames(1);
        ASSERT_EQ(ticks, 1);
        const float x = child->positionX();

        parent->removeFromParentAndCleanup(cleanup);
        stepFrames(3);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(child->positionX(), x);
        EXPECT_EQ(child->isScheduled("count"), !cleanup);
        EXPECT_EQ(child->numberOfRunningActions(), cleanup ? 0u : 1u);

        // Back in the running scene: what was kept goes on.
        m_scene->addChild(parent);
        stepFrames(1);
        EXPECT_EQ(ticks, cleanup ? 1 : 2);
        EXPECT_EQ(child->positionX() > x, !cleanup);
        parent->removeFromParent();
    }
}

TEST_F(NodeLifecycle, ANodeThatRemovesItselfInItsOwnTimerLivesToTheEndOfTheFrame) {
    Ref<Node> probe = Node::create();
    m_scene->addChild(probe);
    bool stillValid = false;
    Node* raw = probe.get();
    probe->schedule(
        [raw, &stillValid](float) {
            raw->removeFromParent();
            stillValid = raw->parent() == nullptr && !raw->isRunning();   // touching it is safe
        },
        0, "leave");
    WeakRef<Node> watched = probe;
    probe.reset();   // only the scene owns it now
    director().tick(enginetest::kFrameStep);
    EXPECT_TRUE(stillValid);
    EXPECT_FALSE(watched.expired());
    AutoreleasePool::current().drain();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(m_scene->childrenCount(), 0u);
}

TEST_F(NodeLifecycle, RemovingAllChildrenEndsEachOfThem) {
    std::vector<std::string> journal;
    Ref<Node> holder = Node::create();
    m_scene->addChild(holder);
    holder->addChild(Probe::create("a", &journal));
    holder->addChild(Probe::create("b", &journal));
    journal.clear();
    holder->removeAllChildren();
    EXPECT_EQ(holder->childrenCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "cleanup a", "exit b", "cleanup b"}));
}
