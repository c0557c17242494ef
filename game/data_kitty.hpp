// The kitty figure: its animated scene file inside an empty holder sprite, and the
// poses it plays. The holder is what moves and what is mirrored; its position is the
// kitty's position everywhere in the game. Steering is Layer_Kitty's job, not this one's.
#pragma once

#include <cstdint>

#include "engine/scene/node.hpp"
#include "engine/scenefile/timeline.hpp"
#include "engine/sprites/sprite.hpp"

class Data_Kitty : public engine::Node {
public:
    /// A new Data_Kitty with nothing in it yet (call createKitty), or null.
    static engine::Ref<Data_Kitty> create();
    bool init() override;

    /// Builds the figure from "kittyAction/kitty_%02d.csb" of the hub's kittySkin (scene
    /// node scaled 0.5, tag 100, standing pose playing), measures the hub's kittySize, and
    /// answers the holder, which this node owns as its child. A scene file that does not
    /// load leaves an empty holder (the loader has logged which file), never null.
    /// Call once.
    engine::Sprite* createKitty();
    /// Stores code in action and plays its pose: 0 landing, 1 standing, 3 take-off or
    /// catch, 4 fast climb, 5 falling; any other code is only stored. Poses 1, 3 and 5
    /// switch the timeline to half speed for good.
    void setKittyAction(std::int8_t code);
    /// Stores d in facing and scales the holder to (d, 1): -1 mirrors the kitty.
    void setKittyDirection(std::int8_t d);

    std::int8_t action = 0;
    std::int8_t facing = 0;
    /// Runs on the scene node; kept so that a finished once-play can be started again.
    engine::Ref<engine::Timeline> timeline;
    engine::Sprite* holder = nullptr;
};
