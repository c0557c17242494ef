/*
 * Builds ordered JSON from the live scene and turns it into one line of text. describeRunningScene
 * takes the scene from the shared Director and hands it to describeTree, which recurses through
 * the children. Floating-point values go through roundedNumber on the way, so small float noise
 * does not show up when two dumps are compared.
 */
#include "engine/runtime/node_dump.hpp"

#include <cmath>

#include "engine/scene/director.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
namespace {

// Beyond this a double no longer holds every integer: keep such values as they are.
constexpr double kLargestExactInteger = 9007199254740992.0;

/// A widget's describe() may hold unrounded floats (a slider's percent, a list's offset).
void roundNumbersIn(nlohmann::ordered_json& json) {
    if (json.is_number_float()) {
        json = roundedNumber(json.get<double>());
    } else if (json.is_structured()) {
        // Items are taken by reference, so nested arrays and objects are rounded in place.
        for (auto& item : json) roundNumbersIn(item);
    }
}

nlohmann::ordered_json pair(float a, float b) {
    return nlohmann::ordered_json::array({roundedNumber(a), roundedNumber(b)});
}

}  // namespace

nlohmann::ordered_json roundedNumber(double value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value)) return nullptr;
    // Returning here also keeps huge values away from the cast to int64 below, which is undefined
    // when the value does not fit.
    if (std::fabs(value) >= kLargestExactInteger) return value;
    // 1.23456 becomes 1234.56, then 1235, then 1.235; 2.0004 ends as 2 and is returned as an
    // integer.
    double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0) rounded = 0;   // no "-0"
    if (rounded == std::trunc(rounded)) return static_cast<std::int64_t>(rounded);
    return rounded;
}

nlohmann::ordered_json describeTree(const Node& node) {
    const Size size = node.contentSize();
    const Vec2 anchor = node.anchorPoint();
    const Vec2 world = node.convertToWorldSpace(Vec2(anchor.x * size.width, anchor.y * size.height));
    nlohmann::ordered_json out;
    out["type"] = node.typeName();
    out["tag"] = node.tag();
    out["name"] = node.name();
    out["x"] = roundedNumber(node.positionX());
    out["y"] = roundedNumber(node.positionY());
    out["wx"] = roundedNumber(world.x);
    out["wy"] = roundedNumber(world.y);
    out["w"] = roundedNumber(size.width);
    out["h"] = roundedNumber(size.height);
    out["sx"] = roundedNumber(node.scaleX());
    out["sy"] = roundedNumber(node.scaleY());
    out["rot"] = roundedNumber(node.rotation());
    out["z"] = node.localZOrder();
    out["visible"] = node.isVisible();
    out["opacity"] = node.opacity();

    // A plain json object sorts its keys, so the node's own fields follow the common ones in
    // alphabetical order. A key already in out replaces that value and keeps its place.
    nlohmann::json own = nlohmann::json::object();
    node.describe(own);
    if (own.is_object()) {
        for (auto& [key, value] : own.items()) {
            if (key == "children") continue;   // ours, and last
            nlohmann::ordered_json field = value;
            roundNumbersIn(field);
            out[key] = std::move(field);
        }
    }

    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Ref<Node>& child : node.children()) children.push_back(describeTree(*child));
    out["children"] = std::move(children);
    return out;
}

nlohmann::ordered_json describeRunningScene(long long frame) {
    Director& director = Director::instance();
    nlohmann::ordered_json out;
    out["frame"] = frame;
    out["window"] = pair(director.winSize().width, director.winSize().height);
    out["visible"] = pair(director.visibleSize().width, director.visibleSize().height);
    Scene* running = director.runningScene();
    out["root"] = running ? describeTree(*running) : nlohmann::ordered_json(nullptr);
    return out;
}

std::string dumpText(const nlohmann::ordered_json& json) {
    // The replace handler puts U+FFFD where a string is not valid UTF-8; the default handler would
    // throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace engine
