/*
 * Shows two scenes in turn under a black quad while a timer adds up the elapsed time.
 * setOutgoing() must come before onEnter(), which enters the new scene and starts the timer;
 * advance() then calls complete() to exit the old scene before telling the director. Drawing reads
 * the same elapsed time to choose the scene and the darkness.
 */
#include "engine/scene/transition_fade.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scene/director.hpp"

namespace engine {
namespace {
constexpr const char* kTimerKey = "transition";
}  // namespace

Ref<TransitionFade> TransitionFade::create(float duration, Scene* next) {
    return makeObject<TransitionFade>(duration, next);
}

bool TransitionFade::init(float duration, Scene* next) {
    if (!next) {
        log::error("director", "TransitionFade: no scene to fade to");
        return false;
    }
    if (!Scene::init()) return false;
    m_duration = duration > 0 ? duration : 0.0f;
    m_in = next;
    return true;
}

std::string TransitionFade::mainLayerName() const { return m_in ? m_in->mainLayerName() : Scene::mainLayerName(); }

void TransitionFade::setOutgoing(Scene* out, bool cleanupOut) {
    m_out = out;
    m_cleanupOut = cleanupOut;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    m_elapsed = 0;
    // A scene that is already running is not entered a second time.
    if (m_in && !m_in->isRunning()) m_in->onEnter();
    schedule([this](float dt) { advance(dt); }, 0.0f, kTimerKey);
}

void TransitionFade::advance(float dt) {
    m_elapsed += dt;
    if (m_elapsed < m_duration) return;
    complete();
    Director::instance().transitionDidFinish(this);
}

void TransitionFade::complete() {
    if (m_finished) return;
    // Set before the scenes are called, so a nested call returns at once.
    m_finished = true;
    unschedule(kTimerKey);
    // The local reference keeps the outgoing scene alive through its exit and clean-up.
    Ref<Scene> out = std::move(m_out);
    if (out) {
        if (out->isRunning()) out->onExit();
        if (m_cleanupOut) out->cleanup();
    }
    if (m_in) m_in->onEnterTransitionDidFinish();
}

std::uint8_t TransitionFade::blackness() const {
    // A zero duration leaves here, before the divisions by half.
    if (m_finished || m_duration <= 0) return 0;
    const double half = m_duration / 2.0;
    // Rises to 1 at the midpoint and falls back: for a 1 s fade, 0.25 s gives 0.5 (127 after
    // truncation), 0.5 s gives 255 and 0.75 s gives 127 again.
    const double level = m_elapsed < half ? m_elapsed / half : 1.0 - (m_elapsed - half) / half;
    return static_cast<std::uint8_t>(std::clamp(level, 0.0, 1.0) * 255.0);
}

void TransitionFade::visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    const bool firstHalf = !m_finished && m_elapsed < m_duration / 2.0;
    if (Scene* shown = firstHalf ? m_out.get() : m_in.get()) shown->visit(context, parentWorld, parentOpacity);
    const std::uint8_t black = blackness();
    if (black == 0) return;
    const Size size = Director::instance().winSize();
    const Vec2 corners[4] = {parentWorld.apply({0, 0}), parentWorld.apply({size.width, 0}),
                             parentWorld.apply({0, size.height}), parentWorld.apply({size.width, size.height})};
    context.drawColoredQuad(corners, Color4B{0, 0, 0, black});
}

}  // namespace engine
