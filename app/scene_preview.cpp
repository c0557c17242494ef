/*
 * Loads one scene file, places it by a table keyed on its path, swaps in English pictures where
 * the language calls for it and holds its timeline at one frame. The placements receive the
 * visible size and a height scale, the window's height in design units divided by 1920, so 1.0 at
 * the design size and 1.25 at 2400. They work on the loaded tree by tag, and a tag that is not
 * found leaves that part as the file has it. A path outside the table is shown unplaced.
 */
#include "app/scene_preview.hpp"

#include <functional>
#include <map>

#include "core/find_node_by_tag.hpp"
#include "engine/scene/director.hpp"
#include "engine/app/application.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/ui/layout.hpp"

namespace {
using Placement = std::function<void(engine::Node& root, engine::Size visible, float heightScale)>;

// The position is in the parent's coordinates, so the panel reaches the middle of the screen only
// while the nodes above it sit unscaled at the origin.
void centreTagged(engine::Node& root, int tag, engine::Size visible, float heightScale) {
    if (engine::Node* panel = findNodeByTag(&root, tag)) {
        panel->setScale(heightScale);
        panel->setPosition(visible.width / 2, visible.height / 2);
    }
}

// Moves the node without resizing it: y 1800 at a height scale of 1.25 becomes 2250.
void scaleY(engine::Node& root, int tag, float heightScale) {
    if (engine::Node* node = findNodeByTag(&root, tag)) node->setPositionY(node->positionY() * heightScale);
}

// The tag is captured by value because the table keeps the function long after this call has
// returned.
Placement centreOf(int tag) {
    return [tag](engine::Node& root, engine::Size visible, float s) { centreTagged(root, tag, visible, s); };
}

// Acts on the root itself with a fixed scale and ignores the height scale, unlike centreOf, which
// moves a tagged node inside the file.
Placement atCentre(float scale) {
    return [scale](engine::Node& root, engine::Size visible, float) {
        root.setScale(scale);
        root.setPosition(visible.width / 2, visible.height / 2);
    };
}

// How each screen places its file (the screens' own code is the reference).
const std::map<std::string, Placement>& placements() {
    // Built on the first call and then shared. Scene_Preview::init relies on that, as it compares
    // an iterator from one call with the end() of another.
    static const std::map<std::string, Placement> table = {
        {"startScene/logoNode.csb",
         [](engine::Node& root, engine::Size visible, float s) {
             root.setScale(s);
             root.setPosition(visible.width * 0.5f, visible.height * 0.8f);
         }},
        {"startScene/buttonNode.csb",
         [](engine::Node& root, engine::Size, float s) {
             // Each button is scaled about its own place and only its y is moved; x can stay
             // because the fixed-width policy keeps the design width at 1080.
             for (int tag = 100; tag <= 103; ++tag)
                 if (engine::Node* b = findNodeByTag(&root, tag)) {
                     b->setScale(s);
                     b->setPositionY(b->positionY() * s);
                 }
         }},
        {"startScene/treatyLayer1.csb", centreOf(32)},
        {"startScene/treatyLayer2.csb", centreOf(32)},
        {"pauseLayer/pauseLayer.csb", centreOf(257)},
        {"pauseLayer/dyButton.csb", atCentre(1.0f)},
        {"overLayer/overLayer.csb",
         [](engine::Node& root, engine::Size, float s) {
             if (engine::Node* panel = findNodeByTag(&root, 282)) {
                 panel->setScale(s);
                 panel->setPositionY(panel->positionY() * s);
             }
         }},
        {"helpScene/helpLayer.csb",
         [](engine::Node& root, engine::Size visible, float s) {
             // The three parts follow different rules: 43 is moved but not scaled, 1423 is centred
             // at its own size, so centreTagged would not do for it, and 26 is both scaled and
             // moved.
             scaleY(root, 43, s);
             if (engine::Node* panel = findNodeByTag(&root, 1423)) panel->setPosition(visible.width / 2, visible.height / 2);
             if (engine::Node* pages = findNodeByTag(&root, 26)) {
                 pages->setScale(s);
                 pages->setPositionY(pages->positionY() * s);
             }
         }},
        {"shopScene/propUse/propUseLayer.csb", centreOf(77)},
        {"shopScene/shop/shopLayer1.csb", centreOf(139)},
        {"shopScene/shop/shopLayer3.csb", centreOf(139)},
        {"shopScene/shop/noticeLayer.csb", centreOf(748)},
        {"gameScene/gameLayer.csb",
         [](engine::Node& root, engine::Size, float s) {
             // Tags have a meaning within one file only: 100 and 101 are also used in
             // buttonNode.csb, where they are treated differently.
             for (int tag : {210, 100, 101}) scaleY(root, tag, s);
         }},
        {"gameScene/batterShow.csb",
         [](engine::Node& root, engine::Size visible, float) {
             engine::Node* picture = findNodeByTag(&root, 11);
             // Without the picture the width counts as 0 and the root lands on the right edge.
             // With a width of 400 and 1080 visible, x is 1080 - 320 = 760.
             float width = picture ? picture->contentSize().width : 0;
             root.setPosition(visible.width - width * 0.8f, visible.height * 0.8f);
             root.setScale(0.7f);
         }},
        {"gameScene/comboNum.csb", atCentre(1.0f)},
        {"kittyAction/kitty_01.csb",
         [](engine::Node& root, engine::Size visible, float) {
             root.setScale(0.5f);
             // The height is the window's, not the visible one as in the other entries: 1920 gives
             // y 192.
             root.setPosition(visible.width / 2, engine::Director::instance().winSize().height * 0.1f);
         }},
        {"birdFly/birdFly.csb", atCentre(0.6f)},
        {"crashEffect/goldCrashEffect.csb", atCentre(2.0f)},
        {"crashEffect/writeCrashEffect.csb", atCentre(2.0f)},
        {"crashEffect/pinkCrashEffect.csb", atCentre(2.0f)},
        {"crashEffect/redCrashEffect.csb", atCentre(2.0f)},
    };
    return table;
}

// Scene files carry the Japanese text pictures; the English twin of each has the same
// name under text/English/. Swapping them all shows what the English screens show.
void showEnglishPictures(engine::Node* node) {
    const std::string japanese = "text/Japanese/";
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        const std::string& path = sprite->picturePath();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. "text/Japanese/a.png" becomes "text/English/a.png".
        if (path.rfind(japanese, 0) == 0) {
            std::string english = "text/English/" + path.substr(japanese.size());
            // A picture without an English twin stays as it is.
            if (engine::FileUtils::instance().isFileExist(english)) sprite->setTexture(english);
        }
    }
    // Outside the sprite test, so that sprites below other kinds of node are reached too.
    for (const engine::Ref<engine::Node>& child : node->children()) showEnglishPictures(child.get());
}
}  // namespace

engine::Ref<engine::Scene> Scene_Preview::createScene(const std::string& path, int frame) {
    engine::Ref<Scene_Preview> layer = create(path, frame);
    if (!layer) return nullptr;
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<Scene_Preview> Scene_Preview::create(const std::string& path, int frame) {
    return engine::makeObject<Scene_Preview>(path, frame);
}

bool Scene_Preview::init(const std::string& path, int frame) {
    if (!Layer::init()) return false;
    engine::Ref<engine::Node> root = engine::SceneReader::createNode(path);
    // False makes createScene answer null, upon which PreviewApplication runs an empty scene.
    if (!root) return false;
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    // A soft neutral backdrop, so that light and dark content both read.
    engine::Ref<engine::Layout> backdrop = engine::Layout::create();
    backdrop->setContentSize(director.winSize());
    backdrop->setBackgroundColor(engine::Color3B{206, 200, 214});
    // At z-order -1 it is drawn beneath the root, which is added at the default 0.
    addChild(backdrop, -1);

    auto placement = placements().find(path);
    // The path must be spelled exactly as in the table; a leading "./" would already miss it.
    if (placement != placements().end()) placement->second(*root, visible, director.winSize().height / 1920);
    engine::Application* app = engine::Application::instance();
    // Without an application object the language is unknown and the file's own pictures stay.
    if (app && app->currentLanguage() != engine::LanguageType::Japanese) showEnglishPictures(root);
    addChild(root);
    // Posed now, not at the action's first step, so that the very first frame shows it.
    if (engine::Ref<engine::Timeline> timeline = engine::SceneReader::createTimeline(path)) {
        // Start and end are the same frame and looping is off, so the timeline has nowhere to go
        // and holds the pose.
        timeline->gotoFrameAndPlay(frame, frame, false);
        timeline->startWithTarget(root);
        timeline->step(0.0f);
    }
    return true;
}
