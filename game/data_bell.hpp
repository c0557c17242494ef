// The bell factory: makes the nodes of the bell layer (bells, flying saucers, birds) and
// the catch effects, and starts their motions. It keeps no nodes of its own besides the
// timeline of the last bird; whatever it makes belongs to the caller (not yet added to
// any parent). Building it measures the bell for the hub's bellSize.
//
// Motions run on the nodes they move and stop with them. A saucer's patrol is started by
// a completion callback that reaches this factory through a weak reference: once the
// factory is gone a saucer simply stays where its first move left it.
#pragma once

#include "core/kinds_of_bell.hpp"
#include "engine/base/geometry.hpp"
#include "engine/scene/node.hpp"
#include "engine/scenefile/timeline.hpp"
#include "engine/sprites/sprite.hpp"

class Data_Bell : public engine::Node {
public:
    /// A new factory (bird frames added to the frame cache, bellSize measured), or null.
    static engine::Ref<Data_Bell> create();
    /// Adds "birdFly/FlyBrid0.plist" to the frame cache and sets the hub's bellSize to
    /// the size of the frame "bell1.png" x 0.6 ((0, 0) when that frame is missing; the
    /// frame cache has logged it). False only when the node set-up fails.
    bool init() override;

    /// A new bell sprite of kind, scaled 0.6 and hanging from its top edge (anchor
    /// (0.5, 1)). Below climb level 5 (from the hub's backgroundOffset) it shows
    /// "bell<kind>.png" with tag kind; from level 5 on it is a saucer "ufo<kind>.png" with
    /// tag kind + 100, a black kind being drawn as gold (tag 101). Never null; an unknown
    /// frame leaves it blank (logged by the frame cache).
    engine::Ref<engine::Sprite> setBellKind(KindsOfBell kind);
    /// Places bell at position and starts its idle motion: a bell (tag below 100) swings
    /// between 30 and -30 degrees, 2 s each way, for ever; a saucer draws its crossing
    /// time (one lrand48 draw, 1.00 to 1.99 s), flies to the right end of its patrol and
    /// then calls moveRecycl. A null bell is ignored.
    void setBellAction(engine::Node* bell, engine::Vec2 position);
    /// A saucer's endless patrol at its current y between x = its content width and
    /// x = visible width - content width, each leg taking a newly drawn time (one
    /// lrand48 draw, 1.00 to 1.99 s). A null node is ignored.
    void moveRecycl(engine::Node* node);
    /// A new bird from "birdFly/birdFly.csb" (scale 0.6, tag 6) flapping through frames
    /// 0 to 35 at double speed, looping (timeline action tag 100, kept in birdTimeline).
    /// A file that does not load gives an empty node with the same scale and tag, so the
    /// run goes on without the picture (the loader has logged the file).
    engine::Ref<engine::Node> setBrid();
    /// A caught bird's fall: its part tagged 40 grows to scale 1.5 and the bird moves down
    /// by the visible height in 2 s. A null bird is ignored; a bird with no node tagged 40
    /// only falls.
    void setCrashBird(engine::Node* bird);
    /// A new catch effect of kind (the white, pink and red kinds have their own; every
    /// other value the gold one), scaled 2.0 and playing frames 0 to 25 once. The caller
    /// places it, adds it and removes it. A file that does not load gives an empty node.
    engine::Ref<engine::Node> setCrashEffect(KindsOfBell kind);

    /// The timeline of the bird made last (null before the first bird, or when the bird
    /// file has no timeline).
    engine::Ref<engine::Timeline> birdTimeline;
};
