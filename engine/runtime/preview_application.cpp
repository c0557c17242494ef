#include "engine/runtime/preview_application.hpp"

#include "engine/app/view.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scenefile/scene_reader.hpp"

namespace engine {
namespace {

/// Whether some node of the tree draws left of or below the root's origin.
bool reachesBelowOrigin(const Node& node) {
    const Size size = node.contentSize();
    if (size.width > 0 && size.height > 0) {
        for (Vec2 corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
            const Vec2 world = node.convertToWorldSpace(corner);
            if (world.x < -0.5f || world.y < -0.5f) return true;
        }
    }
    for (const Ref<Node>& child : node.children())
        if (reachesBelowOrigin(*child)) return true;
    return false;
}

}  // namespace

bool PreviewApplication::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    if (!director.view()) director.setView(View::createWithRect("Mewlchime preview", Rect(0, 0, 540, 960), 1.0f));
    director.view()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FixedWidth);
    director.setAnimationInterval(1.0 / 60.0);
    Ref<Scene> scene = Scene::create();
    Ref<Node> root = SceneReader::createNode(m_file.path);
    Ref<Timeline> timeline = root ? SceneReader::createTimeline(m_file.path) : nullptr;
    if (root && timeline) {
        // A screen's layout spreads up and right from its origin; a figure (a kitty, a
        // bell) is drawn around its origin, to be placed by code: show it in the middle.
        if (reachesBelowOrigin(*root))
            root->setPosition(director.visibleSize().width / 2, director.visibleSize().height / 2);
        scene->addChild(root);
        root->runAction(timeline);
        timeline->gotoFrameAndPause(m_file.frame);
    } else {
        log::warn("preview", "showing an empty scene: '" + m_file.path + "' does not load");
    }
    director.runWithScene(scene);
    return true;
}

void PreviewApplication::applicationDidEnterBackground() { Director::instance().stopAnimation(); }
void PreviewApplication::applicationWillEnterForeground() { Director::instance().startAnimation(); }

}  // namespace engine
