/*
 * Checks the JSON form of a node tree by comparing serialized text, so key order and number
 * formatting count as well as values. One test dumps three nested nodes, and the others take
 * number rounding and broken text on their own.
 */
#include "engine/runtime/node_dump.hpp"

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/node.hpp"

namespace {

/// A widget-like node with fields of its own, one of them an unrounded float.
class ProbeNode : public engine::Node {
public:
    static engine::Ref<ProbeNode> create() { return engine::makeObject<ProbeNode>(); }
    // The dump puts these fields after the node's common ones and before its children.
    void describe(nlohmann::json& out) const override {
        // Left unrounded on purpose: the dump itself has to bring it to 33.333.
        out["percent"] = 100.0f / 3.0f;
        out["text"] = "12";
    }
};

}  // namespace

TEST(NodeDump, SmallTreeInTheHarnessForm) {
    engine::Ref<engine::Node> root = engine::Node::create();
    root->setPosition(10, 20);
    engine::Ref<ProbeNode> child = ProbeNode::create();
    child->setPosition(100.1f, 200);
    child->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    child->setContentSize(engine::Size(40, 20));
    child->setScale(2);
    child->setName("bell");
    engine::Ref<engine::Node> grandchild = engine::Node::create();
    grandchild->setPosition(5, 5);
    // Rounds to zero and must print as 0, not as -0.
    grandchild->setRotation(-0.0001f);
    grandchild->setVisible(false);
    grandchild->setOpacity(128);
    child->addChild(grandchild);
    // The arguments after the child are z, then tag.
    root->addChild(child, 3, 7);

    const nlohmann::ordered_json dump = engine::describeTree(*root);
    // wx, wy: the anchor point in world space; the grandchild goes through the child's scale.
    const char* expected =
        R"({"type":"Node","tag":-1,"name":"","x":10,"y":20,"wx":10,"wy":20,"w":0,"h":0,"sx":1,"sy":1,"rot":0,)"
        R"("z":0,"visible":true,"opacity":255,"children":[)"
        R"({"type":"ProbeNode","tag":7,"name":"bell","x":100.1,"y":200,"wx":110.1,"wy":220,"w":40,"h":20,)"
        R"("sx":2,"sy":2,"rot":0,"z":3,"visible":true,"opacity":255,"percent":33.333,"text":"12","children":[)"
        R"({"type":"Node","tag":-1,"name":"","x":5,"y":5,"wx":80.1,"wy":210,"w":0,"h":0,"sx":1,"sy":1,"rot":0,)"
        R"("z":0,"visible":false,"opacity":128,"children":[]}]}]})";
    // Worked through for the grandchild: the child's anchor is at (110.1, 220), its content starts
    // half its scaled size lower at (70.1, 200), and (5, 5) doubled leads to (80.1, 210).
    EXPECT_EQ(dump.dump(), expected);
    engine::AutoreleasePool::current().drain();
}

TEST(NodeDump, RoundsToThreeDecimalsAndKeepsWholeNumbersWhole) {
    struct Case {
        double value;
        const char* text;
    };
    // 1919.9999 becomes a whole number and prints without a decimal point. 1e20 stays in floating
    // form, and infinity has no JSON number, so it prints as null.
    const Case cases[] = {{0.1f, "0.1"},       {1.0 / 3.0, "0.333"}, {-0.0004, "0"},  {2.0005, "2.001"},
                          {1919.9999, "1920"}, {-540, "-540"},       {1e20, "1e+20"}, {INFINITY, "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::roundedNumber(c.value).dump(), c.text);
    }
}

TEST(NodeDump, TextSurvivesBadUtf8) {
    engine::Ref<engine::Node> node = engine::Node::create();
    // The byte 0xff never occurs in UTF-8, and the JSON library's dump() throws on such text by
    // default. dumpText must not.
    node->setName("bad \xff name");
    EXPECT_NO_THROW(engine::dumpText(engine::describeTree(*node)));
    engine::AutoreleasePool::current().drain();
}
