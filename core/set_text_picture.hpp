// Swaps the picture of a text sprite in a loaded scene file (the language overlay).
#pragma once

#include <string>

#include "engine/scene/node.hpp"

/// The sprite found by findNodeByTag(root, tag) shows the picture at path (loaded once
/// through the texture cache) at the picture's full size; position, anchor, scale and
/// visibility stay. A missing node, or one that is not a sprite, changes nothing.
void setTextPicture(engine::Node* root, int tag, const std::string& path);
