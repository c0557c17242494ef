// The game's scrolling scenery: a tall sky picture (with the town at its foot) behind a
// layer of houses. While the kitty climbs both slide down a step a frame; at the end of
// a run they come back up. The climb is measured by the hub's backgroundOffset, which
// only this scenery moves. The houses themselves and the sky elements are added by
// Background_House, which derives from this layer.
#pragma once

#include <cstdint>

#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"

class Layer_Background : public engine::Layer {
public:
    /// A layer with its background already built (createBackground), or null.
    static engine::Ref<Layer_Background> create();

    /// Builds the tall background ("background/backgroundNode.csb" holding a still
    /// BackgroundNode without house) at z-order -1 and the empty house container at
    /// z-order 10. A missing scene file leaves an empty node in its place. Call once.
    void createBackground();
    /// One climb frame: while the hub's backgroundOffset is above kClimbEnd, the
    /// background slides down 3840 / houseTopY points (over one frame) and the offset
    /// follows. At or past kClimbEnd nothing moves.
    void movebackground();
    /// One frame of the end-of-run descent: the background comes back up 20 points, or,
    /// once the offset is within one step of home, snaps home (offset 10.0, position
    /// (0, 0)). stage is set to the stage of the new offset (see stageOfOffset).
    void moveBackgroundDown(std::int32_t& stage);

    /// The scenery stage of a climb offset: the truncation of (|offset| + 960) / 1920,
    /// held to 0..4 (0 houses, 1 mountain, 2 clouds, 3 moon, 4 universe).
    static std::int32_t stageOfOffset(double offset);

    /// The offset the climb scrolls to (it may end a little past it).
    static constexpr double kClimbEnd = -7680.0;

    engine::Sprite* houseLayer = nullptr;
    engine::Node* backgroundScene = nullptr;

private:
    bool m_warnedNoHouseTop = false;
};
