// The director: the view (window and design resolution), the scene stack, the frame
// clock and the services of the frame loop (scheduler, action manager, touches).
// Scene changes are queued and applied after the frame's update, before it is drawn,
// never in the middle of the old scene's own callbacks. Use from the frame loop only.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/action_manager.hpp"
#include "engine/base/ref.hpp"
#include "engine/input/touch_dispatcher.hpp"
#include "engine/scene/scheduler.hpp"

namespace engine {

class Scene;
class View;
class DrawContext;

class Director {
public:
    static Director& instance();

    View* view() const { return m_view.get(); }
    void setView(Ref<View> view);

    /// The design window in design units (1080 x the height the view's policy gives).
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

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* runningScene() const { return m_running.get(); }
    std::size_t sceneStackSize() const { return m_stack.size(); }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actionManager; }
    TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }

    /// One frame of logic: scheduler tick (actions first) with the fixed step dt, then
    /// the queued scene change. The frame loop calls it; tests call it directly.
    void tick(float dt);
    /// Draws the running scene.
    void drawScene(DrawContext& context);
    /// Applies a queued scene change now (done by tick()).
    void applyPendingScene();

    /// Ends every scene and forgets all state (tests start from a clean director).
    void reset();

private:
    Director();
    void setNextScene();

    Ref<View> m_view;
    Ref<Scene> m_running;
    Ref<Scene> m_next;
    bool m_nextIsPop = false;
    bool m_sendCleanupToOld = false;
    std::vector<Ref<Scene>> m_stack;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_displayStats = false;
};

}  // namespace engine
