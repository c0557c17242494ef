/*
 * Drives a whole Application through its frame loop with a fake game and a fake observer, and
 * checks what happens in which frame. ProbeApp and ProbeObserver write to one shared trail, so a
 * test can compare launch, ticks and frame hooks as a single ordered list. The observer injects
 * events or errors when a frame begins and ends the run through shouldStop. The director, texture
 * cache, view size override, clock and autorelease pool are process-wide, so FrameLoopTest resets
 * them before or after its tests, and a test with several runs also resets the director between
 * them.
 */
#include "engine/app/application.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/frame_loop.hpp"
#include "engine/app/view.hpp"
#include "engine/base/clock.hpp"
#include "engine/base/event_log.hpp"
#include "engine/input/key_event.hpp"
#include "engine/input/touch.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/test_pictures.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

using enginetest::LogLines;
using enginetest::ScratchDir;
using testing::ElementsAre;
using testing::HasSubstr;

/// The game's side of a run: makes the view and a scene whose node calls onFrame each tick.
class ProbeApp : public Application {
public:
    // The director gets its view first, then the scene with its layer and schedule. The window is
    // asked for at 540 x 960 while the design is 1080 x 1920, so one pixel is two units.
    bool applicationDidFinishLaunching() override {
        // Both counters are recorded, so a trail comparison fails if the event log's frame number
        // and the application's drift apart at launch.
        trail.push_back(formatText("launch at frame %lld, events at %lld", frame(), EventLog::instance().frame()));
        Director& director = Director::instance();
        director.setView(View::createWithRect("probe", Rect(0, 0, 540, 960), 1.0f));
        director.view()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FixedWidth);
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        // Interval 0 means a call on every tick: a run to frame 3 collects a step in frame 2 and
        // another in frame 3.
        layer->schedule(
            [this](float dt) {
                steps.push_back(dt);
                // The trail takes its number from the event log while the hook below gets the
                // application's, which ties both counters to the tick.
                trail.push_back(formatText("tick %lld", EventLog::instance().frame()));
                if (onTick) onTick(frame());
            },
            0, "probe");
        // The hook runs when layer is already in the scene but before the director has the scene,
        // so tests can add sprites and listeners that are there from the start.
        if (onLaunch) onLaunch(*this);
        director.runWithScene(scene);
        return launches;
    }
    void initGLContextAttrs() override { trail.push_back("gl attributes"); }
    void applicationDidEnterBackground() override { trail.push_back("background"); }
    void applicationWillEnterForeground() override { trail.push_back("foreground"); }

    // False makes the launch report failure after the scene has been set up; run() then answers 1
    // and the frame stays 0.
    bool launches = true;
    std::function<void(ProbeApp&)> onLaunch;
    std::function<void(long long)> onTick;
    // The observer holds a reference to this same vector, so entries from both sides stand in the
    // order they happened.
    std::vector<std::string> trail;
    // Holds the dt of each tick, so its size is also the number of ticks that reached the layer.
    std::vector<float> steps;
    Ref<Scene> scene;
    Ref<Layer> layer;
};

/// Stops after lastFrame; optional hooks per call.
class ProbeObserver : public FrameObserver {
public:
    // The trail is kept by reference, so the app that owns it has to be declared before the
    // observer and outlive it.
    explicit ProbeObserver(std::vector<std::string>& trail, long long lastFrame) : m_trail(trail), m_last(lastFrame) {}
    void frameBegan(long long frame) override {
        // Written before the hook is called, so a hook that throws still leaves its frame in the
        // trail.
        m_trail.push_back(formatText("began %lld", frame));
        if (onBegan) onBegan(frame);
    }
    // Only the presence of the key counts; the mapped bool is not read.
    bool needsDrawing(long long frame) override { return drawFrames.count(frame) != 0; }
    void frameEnded(long long frame) override {
        m_trail.push_back(formatText("ended %lld", frame));
        if (onEnded) onEnded(frame);
    }
    // The last frame itself still runs: with lastFrame 3, frames 1 and 2 answer false and frame 3
    // answers true after its work is done.
    bool shouldStop(long long frame) override { return frame >= m_last; }

    std::map<long long, bool> drawFrames;
    std::function<void(long long)> onBegan, onEnded;

private:
    std::vector<std::string>& m_trail;
    long long m_last;
};

class FrameLoopTest : public testing::Test {
protected:
    // Clears what an earlier test may have left in the process-wide objects, and picks SDL's dummy
    // audio driver so that no sound device is needed.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Director::instance().reset();
        TextureCache::instance().removeAll();
        View::setFrameSizeOverride(0, 0);
    }
    void TearDown() override {
        Director::instance().reset();
        // Runs after the director has let go of its scene and view, so that objects held only by
        // the pool do not live on into the next test.
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAll();
        View::setFrameSizeOverride(0, 0);
        // Also reached by tests that never fixed the clock, so it has to be harmless then.
        Clock::unfix();
    }
    // Settings come in by value, so forcing headless and the observer here leaves the caller's
    // copy alone. The result is the exit code of the run: 0 at a normal stop, the code given to
    // quit(), or 1 after a failure. Tests that need a window or realtime pacing call app.run()
    // themselves.
    int run(ProbeApp& app, ProbeObserver& observer, RunSettings settings = {}) {
        settings.headless = true;
        settings.observer = &observer;
        return app.run(settings);
    }
};

// Launch counts as frame 0 and the loop starts at 1. Frame 1 has no tick entry because the scene
// is only entered there.
TEST_F(FrameLoopTest, LaunchesAtFrameZeroThenRunsFramesInOrder) {
    ProbeApp app;
    ProbeObserver observer(app.trail, 3);
    // With a fixed start the end time can be computed exactly: three frames of 1/60 s after 1000
    // give 1000.05.
    Clock::fix(1000);
    EXPECT_EQ(run(app, observer), 0);
    EXPECT_THAT(app.trail, ElementsAre("gl attributes", "launch at frame 0, events at 0", "began 1", "ended 1",
                                       "began 2", "tick 2", "ended 2", "began 3", "tick 3", "ended 3"));
    EXPECT_EQ(app.frame(), 3);
    // The scene entered in frame 1's tick; its schedule ran from frame 2, each with the fixed step.
    EXPECT_THAT(app.steps, ElementsAre(kFrameStep, kFrameStep));
    EXPECT_EQ(kFrameStep, static_cast<float>(1.0 / 60.0));
    // The clock has to advance by the double 1/60 and not by the float kFrameStep: the float is
    // off by about 9e-10, far more than EXPECT_DOUBLE_EQ accepts near 1000.
    EXPECT_DOUBLE_EQ(Clock::nowSeconds(), 1000 + 3 * (1.0 / 60.0));
}

TEST_F(FrameLoopTest, PacedRunsGoThroughTheSameSteps) {
    // Realtime headless, and windowed (a window of the offscreen driver): paced by the
    // wall clock, one frame's steps in the same order.
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "realtime" : "windowed");
        // SetUp covers only the first pass; without this the second would start with the first
        // pass's scene and view. The app and observer are new in each pass for the same reason, so
        // the trail starts empty.
        Director::instance().reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ProbeApp app;
        ProbeObserver observer(app.trail, 3);
        RunSettings settings;
        settings.headless = headless;
        settings.realtime = true;
        settings.observer = &observer;
        ASSERT_EQ(app.run(settings), 0);
        EXPECT_THAT(app.trail, ElementsAre("gl attributes", "launch at frame 0, events at 0", "began 1", "ended 1",
                                           "began 2", "tick 2", "ended 2", "began 3", "tick 3", "ended 3"));
    }
}

TEST_F(FrameLoopTest, AWindowShowsItsFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ProbeApp app;
    ProbeObserver observer(app.trail, 5);
    long long drawn = 0;
    // Overwritten at the end of every frame, so after the run it holds the total as of the last
    // one. Renderer::current() may be null, which counts as nothing drawn.
    observer.onEnded = [&](long long) { drawn = Renderer::current() ? Renderer::current()->framesDrawn() : 0; };
    RunSettings settings;
    settings.observer = &observer;
    ASSERT_EQ(app.run(settings), 0);
    // A late step is run without being shown, so a loaded machine may show fewer.
    EXPECT_GE(drawn, 2);
    // A frame is shown at most once, so five frames give at most five drawings.
    EXPECT_LE(drawn, 5);
}

// Each case names one source that can ask for a drawing, and the frames that must then be drawn in
// a run of four.
TEST_F(FrameLoopTest, AHeadlessRunDrawsOnlyTheFramesSomethingAsksFor) {
    struct Case {
        const char* name;
        bool renderAll;
        // 0 stands for no frame at all: ticks and observer hooks start at frame 1 or later, so it
        // never matches.
        long long observerFrame, requestedFrame;
        std::vector<long long> drawn;
    };
    const Case cases[] = {{"nothing asks", false, 0, 0, {}},
                          {"the observer (a screenshot)", false, 2, 0, {2}},
                          {"the game", false, 0, 3, {3}},
                          {"render all", true, 0, 0, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::instance().reset();
        ProbeApp app;
        app.onTick = [&](long long frame) {
            // The request is made inside the tick of frame 3 and frame 3 itself is expected to be
            // drawn, so the loop has to decide about drawing after the tick.
            if (frame == c.requestedFrame) app.requestDrawing();
        };
        ProbeObserver observer(app.trail, 4);
        if (c.observerFrame) observer.drawFrames[c.observerFrame] = true;
        std::vector<long long> drawn;
        long long before = 0;
        // Takes the count at the start of the frame. Comparing it with the count at the end shows
        // whether this frame was drawn, without relying on the renderer's counter starting at
        // zero.
        observer.onBegan = [&](long long) { before = Renderer::current() ? Renderer::current()->framesDrawn() : 0; };
        observer.onEnded = [&](long long frame) {
            if (Renderer::current() && Renderer::current()->framesDrawn() > before) drawn.push_back(frame);
        };
        RunSettings settings;
        settings.renderAll = c.renderAll;
        ASSERT_EQ(run(app, observer, settings), 0);
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(FrameLoopTest, TheFrameJustDrawnCanBeSavedAtTheWindowSize) {
    ScratchDir dir;
    ASSERT_TRUE(enginetest::writeSolidPng(dir.file("red.png"), 4, 4, enginetest::kRed));
    ProbeApp app;
    app.onLaunch = [](ProbeApp& a) {
        Ref<Sprite> backdrop = Sprite::create("red.png");
        // Puts the sprite's lower left corner on the layer's origin, so that scaling stretches it
        // over the whole design area instead of around its centre.
        backdrop->setAnchorPoint(Vec2(0, 0));
        // The picture is 4 x 4, so the factors are 270 across and 480 up, which gives 1080 x 1920
        // units.
        backdrop->setScale(1080 / 4.0f, 1920 / 4.0f);
        a.layer->addChild(backdrop);
    };
    ProbeObserver observer(app.trail, 3);
    // A headless run draws only on request; without this entry frame 2 would have no picture to
    // save.
    observer.drawFrames[2] = true;
    const std::string shot = dir.file("shot.png");
    bool saved = false;
    // frameEnded comes after the drawing of the same frame, so this is the moment when frame 2 can
    // be read back.
    observer.onEnded = [&](long long frame) {
        if (frame == 2) saved = Renderer::current() && Renderer::current()->saveFramePng(shot);
    };
    RunSettings settings;
    // These sizes take the place of the 540 x 960 the app asks for at launch, and the saved
    // picture must have them.
    settings.windowWidth = 270;   // --window 270x480
    settings.windowHeight = 480;
    ASSERT_EQ(run(app, observer, settings), 0);
    ASSERT_TRUE(saved);
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_TRUE(png);
    // Converted so that the bytes lie in the order R, G, B, A whatever format the file was loaded
    // in. The result is a new surface, so the loaded one can be freed right after.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    EXPECT_EQ(rgba->w, 270);
    EXPECT_EQ(rgba->h, 480);
    // Picks the middle pixel: row 240 of 480 and column 135 of 270, at four bytes each. Rows are
    // stepped by pitch because a row may be padded.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 240 * rgba->pitch + 135 * 4;
    EXPECT_TRUE(enginetest::near(Color4B{p[0], p[1], p[2], p[3]}, enginetest::kRed));
    SDL_FreeSurface(rgba);
}

// quit(7) is called in the middle of frame 3, yet that frame still reaches "ended 3" before run()
// returns 7. The limit of 100 only keeps a broken quit from running on forever.
TEST_F(FrameLoopTest, QuitEndsTheRunAfterTheFrameWithItsCode) {
    ProbeApp app;
    app.onTick = [&](long long frame) {
        if (frame == 3) app.quit(7);
    };
    ProbeObserver observer(app.trail, 100);
    EXPECT_EQ(run(app, observer), 7);
    EXPECT_EQ(app.frame(), 3);
    EXPECT_EQ(app.trail.back(), "ended 3");
}

TEST_F(FrameLoopTest, AFailedLaunchOrAThrowingFrameEndsTheRunWithALine) {
    {
        ProbeApp app;
        app.launches = false;
        ProbeObserver observer(app.trail, 100);
        // Has to exist before the run, since it collects the lines logged while it lives.
        LogLines log;
        EXPECT_EQ(run(app, observer), 1);
        EXPECT_EQ(app.frame(), 0);
        EXPECT_EQ(log.count({"did not finish launching"}), 1) << log.joined();
    }
    // The failed launch had already handed its scene to the director, so that has to go before the
    // second app starts.
    Director::instance().reset();
    ProbeApp app;
    ProbeObserver observer(app.trail, 100);
    // The exception leaves frameBegan in frame 2. It must not escape from run(), which logs the
    // frame number with the message and answers 1.
    observer.onBegan = [](long long frame) {
        if (frame == 2) throw std::runtime_error("boom");
    };
    LogLines log;
    EXPECT_EQ(run(app, observer), 1);
    EXPECT_EQ(app.frame(), 2);
    EXPECT_EQ(log.count({"frame 2", "boom"}), 1) << log.joined();
}

TEST_F(FrameLoopTest, AStoppedDirectorSkipsTicksWhileFramesGoOn) {
    ProbeApp app;
    app.onTick = [](long long frame) {
        // The step of frame 3 is already recorded when the director stops, so frame 4 is the first
        // without one.
        if (frame == 3) Director::instance().stopAnimation();
    };
    ProbeObserver observer(app.trail, 6);
    observer.onBegan = [](long long frame) {
        // Starting again as frame 5 begins is early enough for that frame's own tick, so frame 4
        // is the only one skipped.
        if (frame == 5) Director::instance().startAnimation();
    };
    ASSERT_EQ(run(app, observer), 0);
    EXPECT_EQ(app.steps.size(), 4u);   // frames 2, 3, then 5, 6
    EXPECT_EQ(app.frame(), 6);
}

// The weak reference is looked at twice, at the end of frame 2 and at the start of frame 3. Alive,
// then gone, places the drain between the two hooks, so observers may still use autoreleased
// objects in frameEnded.
TEST_F(FrameLoopTest, TheAutoreleasePoolIsDrainedAtTheEndOfEveryFrame) {
    ProbeApp app;
    WeakRef<Node> dropped;
    std::vector<bool> aliveAtEnd, aliveAtNextBegin;
    ProbeObserver observer(app.trail, 3);
    observer.onBegan = [&](long long frame) {
        // The temporary Ref is gone at the end of this statement, so from then on only the
        // autorelease pool keeps the node alive.
        if (frame == 2) dropped = Node::create().get();   // nobody keeps it
        if (frame == 3) aliveAtNextBegin.push_back(!dropped.expired());
    };
    observer.onEnded = [&](long long frame) {
        if (frame == 2) aliveAtEnd.push_back(!dropped.expired());
    };
    ASSERT_EQ(run(app, observer), 0);
    EXPECT_THAT(aliveAtEnd, ElementsAre(true));
    EXPECT_THAT(aliveAtNextBegin, ElementsAre(false));
}

/// SDL events put in the queue at the start of a frame are handled in that frame.
class WindowEventTest : public FrameLoopTest {
protected:
    // SDL copies the event into its queue, so passing the address of a parameter is fine.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    // Builds a motion or a left button event from window pixels. A test that wants another button
    // changes the field afterwards.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The left button is marked as held in every motion event, even when no press came
            // before. The test of a motion without a finger therefore depends on the application
            // remembering the press.
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

// Pixels become units by doubling x and turning y over, as 1920 - 2 * y. The press at 270,960
// arrives as 540,0, the motion to 100,480 as 200,960, and the release at 0,0 as 0,1920.
TEST_F(WindowEventTest, TheLeftMouseButtonIsAFingerAtDesignCoordinates) {
    ProbeApp app;
    std::vector<std::string> touches;
    app.onLaunch = [&](ProbeApp& a) {
        Ref<TouchListener> listener = TouchListener::create();
        auto note = [&](const char* what, const Touch& t) {
            touches.push_back(formatText("%s %g,%g", what, t.location.x, t.location.y));
        };
        // These lambdas copy note, which is a local of the launch hook and gone when the touches
        // arrive. The touches vector it refers to belongs to the test and lives through the run.
        listener->onTouchBegan = [=](const Touch& t) { note("began", t); return true; };
        listener->onTouchMoved = [=](const Touch& t) { note("moved", t); };
        listener->onTouchEnded = [=](const Touch& t) { note("ended", t); };
        a.layer->addTouchListener(listener);
    };
    ProbeObserver observer(app.trail, 3);
    observer.onBegan = [](long long frame) {
        // The scene is entered during frame 1, so frame 2 is the first that begins with the
        // listener in a running scene.
        if (frame != 2) return;
        // The window is 540 x 960 pixels over 1080 x 1920 units, y down in pixels.
        SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
        right.button.button = SDL_BUTTON_RIGHT;   // not a finger
        push(right);
        push(mouse(SDL_MOUSEMOTION, 5, 5));        // no finger down yet: nothing
        push(mouse(SDL_MOUSEBUTTONDOWN, 270, 960));
        push(mouse(SDL_MOUSEMOTION, 100, 480));
        push(mouse(SDL_MOUSEBUTTONUP, 0, 0));
    };
    ASSERT_EQ(run(app, observer), 0);
    EXPECT_THAT(touches, ElementsAre("began 540,0", "moved 200,960", "ended 0,1920"));
}

TEST_F(WindowEventTest, KeysGoToTheKeyListeners) {
    ProbeApp app;
    std::vector<KeyCode> keys;
    app.onLaunch = [&](ProbeApp& a) {
        Ref<KeyListener> listener = KeyListener::create();
        listener->onKeyPressed = [&](KeyCode key) {
            keys.push_back(key);
            return true;
        };
        a.layer->addKeyListener(listener);
    };
    ProbeObserver observer(app.trail, 3);
    observer.onBegan = [](long long frame) {
        if (frame != 2) return;
        // Q is missing from the expected list, so a key without a KeyCode of its own must be
        // dropped and not reported as some other key.
        for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_q, SDLK_RETURN, SDLK_F11}) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = sym;
            push(e);
        }
        SDL_Event repeat{};
        repeat.type = SDL_KEYDOWN;
        repeat.key.keysym.sym = SDLK_SPACE;
        repeat.key.repeat = 1;   // a held key repeating is not another press
        push(repeat);
    };
    ASSERT_EQ(run(app, observer), 0);
    EXPECT_THAT(keys, ElementsAre(KeyCode::Escape, KeyCode::Enter, KeyCode::F11));
}

TEST_F(WindowEventTest, MinimisingSendsTheAppToTheBackgroundAndRestoringBringsItBack) {
    ProbeApp app;
    ProbeObserver observer(app.trail, 4);
    observer.onBegan = [](long long frame) {
        if (frame == 2) {
            push(window(SDL_WINDOWEVENT_MINIMIZED));
            push(window(SDL_WINDOWEVENT_MINIMIZED));   // said twice, gone once
        }
        if (frame == 3) {
            push(window(SDL_WINDOWEVENT_RESTORED));
            push(window(SDL_WINDOWEVENT_RESTORED));
        }
    };
    RunSettings settings;
    // Expected directly before applicationDidEnterBackground, with nothing in between.
    settings.beforeBackground = [&app] { app.trail.push_back("before background"); };
    ASSERT_EQ(run(app, observer, settings), 0);
    // Gives the index of the first matching entry, or the trail's size if there is none. A missing
    // entry would therefore pass as "later", which is why the counts are checked first.
    auto at = [&](const std::string& what) {
        return std::find(app.trail.begin(), app.trail.end(), what) - app.trail.begin();
    };
    EXPECT_EQ(std::count(app.trail.begin(), app.trail.end(), "background"), 1);
    EXPECT_EQ(std::count(app.trail.begin(), app.trail.end(), "foreground"), 1);
    EXPECT_LT(at("began 2"), at("before background"));
    EXPECT_EQ(at("before background") + 1, at("background"));
    EXPECT_LT(at("background"), at("ended 2"));
    // The restore events are pushed when frame 3 begins, so the loop has to keep running frames
    // while the app is in the background.
    EXPECT_LT(at("began 3"), at("foreground"));
}

// Both the request to quit the program and the closing of one window must end the run with code 0,
// in the frame that handles the event.
TEST_F(WindowEventTest, ClosingTheWindowEndsTheRun) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        SCOPED_TRACE(type);
        Director::instance().reset();
        ProbeApp app;
        ProbeObserver observer(app.trail, 100);
        observer.onBegan = [type](long long frame) {
            if (frame != 2) return;
            SDL_Event e = window(SDL_WINDOWEVENT_CLOSE);
            // Turns the close event into the type under test; for SDL_WINDOWEVENT this changes
            // nothing.
            e.type = type;
            push(e);
        };
        EXPECT_EQ(run(app, observer), 0);
        EXPECT_EQ(app.frame(), 2);
    }
}

/// Sets environment variables for its lifetime, putting the old values back after.
class Environment {
public:
    // A null value removes the variable. The old state is saved before the change.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (auto [name, value] : values) {
            const char* old = std::getenv(name);
            // The text is copied because the pointer from getenv may stop being valid once setenv
            // changes the variable.
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~Environment() {
        for (auto& [name, value] : m_saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    // No value means the variable was not set before, so the destructor removes it instead of
    // setting it to nothing.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The language code is the lower-case part before any "_" or "." of the value that wins, so
// "de_DE.UTF-8" gives "de". A code without its own LanguageType, such as "eo", is still reported
// as it is, with the type Other.
TEST(ApplicationLanguage, ComesFromTheSettingsElseLcAllLcMessagesLang) {
    struct Case {
        const char* setting;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        LanguageType language;
    };
    const Case cases[] = {
        {"", nullptr, nullptr, "ja_JP.UTF-8", "ja", LanguageType::Japanese},
        {"", nullptr, "fr_FR", "ja_JP.UTF-8", "fr", LanguageType::French},
        {"", "de_DE.UTF-8", "fr_FR", "ja_JP.UTF-8", "de", LanguageType::German},
        {"", "", "", "zh_CN", "zh", LanguageType::Chinese},   // empty counts as unset
        {"ja", "en_US", nullptr, nullptr, "ja", LanguageType::Japanese},
        {"", "C", nullptr, "ja_JP", "en", LanguageType::English},   // C stops the lookup, as in the C library
        {"", nullptr, nullptr, "POSIX", "en", LanguageType::English},
        {"", nullptr, nullptr, "C.UTF-8", "en", LanguageType::English},
        {"", nullptr, nullptr, nullptr, "en", LanguageType::English},
        {"", nullptr, nullptr, "pt_BR", "pt", LanguageType::Portuguese},
        {"", nullptr, nullptr, "nb_NO", "nb", LanguageType::Norwegian},
        {"", nullptr, nullptr, "eo", "eo", LanguageType::Other},
        {"JA", nullptr, nullptr, nullptr, "ja", LanguageType::Japanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << "|" << (c.lcAll ? c.lcAll : "-") << "|"
                                        << (c.lcMessages ? c.lcMessages : "-") << "|" << (c.lang ? c.lang : "-"));
        // Lives for one pass of the loop, so each case starts again from the real environment.
        Environment env{{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        ProbeApp app;
        RunSettings settings;
        settings.languageCode = c.setting;
        ProbeObserver observer(app.trail, 1);
        settings.observer = &observer;
        settings.headless = true;
        // Without a setting the app is asked before any run, so the environment alone must be
        // enough to answer.
        if (*c.setting) {
            app.run(settings);   // the settings reach the application through run()
            Director::instance().reset();
        }
        EXPECT_EQ(app.currentLanguageCode(), c.code);
        EXPECT_EQ(app.currentLanguage(), c.language);
    }
    // A plain TEST has no fixture to tear down, so what the runs left in the pool is released
    // here.
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace engine
