/*
 * Sends touches straight to the director's dispatcher and checks which listeners are offered them
 * and who goes on hearing them. pad() puts a node with one listener into the tree; its callbacks
 * write to a journal that take() hands over and empties. A begin decides the claimants, and the
 * later moves, ends and cancels carry just the touch id and a point, so a touch has to begin
 * before the rest can reach a pad.
 */
#include "engine/input/touch_dispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;

class TouchDispatch : public EngineTest {
protected:
    struct Options {
        bool claims = false;
        bool swallows = false;
    };
    /// A child of parent at z with a listener that writes "<phase> <name>" to the journal.
    Ref<Node> pad(Node* parent, const std::string& name, int z, Options options) {
        Ref<Node> node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        Ref<TouchListener> listener = TouchListener::create();
        listener->swallowTouches = options.swallows;
        // The answer given here is the claim; swallowing is a separate flag on the listener.
        // options is captured by value because the parameter ends with pad().
        listener->onTouchBegan = [this, name, options](const Touch&) {
            m_journal.push_back("began " + name);
            return options.claims;
        };
        listener->onTouchMoved = [this, name](const Touch& t) {
            // The cast drops the fraction, so the journal reads 10 and not 10.000000.
            m_journal.push_back("moved " + name + " from " + std::to_string(int(t.previousLocation.x)));
        };
        listener->onTouchEnded = [this, name](const Touch& t) {
            m_journal.push_back("ended " + name + " at " + std::to_string(int(t.location.x)) + " from " +
                                std::to_string(int(t.startLocation.x)));
        };
        listener->onTouchCancelled = [this, name](const Touch&) { m_journal.push_back("cancelled " + name); };
        node->addTouchListener(listener);
        return node;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(m_journal);
        return out;
    }
    TouchDispatcher& touches() { return director().touchDispatcher(); }
    std::vector<std::string> m_journal;
};

TEST_F(TouchDispatch, TheNodeDrawnOnTopIsAskedFirst) {
    Ref<Node> layer = pad(m_scene, "layer", 0, {});
    pad(layer, "behind", -1, {});
    Ref<Node> front = pad(layer, "front", 2, {});
    pad(front, "front-top", 1, {});
    pad(front, "front-behind", -1, {});
    pad(layer, "middle", 0, {});
    pad(layer, "middle-later", 0, {});
    Ref<Node> hidden = pad(m_scene, "hidden", 5, {});
    hidden->setVisible(false);   // widgets check their own visibility: it still takes part

    touches().touchBegan(m_scene, 0, Vec2(5, 5));
    // Higher z comes first, and a subtree is walked whole before the next sibling. Within front
    // the order is z 1, front itself, z -1, because a child below zero is drawn behind its parent.
    // The two middles share z 0, so the one added later counts as on top.
    EXPECT_EQ(take(), (std::vector<std::string>{"began hidden", "began front-top", "began front", "began front-behind",
                                                "began middle-later", "began middle", "began layer", "began behind"}));
}

TEST_F(TouchDispatch, AClaimedTouchGoesToItsClaimantsUntilItEnds) {
    pad(m_scene, "low", 0, {.claims = true});
    pad(m_scene, "mid", 1, {.claims = false});
    pad(m_scene, "top", 2, {.claims = true});
    touches().touchBegan(m_scene, 0, Vec2(10, 0));
    touches().touchMoved(0, Vec2(20, 0));
    touches().touchEnded(0, Vec2(30, 0));
    // mid answered false to the begin, so it gets no move or end. The end still tells 10 as the
    // start, although the last move was to 20.
    EXPECT_EQ(take(), (std::vector<std::string>{"began top", "began mid", "began low", "moved top from 10",
                                                "moved low from 10", "ended top at 30 from 10",
                                                "ended low at 30 from 10"}));
    // Over: later moves and ends of that id reach nobody.
    touches().touchMoved(0, Vec2(40, 0));
    touches().touchEnded(0, Vec2(40, 0));
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatch, ASwallowingClaimantHidesTheTouchFromListenersBelow) {
    pad(m_scene, "low", 0, {.claims = true});
    pad(m_scene, "panel", 1, {.claims = true, .swallows = true});
    pad(m_scene, "picky", 2, {.claims = false, .swallows = true});   // swallows only what it claims
    touches().touchBegan(m_scene, 0, Vec2(10, 0));
    touches().touchEnded(0, Vec2(10, 0));
    // low has neither a began nor an ended line: panel claimed and swallowed the touch before low
    // was asked.
    EXPECT_EQ(take(), (std::vector<std::string>{"began picky", "began panel", "ended panel at 10 from 10"}));
}

TEST_F(TouchDispatch, OnlyRunningNodesAndEnabledListenersAreOffered) {
    Ref<Node> off = pad(m_scene, "disabled", 1, {.claims = true});
    off->touchListeners()[0]->enabled = false;
    Ref<Node> removed = pad(m_scene, "removed", 0, {.claims = true});
    // The top listener takes the lower one out of the scene while the touch begins.
    Ref<Node> top = pad(m_scene, "top", 2, {});
    // Replaces the handler pad() installed. The local Ref keeps the removed node alive, so it is
    // skipped for having left the scene and not for being destroyed.
    top->touchListeners()[0]->onTouchBegan = [&](const Touch&) {
        m_journal.push_back("began top");
        removed->removeFromParent();
        return false;
    };
    touches().touchBegan(m_scene, 0, Vec2(0, 0));
    EXPECT_EQ(take(), (std::vector<std::string>{"began top"}));
    EXPECT_FALSE(touches().isClaimed(0));

    // A scene that is not running offers nothing.
    Ref<Scene> idle = Scene::create();
    pad(idle, "idle", 0, {.claims = true});
    touches().touchBegan(idle, 1, Vec2(0, 0));
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatch, AnIdThatBeginsAgainCancelsTheOldTouchFirst) {
    pad(m_scene, "pad", 0, {.claims = true});
    touches().touchBegan(m_scene, 3, Vec2(1, 0));
    touches().touchBegan(m_scene, 3, Vec2(2, 0));
    touches().touchCancelled(3, Vec2(2, 0));
    // The second begin of id 3 first ends the claim of the earlier one, and the closing cancel
    // ends its own: two begins, two cancels.
    EXPECT_EQ(take(), (std::vector<std::string>{"began pad", "cancelled pad", "began pad", "cancelled pad"}));
}
