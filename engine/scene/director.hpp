// The director: the view (window and design resolution), the scene stack, the frame
// clock and the services of the frame loop (scheduler, action manager, touches, keys).
// Scene changes are queued and applied after the frame's update, before it is drawn,
// never in the middle of the old scene's own callbacks. Use from the frame loop only.
//
// Scene changes: run / replace / push / pop change the stack at once (sceneStackSize()
// counts the change) and emit their "scene" event then; runningScene() changes when the
// change is applied, inside tick() after the scheduler's tick, so the new scene's
// schedules and actions first run in the next frame. Applying a change:
// - the scene that stops running gets onExit(), and cleanup() too when it left the stack
//   (replace, pop); a scene covered by a push only exits, which pauses it;
// - the new running scene gets onEnter() and onEnterTransitionDidFinish() (again, for a
//   scene uncovered by a pop);
// - a TransitionFade enters at once with its incoming scene; the outgoing scene exits at
//   its end, when the director runs the incoming scene alone. A change asked for during
//   a fade first completes it.
// Touches in flight are forgotten when the running scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action_manager.hpp"
#include "engine/base/ref.hpp"
#include "engine/input/key_dispatcher.hpp"
#include "engine/input/touch_dispatcher.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scheduler.hpp"

namespace engine {

class Scene;
class TransitionFade;
class View;
class DrawContext;

class Director {
public:
    static Director& instance();

    View* view() const { return m_view.get(); }
    void setView(Ref<View> view);

    /// The design window in design units (1080 x the height the view's policy gives);
    /// (0, 0) with no view.
    Size winSize() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double animationInterval() const { return m_animationInterval; }
    /// Stops or restarts the frame loop's ticks (the loop keeps polling the window).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    /// The first scene. Logs and ignores a null scene, or a second call (use replaceScene).
    void runWithScene(Scene* scene);
    /// Replaces the top of the stack (with an empty stack, as runWithScene).
    void replaceScene(Scene* scene);
    /// Covers the running scene (logs and ignores a scene already on the stack).
    void pushScene(Scene* scene);
    /// Uncovers the scene below; logs and ignores a pop with nothing below.
    void popScene();
    Scene* runningScene() const { return m_running.get(); }
    std::size_t sceneStackSize() const { return m_stack.size(); }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actionManager; }
    TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }
    KeyDispatcher& keyDispatcher() { return m_keyDispatcher; }

    /// One frame of logic: scheduler tick (actions first) with the fixed step dt, then
    /// the queued scene change. The frame loop calls it; tests call it directly.
    void tick(float dt);
    /// Draws the running scene.
    void drawScene(DrawContext& context);
    /// A node drawn over every scene (not part of any scene: it gets no touches, actions
    /// or schedules). The host uses it to show where its own things would be. Null: none.
    void setOverlay(Ref<Node> overlay) { m_overlay = std::move(overlay); }
    Node* overlay() const { return m_overlay.get(); }
    /// Applies a queued scene change now (done by tick()).
    void applyPendingScene();
    /// Called by a fade whose time is up: its incoming scene takes its place.
    void transitionDidFinish(TransitionFade* transition);

    /// Ends every scene and forgets all state, the view included (tests start from a
    /// clean director).
    void reset();

private:
    Director();
    /// Switches the running scene to next (the body of applyPendingScene).
    void setNextScene(Ref<Scene> next);
    /// The running fade, completed and dropped; answers its incoming scene.
    Ref<Scene> dropRunningTransition(TransitionFade* fade);
    bool isInStack(const Scene* scene) const;
    void emitSceneEvent(const char* call, const Scene* scene) const;

    Ref<View> m_view;
    Ref<Scene> m_running;
    Ref<Scene> m_next;
    std::vector<Ref<Scene>> m_stack;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeyDispatcher m_keyDispatcher;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_displayStats = false;
    Ref<Node> m_overlay;
};

}  // namespace engine
