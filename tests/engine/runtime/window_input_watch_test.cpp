#include "engine/runtime/window_input_watch.hpp"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/app/view.hpp"
#include "engine/base/frame_tasks.hpp"
#include "engine/runtime/input_delivery.hpp"
#include "engine/runtime/input_recorder.hpp"
#include "engine/scene/director.hpp"

namespace {

/// A 540 x 960 view (design 1080 x 1920) and a recording in a temporary file.
class WindowInputWatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine::Director::instance().reset();
        engine::Director::instance().setView(engine::View::createHeadless(engine::Size(540, 960)));
        engine::Director::instance().view()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
        m_path = std::filesystem::temp_directory_path() / ("watch-" + std::to_string(::getpid()) + ".rec");
        ASSERT_EQ(m_recorder.open(m_path.string(), engine::RecordingHeader{}), "");
        m_input.setRecorder(&m_recorder);
    }
    void TearDown() override {
        m_recorder.close();
        std::filesystem::remove(m_path);
        engine::Director::instance().reset();
        engine::AutoreleasePool::current().drain();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    /// The event lines recorded so far.
    std::string recorded() const {
        std::ifstream in(m_path);
        std::string text, line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') text += line + "\n";
        return text;
    }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::filesystem::path m_path;
    engine::InputRecorder m_recorder;
    engine::InputDelivery m_input{nullptr};
};

}  // namespace

TEST_F(WindowInputWatchTest, RecordsWhatTheWindowHandledWithItsFrame) {
    engine::WindowInputWatch watch(m_input);
    watch.frameBegan(5);
    push(mouse(SDL_MOUSEMOTION, 1, 1));             // no button held: not a touch
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 960));     // pixels, origin top left
    push(mouse(SDL_MOUSEMOTION, 101, 959));
    push(key(SDLK_p));
    push(key(SDLK_p, /*repeat=*/true));
    push(key(SDLK_q));                              // not one of the game's keys
    engine::FrameTasks::runAll();                   // the frame loop has polled frame 5's events
    push(mouse(SDL_MOUSEBUTTONUP, 102, 0));         // comes too late for frame 5
    watch.frameBegan(6);
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(window(SDL_WINDOWEVENT_RESTORED));
    push(window(SDL_WINDOWEVENT_RESTORED));         // a maximised window restored: no foreground
    push(window(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    EXPECT_EQ(recorded(),
              "5 down 200 0\n"
              "5 move 202 2\n"
              "5 key p\n"
              "6 up 204 1920\n"
              "6 home\n"
              "6 background\n"
              "6 foreground\n"
              "6 quit\n");
    watch.stop();
}

TEST_F(WindowInputWatchTest, StopsWatching) {
    engine::WindowInputWatch watch(m_input);
    watch.frameBegan(1);
    watch.stop();
    push(key(SDLK_m));
    EXPECT_EQ(recorded(), "");
}
