// Scene-file loading and particle systems, headless.
//   SceneFile200/*: a file of 200 nodes (sprites, buttons, text atlases, plain nodes in
//     nested groups) with a timeline of 200 tracks: parse + build, and build from the cache.
//   Particles2000/*: 2,000 live particles (life 2 s at 1,000 a second): one update step,
//     and one update plus drawing through the SDL renderer into an off-screen frame of
//     540 x 960 pixels (GL where there is one, and the software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/base/ref.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/scene/node.hpp"

namespace {

// Times the loading of a generated scene file and the stepping and drawing of a full particle
// system. The scene file and its picture are written to a scratch folder on first use, and both
// scene benchmarks load that same file, one of them emptying the reader's cache before each load.
// The particle benchmarks first bring a system to a steady count, so every timed step handles
// about the same number of particles. All of them advance time by this fixed step of a sixtieth of
// a second, which keeps the work independent of the machine's speed.
constexpr float kFrameStep = 0.016666668f;

// The folder name is fixed and the folder is made on the first call, so later runs of the program
// reuse it and overwrite its files.
std::filesystem::path scratchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "mewlchime-bench-content";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes an opaque white square, replacing any file of that name, and returns its full path, so
// scene files can name it without a resource root.
std::string writePicture(const std::string& name, int side) {
    const std::string path = (scratchDir() / name).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// 20 groups of 10: each group a node holding sprites, buttons, a text atlas and nodes.
std::string writeSceneOf200() {
    const std::string picture = writePicture("bench-picture.png", 64);
    nlohmann::json groups = nlohmann::json::array();
    nlohmann::json tracks = nlohmann::json::array();
    // Numbers children and groups in one sequence: group 0 has children 0 to 8 and is itself 9.
    // After 20 groups id is 200; the root gets no id and is not counted.
    int id = 0;
    for (int g = 0; g < 20; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 9; ++i) {
            // A braced list whose items are all pairs starting with a string becomes a JSON
            // object; the two numbers of the position become an array.
            nlohmann::json node = {{"id", "n" + std::to_string(id)}, {"tag", id}, {"position", {i * 50, g * 90}}};
            // Nine children give three sprites (i = 0, 4, 8) and two each of the other kinds. Over
            // 20 groups that is 60 sprites, 40 buttons, 40 atlases and 40 plain nodes, plus the 20
            // groups.
            switch (i % 4) {
                case 0: node["type"] = "Sprite"; node["sprite"] = {{"file", picture}}; break;
                case 1: node["type"] = "Button"; node["button"] = {{"normal", picture}, {"pressed", picture}}; break;
                case 2:
                    node["type"] = "TextAtlas";
                    node["textAtlas"] = {{"text", "12345"}, {"charMap", picture}, {"itemWidth", 8}, {"itemHeight", 16},
                                         {"startChar", "0"}};
                    break;
                default: node["type"] = "Node"; break;
            }
            children.push_back(node);
            ++id;
        }
        groups.push_back({{"type", "Node"}, {"id", "n" + std::to_string(id)}, {"children", children}});
        ++id;
    }
    // One track per numbered node, groups included. The target strings must match the ids given
    // above.
    for (int i = 0; i < id; ++i) {
        const char* property = i % 2 ? "position" : "rotation";
        // Braces make an array and parentheses a single number; braces around -10 alone would give
        // a one-element array instead of an angle.
        nlohmann::json a = i % 2 ? nlohmann::json{0, 0} : nlohmann::json(-10);
        nlohmann::json b = i % 2 ? nlohmann::json{30, 60} : nlohmann::json(10);
        // The third key repeats the first value, so each track ends at frame 60 where it began:
        // rotation runs -10, 10, -10.
        tracks.push_back({{"target", "n" + std::to_string(i)}, {"property", property},
                          {"keys", {{{"frame", 0}, {"value", a}}, {{"frame", 30}, {"value", b}}, {{"frame", 60}, {"value", a}}}}});
    }
    nlohmann::json file = {{"format", "mewlchime-scene"}, {"version", 1},
                           {"root", {{"type", "Node"}, {"children", groups}}},
                           {"timeline", {{"duration", 60}, {"tracks", tracks}}}};
    const std::string path = (scratchDir() / "bench-200.csb").string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(path) << file.dump(1);
    return path;
}

// Writes the file on the first call only. The string is static, so the returned reference stays
// valid for the whole process.
const std::string& sceneOf200() {
    static const std::string path = writeSceneOf200();
    return path;
}

// Builds the tree and its timeline, then drains the pool so that autoreleased objects do not pile
// up over thousands of iterations. Both references are dropped on return, so the time of taking
// the objects down is measured as well.
void loadOnce(const std::string& path) {
    engine::Ref<engine::Node> root = engine::SceneReader::createNode(path);
    engine::Ref<engine::Timeline> timeline = engine::SceneReader::createTimeline(path);
    benchmark::DoNotOptimize(root.get());
    benchmark::DoNotOptimize(timeline.get());
    engine::AutoreleasePool::current().drain();
}

void SceneFile200_ParseAndBuild(benchmark::State& state) {
    const std::string& path = sceneOf200();
    loadOnce(path);   // warms the texture cache: pictures are not what is measured
    for (auto _ : state) {
        // Purging before each load forces the file to be parsed again; the purge itself is part of
        // the measured time.
        engine::SceneReader::purgeCache();
        loadOnce(path);
    }
}
BENCHMARK(SceneFile200_ParseAndBuild)->Unit(benchmark::kMillisecond);

void SceneFile200_BuildFromCache(benchmark::State& state) {
    const std::string& path = sceneOf200();
    // Fills the caches, so that the first timed load does the same work as the rest.
    loadOnce(path);
    for (auto _ : state) loadOnce(path);
}
BENCHMARK(SceneFile200_BuildFromCache)->Unit(benchmark::kMillisecond);

engine::Ref<engine::ParticleSystem> fullSystem(bool textured) {
    engine::ParticleSettings s;
    // 1,000 a second living 2 s each settle at 2,000, which is exactly this limit. The zero life
    // variance keeps the count from wandering.
    s.totalParticles = 2000;
    s.emissionRate = 1000;
    s.life = 2;
    s.lifeVariance = 0;
    s.speed = 60;
    s.speedVariance = 40;
    s.angleVariance = 180;
    s.gravity = engine::Vec2(0, -20);
    s.startSize = 12;
    s.endSize = 4;
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 0.5f, 0, 0.2f};
    s.endSpin = 360;
    s.additive = true;
    if (textured) s.texture = writePicture("bench-spark.png", 16);
    engine::Ref<engine::ParticleSystem> system = engine::ParticleSystem::createWithSettings(s);
    // The middle of the frame when drawn at half scale: (540, 960) becomes pixel (270, 480).
    system->setPosition(540, 960);
    for (int i = 0; i < 150; ++i) system->update(kFrameStep);   // 2.5 s: full and steady
    return system;
}

void Particles2000_Update(benchmark::State& state) {
    engine::Ref<engine::ParticleSystem> system = fullSystem(false);
    for (auto _ : state) system->update(kFrameStep);
    // Reported so that a reader can check that the system really was full during the run.
    state.counters["alive"] = double(system->particleCount());
}
BENCHMARK(Particles2000_Update)->Unit(benchmark::kMillisecond);

// Takes over the renderer. As a parameter it outlives the locals, so the system and the tree are
// gone before it is. A null renderer skips the benchmark before any scene is built.
void drawParticles(benchmark::State& state, std::unique_ptr<engine::Renderer> renderer) {
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    engine::Ref<engine::ParticleSystem> system = fullSystem(true);
    engine::Ref<engine::Node> root = engine::Node::create();
    root->addChild(system);
    for (auto _ : state) {
        system->update(kFrameStep);
        renderer->beginFrame(540, 960, 0.5f, 0.5f);
        root->visit(*renderer, engine::AffineTransform{}, 255);
        renderer->endFrame();
    }
    state.counters["alive"] = double(system->particleCount());
    state.counters["drawCalls"] = double(renderer->lastFrameStats().drawCalls);
    state.SetLabel(renderer->backendName());
}

// The renderer the headless game uses (GL through the off-screen video driver if any).
void Particles2000_UpdateAndDraw(benchmark::State& state) {
    // Has to come before the renderer is created; a driver already set in the environment is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    drawParticles(state, engine::Renderer::createOffscreen(540, 960));
}
BENCHMARK(Particles2000_UpdateAndDraw)->Unit(benchmark::kMillisecond);

// SDL's software renderer: the fallback on a machine without GL.
void Particles2000_UpdateAndDrawSoftware(benchmark::State& state) {
    drawParticles(state, engine::Renderer::createSoftware(540, 960));
}
BENCHMARK(Particles2000_UpdateAndDrawSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
