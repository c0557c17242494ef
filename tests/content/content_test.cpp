// The game's resources, loaded through the engine the way the screens load them, checked
// against what the game's code looks up in them: tags and their kinds, sprite frames,
// timeline ranges, pictures, particle files and sounds. The tables below are written
// from what the code needs, not read from the content, so a generator that drops or
// renames something the code relies on fails here.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/find_node_by_tag.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/runtime/node_dump.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "engine/sprites/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_atlas.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// What the code needs
// ---------------------------------------------------------------------------------------

enum class Kind { Node, Sprite, Button, PageView, ListView, Slider, TextAtlas, Layout };

constexpr int kAnywhere = -1;   // no ancestor required
constexpr int kRoot = -1;       // attach to the file's root

/// A node the code finds with findNodeByTag under the root it searches from; underTag is
/// an ancestor the code relies on (the node moves, scales or scrolls with it).
struct TagNeed {
    int tag;
    Kind kind;
    int underTag = kAnywhere;
};

/// A timeline play the code starts on the file's node.
struct Play {
    int start, end;
};

/// Another file the code hangs inside this one before it searches the tags.
struct Attachment {
    const char* file = nullptr;
    int parentTag = kRoot;
    int tag = -1;   // the tag the code gives the attached node
};

struct SceneFileNeeds {
    const char* file;
    std::vector<TagNeed> tags = {};
    std::vector<Play> plays = {};
    /// Frames the code takes from the cache once the file is loaded (no sheet named).
    std::vector<const char*> frames = {};
    /// Sheets the code adds itself just before it loads the file.
    std::vector<const char*> sheetsFirst = {};
    Attachment attach = {};
};

std::vector<TagNeed> range(int first, int last, Kind kind, int underTag = kAnywhere) {
    std::vector<TagNeed> needs;
    for (int tag = first; tag <= last; ++tag) needs.push_back({tag, kind, underTag});
    return needs;
}

std::vector<TagNeed> join(std::initializer_list<std::vector<TagNeed>> parts) {
    std::vector<TagNeed> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Both shop files: the packs sit in the list view, which rides on the backdrop.
std::vector<TagNeed> shopTags() {
    return join({{{139, Kind::Sprite}, {141, Kind::ListView, 139}, {169, Kind::Button, 139}, {523, Kind::Slider, 139}},
                 range(600, 604, Kind::Button, 141)});
}

// Both terms files: the code scales and centres panel 32 only.
std::vector<TagNeed> treatyTags() {
    return {{32, Kind::Sprite}, {37, Kind::Button, 32}, {40, Kind::Button, 32}};
}

const std::vector<SceneFileNeeds>& sceneFiles() {
    static const std::vector<SceneFileNeeds> table = {
        // Game scene: labels, life icons and the pause button, searched under rootNode.
        {.file = "gameScene/gameLayer.csb",
         .tags = {{55, Kind::Sprite}, {56, Kind::Sprite}, {210, Kind::Button}, {101, Kind::Sprite}, {100, Kind::Sprite}},
         .plays = {{0, 60}},
         .frames = {"scoreNumm.png"}},
        {.file = "gameScene/batterShow.csb", .tags = {{11, Kind::Sprite}}, .sheetsFirst = {"number/combo.plist"}},
        {.file = "gameScene/comboNum.csb", .tags = {{44, Kind::Node}}, .plays = {{0, 20}}},
        // The kitty's poses: fall, stand, run, take-off, land.
        {.file = "kittyAction/kitty_01.csb",
         .plays = {{0, 15}, {20, 45}, {50, 60}, {65, 80}, {85, 100}},
         .frames = {"kittyAction01_01.png"}},
        {.file = "birdFly/birdFly.csb",
         .tags = {{40, Kind::Node}},
         .plays = {{0, 35}},
         .sheetsFirst = {"birdFly/FlyBrid0.plist"}},
        {.file = "crashEffect/goldCrashEffect.csb", .plays = {{0, 25}}},
        {.file = "crashEffect/writeCrashEffect.csb", .plays = {{0, 25}}},
        {.file = "crashEffect/pinkCrashEffect.csb", .plays = {{0, 25}}},
        {.file = "crashEffect/redCrashEffect.csb", .plays = {{0, 25}}},
        // The still background: the house node (tag 1234) is added to its root, and the
        // house caption is searched from that root.
        {.file = "background/background.csb",
         .tags = {{100, Kind::Sprite, 1234}},
         .attach = {.file = "background/houseNode.csb", .parentTag = kRoot, .tag = 1234}},
        {.file = "background/backgroundNode.csb"},
        {.file = "background/buildingNode.csb", .tags = {{212, Kind::Sprite}}},
        // In the game the house caption is searched under the house node itself.
        {.file = "background/houseNode.csb", .tags = {{100, Kind::Sprite}}},
        {.file = "overLayer/light.csb"},
        // Game-over: only panel 282 is scaled and moved, so everything rides on it.
        {.file = "overLayer/overLayer.csb",
         .tags = join({{{282, Kind::Sprite},
                        {501, Kind::Button, 282},
                        {500, Kind::Button, 282},
                        {180, Kind::Node, 282},
                        {1863, Kind::Sprite, 282},
                        {1007, Kind::Sprite, 282},
                        {612, Kind::Sprite, 282},
                        {1008, Kind::Sprite, 282}},
                       range(1000, 1006, Kind::Sprite, 282)}),
         .plays = {{0, 60}},
         .sheetsFirst = {"number/gameScore.plist", "number/bestNum.plist"}},
        {.file = "startScene/logoNode.csb", .tags = {{1077, Kind::Sprite}}, .plays = {{0, 50}}},
        // Start menu: the code scales, moves and pulses the buttons, so each caption must
        // be a child of its button.
        {.file = "startScene/buttonNode.csb",
         .tags = {{100, Kind::Button},
                  {101, Kind::Button},
                  {102, Kind::Button},
                  {103, Kind::Button},
                  {200, Kind::Sprite, 100},
                  {201, Kind::Sprite, 101},
                  {202, Kind::Sprite, 102},
                  {203, Kind::Sprite, 103}}},
        {.file = "startScene/treatyLayer1.csb", .tags = treatyTags(), .plays = {{0, 60}}},
        {.file = "startScene/treatyLayer2.csb", .tags = treatyTags(), .plays = {{0, 60}}},
        // Pause menu: the button node is added under panel 257 before the exit button and
        // the captions are searched under pauseNode; only the panel drops in.
        {.file = "pauseLayer/pauseLayer.csb",
         .tags = join({{{257, Kind::Sprite}, {282, Kind::Button, 257}}, range(300, 303, Kind::Sprite, 257)}),
         .plays = {{50, 80}},
         .attach = {.file = "pauseLayer/dyButton.csb", .parentTag = 257}},
        {.file = "pauseLayer/dyButton.csb",
         .tags = {{264, Kind::Button}, {273, Kind::Sprite}, {274, Kind::Button}, {269, Kind::Button}, {280, Kind::Button}},
         .plays = {{0, 60}}},
        // Help: every text picture is searched under rootNode, on whichever page it is.
        {.file = "helpScene/helpLayer.csb",
         .tags = join({{{43, Kind::Button},
                        {44, Kind::Button},
                        {46, Kind::Button},
                        {1423, Kind::Layout},
                        {26, Kind::PageView},
                        {1000, Kind::Sprite},
                        {233, Kind::Sprite},
                        {234, Kind::Sprite},
                        {235, Kind::Sprite},
                        {1004, Kind::Sprite},
                        {237, Kind::Sprite},
                        {238, Kind::Sprite}},
                       range(2000, 2005, Kind::Sprite)}),
         .plays = {{0, 60}}},
        // Prop selection: backdrop 77 is the one node placed and scaled; the props turn
        // with the page view.
        {.file = "shopScene/propUse/propUseLayer.csb",
         .tags = join({{{77, Kind::Sprite},
                        {78, Kind::Button, 77},
                        {79, Kind::Button, 77},
                        {80, Kind::PageView, 77},
                        {1000, Kind::Button, 77},
                        {1001, Kind::Button, 77}},
                       range(210, 214, Kind::Button, 80),
                       range(220, 224, Kind::Sprite, 80),
                       range(2000, 2004, Kind::Sprite, 77),
                       range(5000, 5004, Kind::TextAtlas, 80)}),
         .plays = {{0, 60}},
         .sheetsFirst = {"shopScene/propUse/propNum.plist"}},
        {.file = "shopScene/shop/shopLayer1.csb", .tags = shopTags(), .plays = {{0, 60}}},
        {.file = "shopScene/shop/shopLayer3.csb", .tags = shopTags(), .plays = {{0, 60}}},
        {.file = "shopScene/shop/noticeLayer.csb",
         .tags = join({{{748, Kind::Sprite}, {752, Kind::Button, 748}}, range(2000, 2002, Kind::Sprite, 748)}),
         .plays = {{0, 60}}},
    };
    return table;
}

// Sheets the hub loads at start: every screen finds their frames in the cache.
const char* const kHubSheets[] = {"number/scoreNum.plist", "drop/bell.plist", "drop/ufo.plist"};

std::vector<std::string> numbered(const char* prefix, const char* characters) {
    std::vector<std::string> names;
    for (const char* c = characters; *c; ++c) names.push_back(std::string(prefix) + *c + ".png");
    return names;
}

struct SheetNeeds {
    const char* sheet;
    std::vector<std::string> frames;
};

const std::vector<SheetNeeds>& spriteSheets() {
    static const std::vector<SheetNeeds> table = {
        {"number/scoreNum.plist", numbered("scoreNum", "0123456789")},
        {"drop/bell.plist", numbered("bell", "12345")},
        {"drop/ufo.plist", numbered("ufo", "1234")},
        {"birdFly/FlyBrid0.plist", {}},
        {"number/combo.plist", numbered("combo", "0123456789")},
        {"number/gameScore.plist", numbered("gameScore", "0123456789-")},
        {"number/bestNum.plist", numbered("bestNum", "0123456789-")},
        {"shopScene/propUse/propNum.plist", {}},
    };
    return table;
}

const char* const kParticleFiles[] = {
    "background/clould/snow1.plist", "background/clould/snow2.plist", "background/clould/star1.plist",
    "background/clould/star2.plist", "background/clould/star3.plist", "background/clould/meteor1.plist",
};

/// Text pictures by screen folder; twin: the scene files show a Japanese picture of the
/// same name that the English one replaces (or, for the shop notice, a fixed pair).
struct TextPictures {
    const char* folder;
    std::vector<const char*> files;
    bool twin;
};

const std::vector<TextPictures>& textPictures() {
    static const std::vector<TextPictures> table = {
        {"gameScene/", {"heightText.png", "scoreText.png", "houseText.png"}, true},
        {"gameScene/", {"combo.png"}, false},   // shown in every language
        {"startScene/", {"logoText.png", "startText.png", "rankText.png", "helpText.png", "moreGameText.png"}, true},
        {"pauseLayer/", {"helpText.png", "continueGameText.png", "againText.png", "exitText.png"}, true},
        {"overLayer/", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png", "9.png"}, true},
        {"helpScnen/",
         {"uiHelpText.png", "helpGoldText.png", "helpRedText.png", "helpPinkText.png", "helpWriteText.png",
          "helpBlackText.png", "helpBirdText.png", "pointText.png"},
         true},
        {"shopScene/propUse/",
         {"propText.png", "shopText.png", "explainText01.png", "explainText02.png", "startText.png"},
         true},
        {"shopScene/shop/", {"uiTatil.png", "okText.png", "numThan999.png"}, true},
    };
    return table;
}

const char* const kOtherPictures[] = {
    "ui/loading.png",
    "kittyAction/light.png",
    "button/close1.png",
    "background/clould/1.png",
    "background/clould/2.png",
    "background/clould/3.png",
    "background/clould/4.png",
    "background/clould/5.png",
    "background/gameBackground/planet3.png",
    "background/gameBackground/planet4.png",
    "background/gameBackground/planet5.png",
};

struct SoundNeeds {
    const char* file;
    bool music;   // streamed as background music, else preloaded as an effect
};

const SoundNeeds kSounds[] = {
    {"music/backGround.mp3", true}, {"music/button.wav", false}, {"music/gold.mp3", false},
    {"music/color.wav", false},     {"music/bird.wav", false},   {"music/black.wav", false},
    {"music/gameOver.wav", false},  {"music/down.wav", false},
};

// All textures loaded together stay within this many bytes of pixels.
constexpr std::size_t kTextureBudgetBytes = 120u * 1000 * 1000;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Node: return "node";
        case Kind::Sprite: return "sprite";
        case Kind::Button: return "button";
        case Kind::PageView: return "page view";
        case Kind::ListView: return "list view";
        case Kind::Slider: return "slider";
        case Kind::TextAtlas: return "text atlas";
        case Kind::Layout: return "layout panel";
    }
    return "?";
}

bool isKind(engine::Node* node, Kind kind) {
    switch (kind) {
        case Kind::Node: return node != nullptr;
        case Kind::Sprite: return dynamic_cast<engine::Sprite*>(node) != nullptr;
        case Kind::Button: return dynamic_cast<engine::Button*>(node) != nullptr;
        case Kind::PageView: return dynamic_cast<engine::PageView*>(node) != nullptr;
        case Kind::ListView: return dynamic_cast<engine::ListView*>(node) != nullptr;
        case Kind::Slider: return dynamic_cast<engine::Slider*>(node) != nullptr;
        case Kind::TextAtlas: return dynamic_cast<engine::TextAtlas*>(node) != nullptr;
        case Kind::Layout: return dynamic_cast<engine::Layout*>(node) != nullptr;
    }
    return false;
}

int countTagged(engine::Node* root, int tag) {
    if (!root) return 0;
    int count = root->tag() == tag ? 1 : 0;
    for (const auto& child : root->children()) count += countTagged(child.get(), tag);
    return count;
}

bool hasAncestorTagged(engine::Node* node, int tag) {
    for (engine::Node* up = node ? node->parent() : nullptr; up; up = up->parent())
        if (up->tag() == tag) return true;
    return false;
}

/// Warnings and errors logged while alive (a missing picture, frame or sheet is logged by
/// the engine and otherwise only leaves a hole on screen).
class LoggedFaults {
public:
    LoggedFaults()
        : m_capture([this](engine::log::Level level, std::string_view tag, std::string_view message) {
              if (level >= engine::log::Level::Warn) m_lines += std::string(tag) + ": " + std::string(message) + "\n";
          }) {}
    const std::string& lines() const { return m_lines; }

private:
    std::string m_lines;
    engine::log::Capture m_capture;
};

/// The frame cache as a screen finds it: the hub's sheets, then the ones the code adds.
void resetFrameCache(const std::vector<const char*>& sheetsFirst = {}) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    frames.removeAll();
    for (const char* sheet : kHubSheets) frames.addSpriteFramesWithFile(sheet);
    for (const char* sheet : sheetsFirst) frames.addSpriteFramesWithFile(sheet);
}

/// Whether playing start..end changes anything on screen (a held range would show a still
/// picture where the code expects an animation).
bool playMoves(const std::string& file, Play play) {
    engine::Ref<engine::Node> root = engine::SceneReader::createNode(file);
    engine::Ref<engine::Timeline> timeline = engine::SceneReader::createTimeline(file);
    if (!root || !timeline) return false;
    timeline->startWithTarget(root.get());
    timeline->gotoFrameAndPause(play.start);
    const nlohmann::ordered_json first = engine::describeTree(*root);
    for (int frame = play.start + 1; frame <= play.end; ++frame) {
        timeline->gotoFrameAndPause(frame);
        if (engine::describeTree(*root) != first) return true;
    }
    return false;
}

bool hasPicture(engine::Node* node) {
    const engine::Size size = node->contentSize();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->texture() && size.width > 0 && size.height > 0;
    if (auto* button = dynamic_cast<engine::Button*>(node)) return !button->normalPictureName().empty() && size.width > 0;
    return true;
}

void checkTag(engine::Node* root, const TagNeed& need) {
    SCOPED_TRACE("tag " + std::to_string(need.tag));
    engine::Node* found = findNodeByTag(root, need.tag);
    ASSERT_NE(found, nullptr) << "no node tagged " << need.tag;
    EXPECT_TRUE(isKind(found, need.kind)) << "tag " << need.tag << " is a " << found->typeName() << ", not a "
                                          << kindName(need.kind);
    // Tags need only be unique within the subtree searched, but there they must be: a
    // second node of the tag is never reached.
    EXPECT_EQ(countTagged(root, need.tag), 1) << "tag " << need.tag << " is used more than once";
    if (need.underTag != kAnywhere) {
        EXPECT_TRUE(hasAncestorTagged(found, need.underTag)) << "tag " << need.tag << " is not under " << need.underTag;
    }
    EXPECT_TRUE(hasPicture(found)) << "tag " << need.tag << " shows no picture";
}

/// Every sprite-frame name the file's timeline steps to must be in the cache.
void checkTimelineFrames(const engine::Timeline& timeline) {
    for (const engine::TimelineTrack& track : timeline.record().tracks) {
        if (track.property != engine::TrackProperty::Frame) continue;
        for (const engine::TimelineKey& key : track.keys)
            EXPECT_NE(engine::SpriteFrameCache::instance().spriteFrameByName(key.frameName), nullptr)
                << "track '" << track.target << "' frame " << key.frame << " steps to the unknown '" << key.frameName
                << "'";
    }
}

const engine::NodeRecord* findRecord(const engine::NodeRecord& record, int tag) {
    if (record.tag == tag) return &record;
    for (const engine::NodeRecord& child : record.children)
        if (const engine::NodeRecord* found = findRecord(child, tag)) return found;
    return nullptr;
}

/// Pixel rectangle of a widget's picture (a file or a frame), empty when it has none.
engine::Rect picturePixels(const std::string& name, engine::PictureSource source) {
    if (source == engine::PictureSource::Frame) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
        return frame ? frame->pixelRect() : engine::Rect();
    }
    engine::Texture* texture = engine::TextureCache::instance().addImage(name);
    return texture ? engine::Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())) : engine::Rect();
}

std::vector<std::string> resourceFiles(const std::string& extension) {
    std::vector<std::string> paths;
    const fs::path root = MEWLCHIME_SOURCE_RESOURCES;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> allTextPictures() {
    std::vector<std::string> paths;
    for (const TextPictures& group : textPictures())
        for (const char* file : group.files) {
            paths.push_back(std::string("text/English/") + group.folder + file);
            if (group.twin) paths.push_back(std::string("text/Japanese/") + group.folder + file);
        }
    return paths;
}

class ContentTest : public GameFixture {};

// ---------------------------------------------------------------------------------------
// Scene files
// ---------------------------------------------------------------------------------------

/// One file as its screen uses it; ASSERTs end this file's checks only.
void checkSceneFile(const SceneFileNeeds& needs) {
    resetFrameCache(needs.sheetsFirst);
    LoggedFaults faults;
    engine::Ref<engine::Node> root = engine::SceneReader::createNode(needs.file);
    ASSERT_NE(root, nullptr) << engine::SceneReader::lastError();
    if (needs.attach.file) {
        engine::Ref<engine::Node> attached = engine::SceneReader::createNode(needs.attach.file);
        ASSERT_NE(attached, nullptr) << engine::SceneReader::lastError();
        engine::Node* parent = needs.attach.parentTag == kRoot ? root.get() : findNodeByTag(root, needs.attach.parentTag);
        ASSERT_NE(parent, nullptr) << "nothing to hang " << needs.attach.file << " on";
        if (needs.attach.tag != -1) attached->setTag(needs.attach.tag);
        parent->addChild(attached);
    }
    for (const TagNeed& need : needs.tags) checkTag(root, need);
    for (const char* frame : needs.frames)
        EXPECT_NE(engine::SpriteFrameCache::instance().spriteFrameByName(frame), nullptr) << frame;

    engine::Ref<engine::Timeline> timeline = engine::SceneReader::createTimeline(needs.file);
    ASSERT_NE(timeline, nullptr);
    checkTimelineFrames(*timeline);
    for (const Play& play : needs.plays) {
        SCOPED_TRACE("frames " + std::to_string(play.start) + " to " + std::to_string(play.end));
        EXPECT_GE(timeline->duration(), play.end) << "the timeline ends at " << timeline->duration();
        EXPECT_TRUE(playMoves(needs.file, play)) << "nothing moves in this range";
    }
    EXPECT_EQ(faults.lines(), "");
}

TEST_F(ContentTest, SceneFilesHoldWhatTheCodeLooksUp) {
    for (const SceneFileNeeds& needs : sceneFiles()) {
        SCOPED_TRACE(needs.file);
        checkSceneFile(needs);
    }
}

// Sizes the code divides by or takes a modulo of, and widgets it drives by index.
TEST_F(ContentTest, SizesAndWidgetsTheCodeComputesWith) {
    resetFrameCache({"birdFly/FlyBrid0.plist", "shopScene/propUse/propNum.plist"});
    const float windowWidth = 1080;

    // The background scrolls by 3840 / houseTopY a frame and the houses come down by
    // houseTopY / 96: the tower's top edge must be above the ground.
    engine::Ref<engine::Node> buildings = engine::SceneReader::createNode("background/buildingNode.csb");
    ASSERT_NE(buildings, nullptr);
    engine::Node* tower = findNodeByTag(buildings, 212);
    ASSERT_NE(tower, nullptr);
    EXPECT_GT(tower->positionY() + tower->contentSize().height / 2, 0.0f);

    // Bells are placed at lrand48() mod (W - 2 x 0.6 x bell width) + ...: that must stay positive.
    engine::SpriteFrame* bell = engine::SpriteFrameCache::instance().spriteFrameByName("bell1.png");
    ASSERT_NE(bell, nullptr);
    EXPECT_GE(int(windowWidth - 2 * bell->originalSize().width * 0.6f), 1);
    // The catch radius is made of the kitty's and the bell's widths; the kitty's file
    // brings the frame it is measured by.
    ASSERT_NE(engine::SceneReader::createNode("kittyAction/kitty_01.csb"), nullptr);
    engine::SpriteFrame* pose = engine::SpriteFrameCache::instance().spriteFrameByName("kittyAction01_01.png");
    ASSERT_NE(pose, nullptr);
    EXPECT_GT(pose->originalSize().width, 0.0f);

    // The tabs and arrows turn to pages 0 and 1.
    using Pages = std::pair<const char*, int>;
    for (auto [file, tag] : {Pages{"helpScene/helpLayer.csb", 26}, Pages{"shopScene/propUse/propUseLayer.csb", 80}}) {
        SCOPED_TRACE(file);
        engine::Ref<engine::Node> root = engine::SceneReader::createNode(file);
        auto* pages = dynamic_cast<engine::PageView*>(findNodeByTag(root, tag));
        ASSERT_NE(pages, nullptr);
        EXPECT_GE(pages->pageCount(), 2u);
    }

    // The slider follows the list by (y + d) / d with d = inner height - view height.
    for (const char* file : {"shopScene/shop/shopLayer1.csb", "shopScene/shop/shopLayer3.csb"}) {
        SCOPED_TRACE(file);
        engine::Ref<engine::Node> root = engine::SceneReader::createNode(file);
        auto* list = dynamic_cast<engine::ListView*>(findNodeByTag(root, 141));
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->innerContainerSize().height, list->contentSize().height) << "the list cannot scroll";
    }

    // The stock counts are written in decimal into the text atlases.
    std::shared_ptr<const engine::SceneFileRecord> props =
        engine::SceneReader::loadFile("shopScene/propUse/propUseLayer.csb");
    ASSERT_NE(props, nullptr);
    for (int tag = 5000; tag <= 5004; ++tag) {
        SCOPED_TRACE(tag);
        const engine::NodeRecord* atlas = findRecord(props->root, tag);
        ASSERT_NE(atlas, nullptr);
        const engine::TextAtlasSettings& settings = atlas->textAtlas;
        const engine::Rect pixels = picturePixels(settings.charMap, settings.source);
        const int cells = int(pixels.size.width) / settings.itemWidth * (int(pixels.size.height) / settings.itemHeight);
        EXPECT_LE(settings.startChar, '0');
        EXPECT_GE(settings.startChar + cells - 1, '9') << cells << " cells from '" << settings.startChar << "'";
    }
}

// ---------------------------------------------------------------------------------------
// Sprite sheets, particle files, pictures, sounds
// ---------------------------------------------------------------------------------------

TEST_F(ContentTest, SpriteSheetsHoldTheFramesTheCodeNames) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    for (const SheetNeeds& needs : spriteSheets()) {
        SCOPED_TRACE(needs.sheet);
        cache.removeAll();
        LoggedFaults faults;
        EXPECT_TRUE(cache.addSpriteFramesWithFile(needs.sheet));
        for (const std::string& name : needs.frames) {
            engine::SpriteFrame* frame = cache.spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_GT(frame->originalSize().width, 0.0f) << name;
            EXPECT_GT(frame->originalSize().height, 0.0f) << name;
        }
        EXPECT_EQ(faults.lines(), "");
    }
}

TEST_F(ContentTest, ParticleFilesLoadAndEmit) {
    for (const char* file : kParticleFiles) {
        SCOPED_TRACE(file);
        LoggedFaults faults;
        engine::Ref<engine::ParticleSystem> system = engine::ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        if (!system->settings().texture.empty()) {
            EXPECT_NE(system->texture(), nullptr);
        }
        for (int frame = 0; frame < 30; ++frame) system->update(0.016666668f);
        EXPECT_GT(system->particleCount(), 0u) << "nothing is emitted in half a second";
        EXPECT_EQ(faults.lines(), "");
    }
}

TEST_F(ContentTest, PicturesTheCodeNamesDecode) {
    std::vector<std::string> pictures = allTextPictures();
    pictures.insert(pictures.end(), std::begin(kOtherPictures), std::end(kOtherPictures));
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        LoggedFaults faults;
        engine::Texture* texture = engine::TextureCache::instance().addImage(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_GT(texture->pixelsWide(), 0);
        EXPECT_GT(texture->pixelsHigh(), 0);
        EXPECT_EQ(faults.lines(), "");
    }
}

// Decoded with SDL2_mixer itself on SDL's dummy driver: the game's audio engine is silent
// in tests and only checks that a file can be read.
class MixerDevice {
public:
    MixerDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        Mix_Init(MIX_INIT_MP3);
        m_open = m_open && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (m_open) Mix_QuerySpec(&m_frequency, &m_format, &m_channels);
    }
    ~MixerDevice() {
        if (m_open) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool isOpen() const { return m_open && m_format == AUDIO_S16SYS; }
    double seconds(const Mix_Chunk& chunk) const { return chunk.alen / (2.0 * m_channels * m_frequency); }

private:
    bool m_open = false;
    int m_frequency = 0, m_channels = 0;
    Uint16 m_format = 0;
};

TEST_F(ContentTest, SoundsExistAndDecode) {
    MixerDevice mixer;
    ASSERT_TRUE(mixer.isOpen()) << Mix_GetError();
    for (const SoundNeeds& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        ASSERT_TRUE(engine::FileUtils::instance().isFileExist(sound.file));
        const std::string path = engine::FileUtils::instance().fullPathForFilename(sound.file);
        if (sound.music) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << Mix_GetError();
            if (music) Mix_FreeMusic(music);
        }
        // Decoded whole, to see that it lasts and is not silent.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        std::printf("[ sound    ] %-22s %6.2f s, peak %5.1f %%\n", sound.file, mixer.seconds(*chunk), peak / 327.67);
        EXPECT_GT(mixer.seconds(*chunk), 0.05);
        EXPECT_GT(peak, 327) << "quieter than 1 % of full scale";
        Mix_FreeChunk(chunk);
    }
}

// ---------------------------------------------------------------------------------------
// Everything at once
// ---------------------------------------------------------------------------------------

TEST_F(ContentTest, EverythingLoadedTogetherFitsTheTextureBudget) {
    engine::TextureCache& textures = engine::TextureCache::instance();
    textures.removeAll();
    resetFrameCache();
    for (const SheetNeeds& needs : spriteSheets())
        EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(needs.sheet)) << needs.sheet;
    for (const std::string& file : resourceFiles(".csb"))
        EXPECT_NE(engine::SceneReader::createNode(file), nullptr) << file;
    for (const char* file : kParticleFiles) EXPECT_NE(engine::ParticleSystem::create(file), nullptr) << file;
    for (const std::string& path : allTextPictures()) EXPECT_NE(textures.addImage(path), nullptr) << path;
    // Every picture shipped, named by the code or not: the budget holds for all of them.
    for (const std::string& path : resourceFiles(".png")) EXPECT_NE(textures.addImage(path), nullptr) << path;

    const std::size_t bytes = textures.totalPixelBytes();
    std::printf("[ textures ] %zu bytes of pixels (%.1f MB) with everything loaded, budget %.0f MB\n", bytes,
                bytes / 1e6, kTextureBudgetBytes / 1e6);
    EXPECT_LE(bytes, kTextureBudgetBytes);
}

}  // namespace
