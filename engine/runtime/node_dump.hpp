// The JSON form of a node tree for --dump and --dump-file: NODE =
// {"type","tag","name","x","y","wx","wy","w","h","sx","sy","rot","z","visible","opacity",
//  ...the node's own describe() fields..., "children": [NODE...]}, in design units.
// Numbers are rounded to 3 decimals (whole values print as integers) so that dumps of
// the same run compare equal as text.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Node;

/// The subtree under node (children in the engine's child order).
nlohmann::ordered_json describeTree(const Node& node);
/// {"frame": frame, "window": [W, H], "visible": [W, H], "root": the running scene or null}.
nlohmann::ordered_json describeRunningScene(long long frame);
/// value rounded to 3 decimals, as an integer when it is whole.
nlohmann::ordered_json roundedNumber(double value);
/// The text written to a dump file (one line of JSON and a newline); never throws.
std::string dumpText(const nlohmann::ordered_json& json);

}  // namespace engine
