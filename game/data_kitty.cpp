/*
 * Loads the kitty's figure into a holder sprite and changes its pose by sending one timeline to
 * different frame ranges. createKitty sets up the timeline and holder that the other two methods
 * use; before it they only store their value. Size is set on the figure and mirroring on the
 * holder, so turning the kitty leaves its size alone.
 */
#include "game/data_kitty.hpp"

#include "core/dispatch.hpp"
#include "core/load_scene_file.hpp"
#include "engine/base/log.hpp"
#include "engine/scenefile/scene_reader.hpp"

namespace {

struct Pose {
    int code;
    int startFrame;
    int endFrame;
    bool loop;
    bool halfSpeed;   // only ever sets half speed; nothing sets it back
};

// Searched by code, not by index: there is no code 2, so the positions do not match the codes.
constexpr Pose kPoses[] = {
    {0, 85, 100, true, false},
    {1, 20, 45, true, true},
    {3, 65, 80, false, true},
    {4, 50, 60, true, false},
    {5, 0, 15, true, true},
};

}  // namespace

engine::Ref<Data_Kitty> Data_Kitty::create() { return engine::makeObject<Data_Kitty>(); }

bool Data_Kitty::init() { return Node::init(); }

engine::Sprite* Data_Kitty::createKitty() {
    const std::string file = engine::formatText("kittyAction/kitty_%02d.csb", int(Dispatch::createDispatch()->kittySkin));
    engine::Ref<engine::Node> figure = loadSceneFile(file);
    timeline = engine::SceneReader::createTimeline(file);
    if (timeline) {
        timeline->gotoFrameAndPlay(20, 45, true);
        figure->runAction(timeline);
    }
    figure->setScale(0.5f);
    figure->setTag(100);

    // The catch tests measure the kitty by this frame, not by the animated figure.
    engine::Ref<engine::Sprite> measure = engine::Sprite::createWithSpriteFrameName("kittyAction01_01.png");
    // The factor matches the 0.5 scale of the figure.
    Dispatch::createDispatch()->kittySize = measure->contentSize() * 0.5f;

    engine::Ref<engine::Sprite> made = engine::Sprite::create();
    holder = made.get();
    holder->addChild(figure);
    // From here the child list keeps the holder alive; the raw pointer relies on that once made is
    // gone.
    addChild(holder);
    return holder;
}

void Data_Kitty::setKittyAction(std::int8_t code) {
    action = code;
    if (!timeline) return;
    for (const Pose& pose : kPoses) {
        if (pose.code != code) continue;
        if (pose.halfSpeed) timeline->setTimeSpeed(0.5f);
        // Starts at the first frame even when the same pose is already playing.
        timeline->gotoFrameAndPlay(pose.startFrame, pose.endFrame, pose.loop);
        return;
    }
}

void Data_Kitty::setKittyDirection(std::int8_t d) {
    facing = d;
    // d is the x scale itself, so 0 would leave the kitty without width.
    if (holder) holder->setScale(float(d), 1.0f);
}
