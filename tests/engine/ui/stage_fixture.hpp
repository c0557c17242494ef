// For the content tests: a headless director running an empty scene, frames of the fixed
// step, touches through the director's dispatcher, scratch files, and a draw context that
// records what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/view.hpp"
#include "engine/base/ref.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

namespace engine::testing_support {

// A sixtieth of a second, so step(60) is about one second of play.
inline constexpr float kFrameStep = 0.016666668f;

// Tests derive from this and call its SetUp first when they override it. A Ref kept as a member of
// a derived fixture outlives TearDown, as members go only when the fixture object is destroyed.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any view exists, because SDL reads these when it starts its drivers. The 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Director& director = Director::instance();
        director.reset();
        director.setView(View::createHeadless(Size(1080, 1920)));
        // The design size equals the view's size, so one design unit is one unit of the view.
        director.view()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FixedWidth);
        m_scene = Scene::create();
        director.runWithScene(m_scene);
        // Makes the scene current without a tick, so a test can touch or visit it before its first
        // step.
        director.applyPendingScene();
    }

    void TearDown() override {
        // The director is shared by all tests in the process, so it is reset here as well as in
        // SetUp. The pool is drained after that, to release what the reset handed to it.
        Director::instance().reset();
        AutoreleasePool::current().drain();
        if (!m_dir.empty()) {
            std::error_code ignored;
            // The overload with an error code does not throw, so a failed removal cannot fail the
            // test.
            std::filesystem::remove_all(m_dir, ignored);
        }
    }

    Scene& scene() { return *m_scene; }

    // The pool is drained after every tick, so an object that only the pool holds does not survive
    // a step. Tests keep a Ref to what they need later.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Director::instance().tick(kFrameStep);
            AutoreleasePool::current().drain();
        }
    }

    // Touches go straight to the dispatcher and take no time; call step between them when speed
    // matters. The id ties a move or release to its press, so two fingers need two ids.
    void down(Vec2 at, int id = 1) { Director::instance().touchDispatcher().touchBegan(m_scene.get(), id, at); }
    void move(Vec2 at, int id = 1) { Director::instance().touchDispatcher().touchMoved(id, at); }
    void up(Vec2 at, int id = 1) { Director::instance().touchDispatcher().touchEnded(id, at); }
    void tap(Vec2 at) {
        down(at);
        up(at);
    }

    /// Writes a scratch file and answers its absolute path.
    std::string writeFile(const std::string& name, const std::string& text) {
        // The folder is made on the first write and shared by later ones in the same test. Its
        // random suffix keeps test processes running side by side apart.
        if (m_dir.empty()) {
            std::random_device seed;
            m_dir = std::filesystem::temp_directory_path() / ("mewlchime-content-" + std::to_string(seed()));
            std::filesystem::create_directories(m_dir);
        }
        const std::filesystem::path path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    /// Writes a PNG of one colour and answers its absolute path.
    std::string writePicture(const std::string& name, int width, int height, Color4B color = Color4B{}) {
        // Writing an empty file first yields the path and makes sure the folder exists; the PNG
        // then replaces it.
        const std::string path = writeFile(name, "");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        return path;
    }

    /// Writes a sprite sheet of square frames side by side in one picture, named by frames.
    std::string writeSheet(const std::string& name, const std::vector<std::string>& frames, int side) {
        // Three frames of side 10 give a 30 x 10 picture with frames at x 0, 10 and 20. Frame
        // names enter the XML as they are, so they must not contain markup characters such as &.
        const std::string picture = writePicture(name + ".png", side * int(frames.size()), side);
        std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (std::size_t i = 0; i < frames.size(); ++i)
            text += "<key>" + frames[i] + "</key><dict><key>x</key><integer>" + std::to_string(side * int(i)) +
                    "</integer><key>y</key><integer>0</integer><key>w</key><integer>" + std::to_string(side) +
                    "</integer><key>h</key><integer>" + std::to_string(side) + "</integer></dict>";
        text += "</dict><key>metadata</key><dict><key>texture</key><string>" + picture + "</string></dict></dict></plist>";
        return writeFile(name, text);
    }

private:
    Ref<Scene> m_scene;
    std::filesystem::path m_dir;
};

/// Keeps every quad drawn.
class RecordingContext : public DrawContext {
public:
    struct Drawn {
        // Borrowed from the caller, so use it only while the texture lives.
        const Texture* texture;   // null for a coloured quad
        Quad quad;
        Color4B color;
        BlendMode blend;
    };
    void drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode blend) override {
        drawn.push_back({&texture, quad, color, blend});
    }
    void drawColoredQuad(const Vec2 corners[4], Color4B color) override {
        // Only the corners are filled in; the texture coordinates keep the defaults of Quad.
        Quad quad;
        for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
        drawn.push_back({nullptr, quad, color, BlendMode::Normal});
    }
    // Popping does not remove an entry, so balanced clipping shows as pops equal to clips.size().
    void pushClip(const Rect& worldRect) override { clips.push_back(worldRect); }
    void popClip() override { ++pops; }

    std::vector<Drawn> drawn;
    std::vector<Rect> clips;
    int pops = 0;
};

}  // namespace engine::testing_support
