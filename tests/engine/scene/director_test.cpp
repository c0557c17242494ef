#include "engine/scene/director.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;

namespace {

/// A scene that writes its lifecycle calls, and one call of its per-frame timer a frame,
/// to a shared journal.
class JournalScene : public Scene {
public:
    static Ref<JournalScene> create(const std::string& name, std::vector<std::string>* journal) {
        Ref<JournalScene> s = makeObject<JournalScene>();
        s->setName(name);
        s->m_journal = journal;
        s->schedule([raw = s.get()](float) { raw->m_journal->push_back("tick " + raw->name()); }, 0, "tick");
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back("enter " + name());
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_journal->push_back("finished " + name());
    }
    void onExit() override {
        Scene::onExit();
        m_journal->push_back("exit " + name());
    }
    void cleanup() override {
        Scene::cleanup();
        m_journal->push_back("cleanup " + name());
    }
    std::vector<std::string>* m_journal = nullptr;
};

class Layer_Menu : public Layer {};
class Layer_Pause : public Layer {};

}  // namespace

class DirectorTest : public EngineTest {
protected:
    /// The journal written since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(m_journal);
        return out;
    }
    Ref<JournalScene> scene(const std::string& name) { return JournalScene::create(name, &m_journal); }
    std::vector<std::string> m_journal;
};

TEST_F(DirectorTest, ChangesApplyAfterTheTickAndTheNewSceneTicksFromTheNextFrame) {
    Ref<JournalScene> a = scene("a");
    director().replaceScene(a);
    EXPECT_EQ(director().runningScene(), m_scene.get());   // queued
    EXPECT_EQ(director().sceneStackSize(), 1u);
    stepFrames(1);
    EXPECT_EQ(director().runningScene(), a.get());
    EXPECT_EQ(take(), (std::vector<std::string>{"enter a", "finished a"}));
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick a"}));

    // Asked for from inside the old scene's own timer: the rest of its tick still runs there.
    Ref<JournalScene> b = scene("b");
    a->schedule([&](float) { director().replaceScene(b); }, 0, "leave");
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick a", "exit a", "cleanup a", "enter b", "finished b"}));
    EXPECT_FALSE(a->isScheduled("tick"));   // cleaned up
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick b"}));
}

TEST_F(DirectorTest, APushedScenePausesTheOneBelowUntilItIsPopped) {
    Ref<JournalScene> game = scene("game");
    director().replaceScene(game);
    stepFrames(2);
    take();

    Ref<JournalScene> pause = scene("pause");
    director().pushScene(pause);
    EXPECT_EQ(director().sceneStackSize(), 2u);
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick game", "exit game", "enter pause", "finished pause"}));
    stepFrames(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick pause", "tick pause", "tick pause"}));
    EXPECT_TRUE(game->isScheduled("tick"));   // only held

    director().popScene();
    EXPECT_EQ(director().sceneStackSize(), 1u);
    stepFrames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick pause", "exit pause", "cleanup pause", "enter game",
                                                "finished game", "tick game"}));
    EXPECT_EQ(director().runningScene(), game.get());
}

TEST_F(DirectorTest, EverySceneChangeIsAnEventNamedByTheMainLayer) {
    std::vector<nlohmann::json> events;
    EventLog::instance().setListener([&events](const nlohmann::json& e) { events.push_back(e); });
    director().reset();
    director().setView(View::createHeadless(Size(540, 960)));

    Ref<Scene> menu = Scene::create();
    menu->addChild(makeObject<Layer_Menu>());
    Ref<Scene> pause = Scene::create();
    pause->addChild(makeObject<Layer_Pause>(), 5);
    pause->addChild(Layer::create(), 10);
    Ref<Scene> bare = Scene::create();

    director().runWithScene(menu);
    stepFrames(1);
    director().pushScene(pause);
    stepFrames(1);
    director().popScene();
    stepFrames(1);
    director().replaceScene(bare);
    stepFrames(1);
    EventLog::instance().setListener(nullptr);

    struct Expected { const char* call; const char* scene; };
    const Expected expected[] = {
        {"run", "Layer_Menu"}, {"push", "Layer_Pause"}, {"pop", "Layer_Menu"}, {"replace", "Scene"}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["kind"], "scene");
        EXPECT_EQ(events[i]["call"], expected[i].call);
        EXPECT_EQ(events[i]["scene"], expected[i].scene);
    }
}

TEST_F(DirectorTest, MisusedCallsAreLoggedAndChangeNothing) {
    int errors = 0;
    log::Capture capture([&errors](log::Level level, std::string_view, std::string_view) {
        errors += level == log::Level::Error;
    });
    struct Case { const char* name; std::function<void()> call; };
    const Case cases[] = {
        {"pop with nothing below", [] { director().popScene(); }},
        {"a second run", [] { director().runWithScene(Scene::create()); }},
        {"push of the running scene", [this] { director().pushScene(m_scene); }},
        {"replace by the running scene", [this] { director().replaceScene(m_scene); }},
        {"null scene", [] { director().pushScene(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = errors;
        c.call();
        stepFrames(1);
        EXPECT_EQ(errors, before + 1);
        EXPECT_EQ(director().runningScene(), m_scene.get());
        EXPECT_EQ(director().sceneStackSize(), 1u);
        EXPECT_TRUE(m_scene->isRunning());
    }
}

TEST_F(DirectorTest, TouchesInFlightAreForgottenWhenTheSceneChanges) {
    Ref<Node> pad = Node::create();
    m_scene->addChild(pad);
    Ref<TouchListener> listener = TouchListener::create();
    int ended = 0;
    listener->onTouchBegan = [](const Touch&) { return true; };
    listener->onTouchEnded = [&ended](const Touch&) { ++ended; };
    pad->addTouchListener(listener);
    director().touchDispatcher().touchBegan(director().runningScene(), 0, Vec2(1, 1));
    director().replaceScene(Scene::create());
    stepFrames(1);
    director().touchDispatcher().touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(ended, 0);
}

TEST_F(DirectorTest, LayersAndScenesSpanTheDesignWindow) {
    const Size win = director().winSize();
    EXPECT_EQ(win, Size(1080, 1920));
    EXPECT_EQ(Layer::create()->contentSize(), win);
    EXPECT_EQ(Scene::create()->contentSize(), win);
    EXPECT_EQ(Layer::create()->anchorPoint(), Vec2(0, 0));
}
