/*
 * Keeps the scene stack and moves the running scene along it in two steps. A request (run,
 * replace, push, pop) edits m_stack at once and leaves its target in m_next; tick then updates the
 * scheduler and calls applyPendingScene, where setNextScene exits the old scene and enters the new
 * one. Between the two steps m_running still holds the old scene, even if the stack has dropped
 * it. A later request before the next tick overwrites m_next, so only the last target is entered.
 */
#include "engine/scene/director.hpp"

#include <nlohmann/json.hpp>

#include "engine/app/view.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transition_fade.hpp"

namespace engine {
namespace {
constexpr const char* kTag = "director";
}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes that outlive main() still reach it from their destructors.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    // The action manager has no call of its own in tick(): it runs as the scheduler's pre-update
    // step, with the same dt.
    m_scheduler.setPreUpdate([this](float dt) { m_actionManager.update(dt); });
}

void Director::setView(Ref<View> view) { m_view = std::move(view); }

Size Director::winSize() const { return m_view ? m_view->designSize() : Size(); }
Size Director::visibleSize() const { return m_view ? m_view->visibleSize() : Size(); }
Vec2 Director::visibleOrigin() const { return m_view ? m_view->visibleOrigin() : Vec2(); }

// --- requests ---------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log::error(kTag, "runWithScene: no scene");
        return;
    }
    if (!m_stack.empty()) {
        log::error(kTag, formatText("runWithScene(%s): %s is already there; use replaceScene",
                                    scene->mainLayerName().c_str(), m_stack.back()->mainLayerName().c_str()));
        return;
    }
    m_stack.emplace_back(scene);
    m_next = scene;
    emitSceneEvent("run", scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log::error(kTag, "replaceScene: no scene");
        return;
    }
    // setNextScene uses isInStack to tell a scene that left from one that is only covered, which
    // works only while a scene is on the stack once.
    if (isInStack(scene)) {
        log::error(kTag, formatText("replaceScene(%s): that scene is on the stack already",
                                    scene->mainLayerName().c_str()));
        return;
    }
    if (m_stack.empty()) m_stack.emplace_back(scene);
    else m_stack.back() = scene;
    m_next = scene;
    emitSceneEvent("replace", scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log::error(kTag, "pushScene: no scene");
        return;
    }
    if (isInStack(scene)) {
        log::error(kTag, formatText("pushScene(%s): that scene is on the stack already",
                                    scene->mainLayerName().c_str()));
        return;
    }
    m_stack.emplace_back(scene);
    m_next = scene;
    emitSceneEvent("push", scene);
}

void Director::popScene() {
    if (m_stack.size() < 2) {
        log::error(kTag, "popScene: no scene below the running one; ignored");
        return;
    }
    // The popped scene stays alive through m_running if it is the running one, and gets its exit
    // calls when the change is applied.
    m_stack.pop_back();
    m_next = m_stack.back();
    emitSceneEvent("pop", m_next.get());
}

bool Director::isInStack(const Scene* scene) const {
    for (const Ref<Scene>& s : m_stack)
        if (s.get() == scene) return true;
    return false;
}

void Director::emitSceneEvent(const char* call, const Scene* scene) const {
    EventLog& events = EventLog::instance();
    if (!events.isEnabled()) return;
    events.emit("scene", call, {{"scene", scene->mainLayerName()}});
}

// --- the frame --------------------------------------------------------------

void Director::tick(float dt) {
    m_scheduler.update(dt);
    applyPendingScene();
}

void Director::drawScene(DrawContext& context) {
    // Scenes are roots: they start from the identity transform and full opacity. The overlay comes
    // second, so it lies on top.
    if (m_running) m_running->visit(context, AffineTransform{}, 255);
    if (m_overlay) m_overlay->visit(context, AffineTransform{}, 255);
}

void Director::applyPendingScene() {
    if (!m_next) return;
    // The queue is read before any callback runs, so a scene change asked for in onEnter or onExit
    // waits for the next call.
    Ref<Scene> next = std::move(m_next);
    setNextScene(std::move(next));
}

void Director::setNextScene(Ref<Scene> next) {
    Ref<Scene> old = m_running;
    // A running fade is settled first; from here on its incoming scene counts as the old one.
    if (auto* fade = dynamic_cast<TransitionFade*>(old.get())) old = dropRunningTransition(fade);
    m_touchDispatcher.reset();
    // This is how a fade ends normally: transitionDidFinish queued the incoming scene, which the
    // line above has just made the running one, so no further exit or enter is due.
    if (next == old) return;

    auto* nextFade = dynamic_cast<TransitionFade*>(next.get());
    if (old) {
        // Read before the callbacks below, which may change the stack themselves.
        const bool leftStack = !isInStack(old.get());
        old->onExitTransitionDidStart();
        if (nextFade) {
            nextFade->setOutgoing(old, leftStack);   // it exits when the fade ends
        } else {
            old->onExit();
            if (leftStack) old->cleanup();
        }
    }
    m_running = next;
    // A scene that is running already is not entered twice.
    if (!next->isRunning()) {
        next->onEnter();
        if (!nextFade) next->onEnterTransitionDidFinish();
    }
}

Ref<Scene> Director::dropRunningTransition(TransitionFade* fade) {
    // The loop and the assignment below can drop the last other references to the fade while it is
    // still being used.
    Ref<Scene> keep(fade);
    fade->complete();
    Ref<Scene> incoming = fade->inScene();
    // The fade may hold a stack slot in place of its incoming scene. Handing the slot over keeps
    // that scene on the stack, so isInStack finds it later.
    for (Ref<Scene>& s : m_stack)
        if (s.get() == fade) s = incoming;
    if (fade->isRunning()) fade->onExit();
    fade->cleanup();
    m_running = incoming;
    return incoming;
}

void Director::transitionDidFinish(TransitionFade* transition) {
    // A fade that is no longer the running scene has no say in what comes next.
    if (m_running.get() != transition) return;
    // A change asked for meanwhile wins; applying it drops the fade first.
    if (!m_next) m_next = transition->inScene();
}

void Director::reset() {
    m_next = nullptr;
    m_overlay = nullptr;
    // Holds the scenes while their callbacks run, after m_running has been given up. The two
    // scenes of a running fade go before the fade itself.
    std::vector<Ref<Scene>> ending;
    if (Ref<Scene> running = std::move(m_running)) {
        if (auto* fade = dynamic_cast<TransitionFade*>(running.get())) {
            if (fade->outScene()) ending.emplace_back(fade->outScene());
            if (fade->inScene()) ending.emplace_back(fade->inScene());
        }
        ending.push_back(running);
    }
    for (const Ref<Scene>& scene : ending) {
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    // Emptied by the swap first, so cleanup callbacks see an empty stack and can't disturb this
    // loop.
    std::vector<Ref<Scene>> stack;
    stack.swap(m_stack);
    for (const Ref<Scene>& scene : stack) scene->cleanup();
    m_scheduler.clear();
    m_actionManager.clear();
    m_touchDispatcher.reset();
    m_view = nullptr;
    m_animationInterval = 1.0 / 60.0;
    m_animating = true;
    m_displayStats = false;
}

}  // namespace engine
