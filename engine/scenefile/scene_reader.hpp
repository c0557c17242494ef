// Loads scene files (docs/formats.md): the game's ".csb" layouts, with their timelines.
//
//   Ref<Node> root = SceneReader::createNode("gameScene/gameLayer.csb");
//   Ref<Timeline> animation = SceneReader::createTimeline("gameScene/gameLayer.csb");
//   animation->gotoFrameAndPlay(0, 60, true);
//   root->runAction(animation);
//
// Each file is read and checked once; its record (not its nodes) is cached, broken files
// included, so a broken file logs its one line once. Every createNode builds a fresh tree
// (the caller owns it), every createTimeline a fresh timeline. Before the first tree of a
// file is built, the sprite sheets it lists are added to the sprite-frame cache.
// A file that is missing or breaks a rule gives null and one log line (tag "scene-file")
// naming the file and the place: "kittyAction/kitty_01.csb: root.children[2].tag:
// expected an integer". Use from the frame loop's thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/ref.hpp"
#include "engine/scenefile/scene_record.hpp"
#include "engine/scenefile/timeline.hpp"

namespace engine {

class Node;

class SceneReader {
public:
    /// A fresh tree of the file, or null.
    static Ref<Node> createNode(const std::string& path);
    /// A fresh timeline of the file, not playing; a file without a timeline gives an empty
    /// one (duration 0, no tracks). Null when the file does not load.
    static Ref<Timeline> createTimeline(const std::string& path);
    /// The checked record of the file (shared, read-only), or null.
    static std::shared_ptr<const SceneFileRecord> loadFile(const std::string& path);
    /// The fault of the last call that answered null ("file: place: what"), "" after a
    /// call that succeeded.
    static const std::string& lastError();
    /// Forgets every cached file (they are read again on the next call).
    static void purgeCache();
};

}  // namespace engine
