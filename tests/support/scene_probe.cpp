/*
 * Turns a tap into a touch at a node's centre and copies engine events into a list that tests
 * filter by kind and call.
 */
#include "support/scene_probe.hpp"

#include "engine/base/event_log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

void tapNode(engine::Node* node) {
    // A missing node is skipped silently, so callers notice it by the checks after the tap.
    if (!node) return;
    engine::Size size = node->contentSize();
    engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::Director& director = engine::Director::instance();
    director.touchDispatcher().touchBegan(director.runningScene(), 0, centre);
    director.touchDispatcher().touchEnded(0, centre);
}

EventRecorder::EventRecorder() {
    // The lambda holds this, so the recorder must stay where it is until its destructor removes
    // the listener.
    engine::EventLog::instance().setListener([this](const nlohmann::json& event) { events.push_back(event); });
}

EventRecorder::~EventRecorder() { engine::EventLog::instance().setListener(nullptr); }

std::vector<nlohmann::json> EventRecorder::calls(const std::string& kind, const std::string& call) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events)
        if (e.value("kind", "") == kind && e.value("call", "") == call) found.push_back(e);
    return found;
}
