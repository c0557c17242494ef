#include "engine/scenefile/scene_reader.hpp"

#include <map>
#include <set>

#include "engine/base/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/scenefile/content_file.hpp"
#include "engine/scenefile/scene_builder.hpp"
#include "engine/scenefile/scene_file_parser.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"

namespace engine {
namespace {

struct CachedFile {
    std::shared_ptr<const SceneFileRecord> record;   // null: the file does not load
    std::string error;
    std::set<std::string> brokenSheets;              // tried once, logged by the frame cache
};

struct ReaderState {
    std::map<std::string, CachedFile> files;
    std::string lastError;
};

ReaderState& state() {
    static ReaderState s;
    return s;
}

CachedFile readFile(const std::string& path) {
    CachedFile entry;
    ContentFileText text = readContentFile(path, SceneFileLimits::kMaxFileBytes);
    if (!text.text) {
        entry.error = path + ": " + text.error;
    } else {
        SceneParseResult parsed = SceneFileParser::parse(*text.text);
        entry.record = std::move(parsed.file);
        if (!entry.record) entry.error = path + ": " + parsed.error;
    }
    if (!entry.record) log::warn("scene-file", entry.error);
    return entry;
}

CachedFile& cachedFile(const std::string& path) {
    ReaderState& s = state();
    auto it = s.files.find(path);
    if (it == s.files.end()) it = s.files.emplace(path, readFile(path)).first;
    s.lastError = it->second.error;
    return it->second;
}

// The frame cache reads each good sheet once and logs a bad one itself; a bad one is not
// tried again for this file, so a file loaded often logs its broken sheet once.
void addSheets(CachedFile& file) {
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    for (const std::string& sheet : file.record->sheets)
        if (!frames.hasSheet(sheet) && !file.brokenSheets.count(sheet) && !frames.addSpriteFramesWithFile(sheet))
            file.brokenSheets.insert(sheet);
}

}  // namespace

std::shared_ptr<const SceneFileRecord> SceneReader::loadFile(const std::string& path) { return cachedFile(path).record; }

Ref<Node> SceneReader::createNode(const std::string& path) {
    CachedFile& file = cachedFile(path);
    if (!file.record) return nullptr;
    addSheets(file);
    return SceneBuilder::build(file.record->root);
}

Ref<Timeline> SceneReader::createTimeline(const std::string& path) {
    std::shared_ptr<const SceneFileRecord> record = loadFile(path);
    if (!record) return nullptr;
    if (!record->timeline) return Timeline::create(nullptr);
    // An aliasing pointer: the timeline keeps the whole record alive, even past a purge.
    return Timeline::create(std::shared_ptr<const TimelineRecord>(record, &*record->timeline));
}

const std::string& SceneReader::lastError() { return state().lastError; }

void SceneReader::purgeCache() { state().files.clear(); }

}  // namespace engine
