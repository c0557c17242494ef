// What the engine costs on top of SDL when drawing: 300 sprites (four pictures, a third
// rotated, a quarter scaled unevenly, nested two deep under ten groups) updated and drawn
// each frame through the scene tree and the renderer, against the very same quads sent
// with bare SDL_RenderGeometry calls (one per run of a texture, as the renderer batches).
// Both draw a 540 x 960 off-screen frame with SDL's GL renderer and wait for it to be
// finished. The program prints the ratio engine / bare SDL at the end (aim: 1.3 or less).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/render_pictures.hpp"
#include "engine/base/ref.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/node.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/texture.hpp"

namespace {

using namespace engine;

// Times one drawn frame of the same 300-sprite scene in two ways and compares them. The engine
// benchmark moves, visits and draws the scene each frame; the bare one visits it once into a
// capturing DrawContext, then resends the captured vertices frame after frame. A console reporter
// keeps the time of each and prints their quotient after the runs. Both sides need the pictures
// made and the resource root set before the scene is built, because sprites are created by file
// name.
constexpr int kWidth = 540, kHeight = 960;
// Scene units to target pixels: the 540 x 960 frame shows 1080 x 1920 units. The renderer and
// QuadCapture must use the same factor, or the two sides fill different areas.
constexpr float kScale = 0.5f;

/// Ten groups of five holders of six sprites.
struct Sprites300 {
    Ref<Node> root = Node::create();
    // Borrowed pointers, like those in groups: the tree under root keeps the nodes alive, so
    // update() may run only while root is set.
    std::vector<Sprite*> spinning;
    std::vector<Node*> groups;

    Sprites300() {
        for (int g = 0; g < 10; ++g) {
            Ref<Node> group = Node::create();
            // Two rows of five: group 7 lands at x = 100 + 2 * 220 = 540 and y = 300 + 1 * 900 =
            // 1200.
            group->setPosition(100.0f + (g % 5) * 220.0f, 300.0f + (g / 5) * 900.0f);
            group->setRotation(g * 7.0f);
            group->setScale(0.9f);
            root->addChild(group);
            groups.push_back(group);
            for (int h = 0; h < 5; ++h) {
                Ref<Node> holder = Node::create();
                holder->setPosition(h * 30.0f, h * 120.0f);
                holder->setRotation(h * -11.0f);
                group->addChild(holder);
                for (int s = 0; s < 6; ++s) {
                    // A whole group shares one picture, so the texture changes from group to group
                    // and not between sprites inside one.
                    Ref<Sprite> sprite = Sprite::create("picture" + std::to_string(g % 4) + ".png");
                    sprite->setPosition(s * 40.0f - 100.0f, s * 25.0f);
                    // Running number 0 to 299: group 9, holder 4, sprite 5 gives 49 * 6 + 5 = 299.
                    // Multiples of 3 make 100 spinning sprites, multiples of 4 make 75 stretched
                    // ones, and 25 are both.
                    const int n = (g * 5 + h) * 6 + s;
                    if (n % 3 == 0) {
                        sprite->setRotation(n * 3.0f);
                        spinning.push_back(sprite);
                    }
                    if (n % 4 == 0) sprite->setScale(1.4f, 0.7f);
                    holder->addChild(sprite);
                }
            }
        }
    }
    void update(int frame) {
        for (Sprite* s : spinning) s->setRotation(s->rotation() + 1.0f);
        // Bit 64 of the frame number flips every 64 frames, so groups drift about 32 units left
        // and then back, and stay in view however many frames are run.
        for (Node* g : groups) g->setPositionX(g->positionX() + ((frame & 64) ? 0.5f : -0.5f));
    }
};

/// Catches the quads the engine would draw, in target pixels, in runs of one texture.
class QuadCapture : public DrawContext {
public:
    struct Run {
        Texture* texture;
        std::vector<SDL_Vertex> vertices;
    };
    void drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode) override {
        // Only the latest run is compared: a texture that returns after another one starts a new
        // run, which keeps the drawing order.
        if (runs.empty() || runs.back().texture != &texture) runs.push_back({&texture, {}});
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            // Scene y points up and SDL's points down, hence the flip: a corner at (100, 300)
            // becomes (50, 960 - 150) = (50, 810).
            v.position = SDL_FPoint{quad.corners[i].x * kScale, kHeight - quad.corners[i].y * kScale};
            v.color = SDL_Color{color.r, color.g, color.b, color.a};
            v.tex_coord = SDL_FPoint{quad.uv[i].x, quad.uv[i].y};
            runs.back().vertices.push_back(v);
        }
    }
    // Plain quads and clips are dropped, so a scene that relied on them would be replayed without
    // them.
    void drawColoredQuad(const Vec2[4], Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<Run> runs;
};

std::unique_ptr<Renderer> makeRenderer() {
    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before SDL's video part starts, which is when SDL reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchpictures::makePictures();
    return Renderer::createOffscreen(kWidth, kHeight);
}

void Draw300_Engine(benchmark::State& state) {
    std::unique_ptr<Renderer> renderer = makeRenderer();
    if (!renderer) return state.SkipWithError("no renderer");
    Sprites300 scene;
    int frame = 0;
    for (auto _ : state) {
        scene.update(++frame);
        renderer->beginFrame(kWidth, kHeight, kScale, kScale);
        scene.root->visit(*renderer, AffineTransform{}, 255);
        renderer->endFrame();
        // Waiting inside the timed loop counts the GPU's work too, to match finishFrame() on the
        // bare side.
        renderer->finish();
    }
    state.counters["drawCalls"] = renderer->lastFrameStats().drawCalls;
    state.counters["quads"] = renderer->lastFrameStats().quads;
    state.SetLabel(renderer->backendName());
    // The tree is let go first, then the cache, then whatever the pool still holds, all while the
    // renderer is alive.
    scene.root.reset();
    TextureCache::instance().removeAll();
    AutoreleasePool::current().drain();
}
// Wall-clock time, because the thread's CPU time would leave out the waiting for the GPU.
BENCHMARK(Draw300_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

void Draw300_BareSdl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchpictures::makePictures();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    QuadCapture capture;
    {
        // The scene ends with this block, but the capture keeps its Texture pointers and reads
        // their paths below, so the texture cache is emptied only at the very end.
        Sprites300 scene;
        scene.update(1);
        scene.root->visit(capture, AffineTransform{}, 255);
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                               : nullptr;
    if (!sdl) return state.SkipWithError("no GL renderer");
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    std::map<Texture*, SDL_Texture*> textures;
    for (const QuadCapture::Run& run : capture.runs) {
        // Several runs may share a texture; its picture is loaded once.
        if (textures.count(run.texture)) continue;
        SDL_Surface* picture = IMG_Load(FileUtils::instance().fullPathForFilename(run.texture->path()).c_str());
        textures[run.texture] = SDL_CreateTextureFromSurface(sdl, picture);
        SDL_SetTextureBlendMode(textures[run.texture], SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(textures[run.texture], SDL_ScaleModeLinear);
        SDL_FreeSurface(picture);
    }
    std::vector<int> indices;
    // Two triangles per quad, sharing the edge between corners 1 and 2. Indices count from a run's
    // own first vertex, so every run uses the front of this one list: 30 quads are 120 vertices
    // and 180 indices.
    for (int q = 0; q < 300; ++q)
        for (int offset : {0, 1, 2, 2, 1, 3}) indices.push_back(q * 4 + offset);
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, target);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const QuadCapture::Run& run : capture.runs)
            SDL_RenderGeometry(sdl, textures[run.texture], run.vertices.data(), static_cast<int>(run.vertices.size()),
                               indices.data(), static_cast<int>(run.vertices.size() / 4 * 6));
        benchpictures::finishFrame(sdl);
    }
    state.counters["drawCalls"] = static_cast<double>(capture.runs.size());
    // Destroying the renderer also frees the textures made with it, the target included.
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    TextureCache::instance().removeAll();
}
BENCHMARK(Draw300_BareSdl)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The console report, plus the ratio of the two once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the latest successful time under the bare function name, without suffixes such as the
    // real-time one. Aggregates and failed runs are left out. Times come in the benchmark's own
    // unit, so both must stay registered in milliseconds for the quotient to hold.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // With a filter or a skipped benchmark one entry is absent and no ratio is printed. Times
        // of 2.6 ms and 2.0 ms print 1.30.
        auto engine = m_times.find("Draw300_Engine"), bare = m_times.find("Draw300_BareSdl");
        if (engine != m_times.end() && bare != m_times.end() && bare->second > 0)
            std::printf("engine / bare SDL: %.2f (%.3f ms / %.3f ms a frame)\n", engine->second / bare->second,
                        engine->second, bare->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows; anything left over is reported and ends the
    // program.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
