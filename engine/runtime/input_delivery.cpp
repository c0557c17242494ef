/*
 * Turns each ScriptEvent into calls on the director's dispatchers, the application or the home
 * callback, then hands it to the recorder if one is set. deliver() picks the route by event kind;
 * only a tap-node can fail, and it then returns before the recording step. A quit calls nothing
 * and just raises a flag that stays set for the caller to poll.
 */
#include "engine/runtime/input_delivery.hpp"

#include "engine/app/application.hpp"
#include "engine/base/log.hpp"
#include "engine/runtime/input_recorder.hpp"
#include "engine/runtime/node_lookup.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
namespace {

constexpr int kFingerId = 0;
const char* const kTag = "script";

}  // namespace

InputDelivery::InputDelivery(std::function<void()> home) : m_home(std::move(home)) {}

void InputDelivery::noteWindowEvent(const ScriptEvent& event) {
    if (m_recorder) m_recorder->record(event);
}

bool InputDelivery::deliver(const ScriptEvent& event) {
    Director& director = Director::instance();
    TouchDispatcher& touches = director.touchDispatcher();
    Application* app = Application::instance();
    switch (event.kind) {
        case ScriptEventKind::Down: touches.touchBegan(director.runningScene(), kFingerId, event.point); break;
        case ScriptEventKind::Move: touches.touchMoved(kFingerId, event.point); break;
        case ScriptEventKind::Up: touches.touchEnded(kFingerId, event.point); break;
        // Press and release go out in the same call, so no frame update runs between them.
        case ScriptEventKind::Tap:
            touches.touchBegan(director.runningScene(), kFingerId, event.point);
            touches.touchEnded(kFingerId, event.point);
            break;
        case ScriptEventKind::TapNode:
            if (!deliverTapNode(event)) return false;
            break;
        case ScriptEventKind::Key: deliverKey(event.key); break;
        case ScriptEventKind::Background:
            if (app) app->applicationDidEnterBackground();
            break;
        case ScriptEventKind::Foreground:
            if (app) app->applicationWillEnterForeground();
            break;
        case ScriptEventKind::Home:
            // Calling an empty std::function throws, hence the test. The event is recorded in both
            // cases.
            if (m_home) m_home();
            else log::warn(kTag, "'home': this program has no host to notify");
            break;
        case ScriptEventKind::Quit: m_quit = true; break;
    }
    // Reached only after delivery succeeded. The event is recorded as it came in, so a tap-node
    // keeps its tag and not the point it resolved to.
    if (m_recorder) m_recorder->record(event);
    return true;
}

bool InputDelivery::deliverTapNode(const ScriptEvent& event) {
    Director& director = Director::instance();
    Scene* scene = director.runningScene();
    Node* node = findVisibleNodeByTag(scene, event.tag);
    if (!node) {
        // scene can be null here, so it is tested before its layer name is read for the message.
        log::error(kTag, formatText("frame %lld: tap-node %d: no visible node tagged %d in the running scene (%s)",
                                    event.frame, event.tag, event.tag,
                                    scene ? scene->mainLayerName().c_str() : "no scene is running"));
        return false;
    }
    // The tag only serves to find a point. The dispatcher gets that point and the scene, not the
    // node, so the touch is routed like a finger's at the same place.
    const Vec2 centre = worldCentre(*node);
    log::debug(kTag, formatText("tap-node %d: %s at (%.1f, %.1f)", event.tag, node->typeName().c_str(),
                                centre.x, centre.y));
    director.touchDispatcher().touchBegan(scene, kFingerId, centre);
    director.touchDispatcher().touchEnded(kFingerId, centre);
    return true;
}

void InputDelivery::deliverKey(const std::string& name) {
    Director& director = Director::instance();
    director.keyDispatcher().keyPressed(director.runningScene(), name);
}

}  // namespace engine
