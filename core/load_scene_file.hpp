// Screens build from scene files that ship with the game; one that does not load (the
// reader logs which and why) leaves an empty node, so the screen stays usable.
#pragma once

#include <string>

#include "engine/scene/node.hpp"

/// A fresh tree of the scene file at path, or an empty node when it does not load.
engine::Ref<engine::Node> loadSceneFile(const std::string& path);
