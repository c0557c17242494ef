// For the engine's own tests: a clean director with a headless 540 x 960 view (design
// 1080 x 1920, fixed width), a running empty scene, and frames stepped as the frame loop
// steps them (tick with the fixed step, then drain the autorelease pool).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/view.hpp"
#include "engine/base/ref.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

namespace enginetest {

inline constexpr float kFrameStep = 0.016666668f;

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director& d = director();
        d.reset();
        d.setView(engine::View::createHeadless(engine::Size(540, 960)));
        d.view()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
        m_scene = engine::Scene::create();
        d.runWithScene(m_scene);
        stepFrames(1);
    }
    void TearDown() override {
        director().reset();
        engine::AutoreleasePool::current().drain();
    }
    /// Runs n frames: the director's tick with the fixed step, then the pool drained.
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++m_frame;
            director().tick(kFrameStep);
            engine::AutoreleasePool::current().drain();
        }
    }
    static engine::Director& director() { return engine::Director::instance(); }

    engine::Ref<engine::Scene> m_scene;
    int m_frame = 0;   // frames stepped so far; SetUp's frame 1 entered m_scene
};

/// A node that draws one coloured quad over its content and remembers nothing itself.
class Swatch : public engine::Node {
public:
    static engine::Ref<Swatch> create(const std::string& name, engine::Size size = engine::Size(10, 10)) {
        engine::Ref<Swatch> s = engine::makeObject<Swatch>();
        s->setName(name);
        s->setContentSize(size);
        return s;
    }
    void draw(engine::DrawContext& context, const engine::AffineTransform& world, std::uint8_t opacity) override {
        const engine::Size s = contentSize();
        const engine::Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({0, s.height}),
                                         world.apply({s.width, s.height})};
        m_lastDrawn = this;
        context.drawColoredQuad(corners, engine::Color4B{0, 0, 0, opacity});
    }
    /// The swatch that drew last (the recording context reads its name).
    static inline const Swatch* m_lastDrawn = nullptr;
};

/// Records what is drawn, in order: the name of the swatch (or "" for another node's
/// quad), its corners and its colour.
class RecordingDrawContext : public engine::DrawContext {
public:
    struct Quad {
        std::string name;
        engine::Vec2 corners[4];
        engine::Color4B color;
    };
    void drawTexturedQuad(engine::Texture&, const engine::Quad&, engine::Color4B, engine::BlendMode) override {}
    void drawColoredQuad(const engine::Vec2 corners[4], engine::Color4B color) override {
        Quad q{Swatch::m_lastDrawn ? Swatch::m_lastDrawn->name() : "", {}, color};
        for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
        quads.push_back(q);
        Swatch::m_lastDrawn = nullptr;
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Quad& q : quads) out.push_back(q.name);
        return out;
    }
    std::vector<Quad> quads;
};

}  // namespace enginetest
