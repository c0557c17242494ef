/*
 * Presses keys through the director's dispatcher and checks which listeners hear them, in what
 * order and with what answer, then checks the names keys go by. Listeners hang on nodes under the
 * harness's scene and write what they hear into a shared journal, which the first test compares
 * whole.
 */
#include "engine/input/key_dispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;

class KeyDispatch : public EngineTest {
protected:
    /// A node at z under the scene whose listener consumes `consumed` and writes what it hears.
    Ref<Node> listener(const std::string& name, int z, std::vector<KeyCode> consumed) {
        Ref<Node> node = Node::create();
        m_scene->addChild(node, z);
        Ref<KeyListener> l = KeyListener::create();
        // Copies name and consumed, since both parameters are gone by the time a key arrives.
        l->onKeyPressed = [this, name, consumed](KeyCode key) {
            m_heard.push_back(name + " " + keyName(key));
            for (KeyCode k : consumed)
                if (k == key) return true;
            return false;
        };
        node->addKeyListener(l);
        return node;
    }
    KeyDispatcher& keys() { return director().keyDispatcher(); }
    std::vector<std::string> m_heard;
};

TEST_F(KeyDispatch, TheTopListenerHearsFirstAndTheFirstTrueConsumes) {
    listener("game", 0, {KeyCode::Space, KeyCode::Left});
    listener("pause-panel", 10, {KeyCode::Escape});
    EXPECT_TRUE(keys().keyPressed(m_scene, KeyCode::Escape));
    EXPECT_TRUE(keys().keyPressed(m_scene, KeyCode::Space));
    EXPECT_FALSE(keys().keyPressed(m_scene, KeyCode::F11));
    // Escape stops at z 10, so the game has no line for it. The panel does not list space, which
    // goes on to z 0. F11 is listed by neither, so both hear it and the call answers false.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"pause-panel escape", "pause-panel space", "game space",
                                                 "pause-panel f11", "game f11"}));
}

TEST_F(KeyDispatch, NamesAreTheScriptsOwn) {
    const char* names[] = {"escape", "space", "enter", "left", "right", "up", "down", "p", "m", "f11"};
    // The loop below indexes names by the positions of kAllKeys, so the two must agree in length
    // and order.
    ASSERT_EQ(std::size(names), kAllKeys.size());
    for (std::size_t i = 0; i < kAllKeys.size(); ++i) {
        EXPECT_STREQ(keyName(kAllKeys[i]), names[i]);
        EXPECT_EQ(keyCodeFromName(names[i]), kAllKeys[i]);
    }
    for (const char* bad : {"", "Escape", "f12", "esc"}) EXPECT_FALSE(keyCodeFromName(bad).has_value()) << bad;

    listener("game", 0, {KeyCode::M});
    EXPECT_TRUE(keys().keyPressed(m_scene, "m"));
    int warnings = 0;
    log::Capture capture([&warnings](log::Level level, std::string_view, std::string_view) {
        warnings += level == log::Level::Warn;
    });
    EXPECT_FALSE(keys().keyPressed(m_scene, "tab"));
    EXPECT_EQ(warnings, 1);
}
