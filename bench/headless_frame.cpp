// One headless frame as the game draws it: a 540 x 960 off-screen frame (SDL's GL renderer
// under the offscreen video driver) with a full-screen background picture and 100 sprites
// (rotated, the rotations changing every frame, in three z-orders), waited for until
// drawn. Reports the median time a frame (aim: 4 ms or less). The sprites take their
// pictures from four files in turn (pictures:4, the worst case for batching) or from one
// (pictures:1, as sprites of one sheet do); the software fallback for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/render_pictures.hpp"
#include "engine/base/ref.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/texture.hpp"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

void drawFrames(benchmark::State& state, std::unique_ptr<Renderer> renderer) {
    const int pictures = static_cast<int>(state.range(0));
    if (!renderer) return state.SkipWithError("no renderer");
    Ref<Scene> scene = Scene::create();
    Ref<Sprite> background = Sprite::create("background.png");   // 540 x 960 pixels at half resolution
    background->setAnchorPoint(Vec2(0, 0));
    scene->addChild(background);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 100; ++i) {
        Ref<Sprite> sprite = Sprite::create("picture" + std::to_string(i % pictures) + ".png");
        sprite->setPosition(60.0f + (i % 10) * 100.0f, 100.0f + (i / 10) * 180.0f);
        sprite->setRotation(i * 13.0f);
        scene->addChild(sprite, i % 3);
        sprites.push_back(sprite);
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (Sprite* s : sprites) s->setRotation(s->rotation() + 2.0f);
        renderer->beginFrame(kWidth, kHeight, 0.5f, 0.5f);
        scene->visit(*renderer, AffineTransform{}, 255);
        renderer->endFrame();
        renderer->finish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["drawCalls"] = renderer->lastFrameStats().drawCalls;
    state.SetLabel(renderer->backendName());
    scene.reset();
    TextureCache::instance().removeAll();
    AutoreleasePool::current().drain();
}

void HeadlessFrame_Background100Sprites(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchpictures::makePictures();
    drawFrames(state, Renderer::createOffscreen(kWidth, kHeight));
}
BENCHMARK(HeadlessFrame_Background100Sprites)->ArgName("pictures")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void HeadlessFrame_Background100SpritesSoftware(benchmark::State& state) {
    benchpictures::makePictures();
    drawFrames(state, Renderer::createSoftware(kWidth, kHeight));
}
BENCHMARK(HeadlessFrame_Background100SpritesSoftware)->ArgName("pictures")->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
