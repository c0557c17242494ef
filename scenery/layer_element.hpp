// The sky's drifting sprites: clouds (the cloud stage) and planets (the universe stage)
// that drift down past the kitty while it climbs, and shoot up past it while the scenery
// scrolls back down at the end of a run. A child of Background_House (z-order 200).
// Each sprite is a child of this layer (z-order 50) and listed in `effects` until its
// move ends, when it removes itself. Positions are in the director's visible size (W, H);
// every random draw comes from lrand48(), in the order the operations below give.
#pragma once

#include "engine/base/ref_vector.hpp"
#include "engine/scene/node.hpp"
#include "engine/sprites/sprite.hpp"

class Layer_Element : public engine::Node {
public:
    static engine::Ref<Layer_Element> create();
    bool init() override;

    /// A cloud "background/clould/k.png", k = lrand48() mod 5 + 1, starts above the top
    /// (H x 1.25) and drifts 1.5 x H down in 10 s. Cloud 1 (the wide one) goes somewhere
    /// in the middle half of the width (a second draw), the others at the left or the
    /// right edge (a second draw picks which).
    void addCloudEffectsUp();
    /// As addCloudEffectsUp, but from below the bottom (H x -0.25) up 1.5 x H in 1 s.
    void addCloudEffectsDown();
    /// A planet "background/gameBackground/planetk.png", k = lrand48() mod 3 + 3, at a
    /// scale of 0.2 to 0.5 (a second draw) and an x across the width (a third draw),
    /// starts above the top and drifts 1.5 x H down in 10 s.
    void addPlanetEffectsUp();
    /// As addPlanetEffectsUp, but from below the bottom up 1.5 x H in 1 s.
    void addPlanetEffectsDown();
    /// Sends every listed sprite up and out: its own move stops and it rises 1.5 x H in
    /// 1 s, then removes itself. Acts the first time only (upStopped).
    void stopEffectsUp();
    /// The end of a sprite's move: unlists it and removes it from its parent. A sprite
    /// that is not listed is still removed; null does nothing.
    void removeEffectsFun(engine::Object* sprite);

    engine::RefVector<engine::Sprite> effects;
    bool upStopped = false;

private:
    void addCloud(float startY, float riseY, float seconds);
    void addPlanet(float startY, float riseY, float seconds);
    /// Runs the move by (0, dy) over seconds, then removeEffectsFun, on sprite.
    void runDrift(engine::Sprite* sprite, float dy, float seconds);
};
