// The game scene's scenery: the scrolling background of Layer_Background with the
// buildings and the kitty's house in its house layer, turned into scenery stages as the
// kitty climbs (0 houses, 1 mountain, 2 clouds, 3 moon, 4 universe), each with its sky
// elements: snow, stars and meteors as particle systems owned here, clouds and planets
// as drifting sprites owned by layerElement. At the end of a run it scrolls everything
// back down to the ground. Lives as long as its game scene, which drives it frame by
// frame (setAddBackground while climbing, backgroundElementDown during the descent).
#pragma once

#include <cstdint>

#include "engine/actions/action.hpp"
#include "engine/base/ref_vector.hpp"
#include "engine/particles/particle_system.hpp"
#include "scenery/layer_background.hpp"
#include "scenery/layer_element.hpp"

class Background_House : public Layer_Background {
public:
    /// A new background (the sky, layerElement at z-order 200, no houses yet), or null.
    static engine::Ref<Background_House> create();
    bool init() override;

    /// Once, right after create: adds the buildings ("background/buildingNode.csb", z 100)
    /// and the house ("background/houseNode.csb", z 110, English name plate in English)
    /// to houseLayer, and measures the hub's houseTopY from the tall building (tag 212)
    /// and houseStep from it. Missing content logs one line and takes the design's
    /// measure (960) so that the scenery still scrolls. A second call is ignored.
    void addMoveBackgroundHouse();
    /// One climb frame at the given stage (0..4): houses and background scroll, and the
    /// stage's sky elements come. Any other stage does nothing at all.
    void setAddBackground(char climbStage);
    /// While the hub's backgroundOffset is above -7680, the houses move 2 points down.
    void movebackgroundHouse();
    /// One frame of the end-of-run descent: the listed particles go at once, the drifting
    /// sprites fly out (once), and the background and houses come back up; the houses
    /// snap home (houseOffset 10.0) once within one houseStep of it.
    void backgroundElementDown();
    /// Removes every listed particle system from its parent and empties the list.
    void cleanParticleSystemQuad();

    // Stage operations, called by setAddBackground each frame of their stage.
    /// Stage 1: the snow, on entering.
    void addMountainElement();
    /// Stage 2: on entering the white and gold stars come and the snow fades out; a
    /// cloud drifts down every 100 frames from the first.
    void addCloudsElement();
    /// Stage 3: a meteor every 60 frames from the first.
    void addMoonElement();
    /// Stage 4: the blue stars on entering; a planet every 100 frames from the 101st.
    void addUniverseElement();

    /// Fades particle out over 5 s and then removes it; it is unlisted at once.
    void removeElement(engine::ParticleSystem* particle);
    /// Removes node from its parent, and from the list if it is listed.
    void removePart(engine::Node* node);
    void addStarElement();
    void addStarWrite();
    void addStarGold();
    void addStarBlue();
    /// A meteor crosses from just off the right edge, somewhere in the upper half, to
    /// the lower left in 5 s, then removes itself. It is listed while it flies, so the
    /// end of a run takes it away with the other particles.
    void addMeteor();

    double houseOffset = 0.0;
    engine::Node* buildingNode = nullptr;
    double houseStep = 0.0;
    std::int32_t elementTimer = 0;
    std::int32_t descentFrames = 0;
    bool stageEntered = false;
    std::int32_t stage = 0;
    engine::RefVector<engine::ParticleSystem> particles;
    Layer_Element* layerElement = nullptr;

private:
    /// Loads a particle file, tags, places and adds it at z and lists it; null (logged
    /// by the loader) when the file does not load.
    engine::ParticleSystem* addListedParticle(const char* file, int tag, engine::Vec2 position, int z);
    /// Runs actions then a call-back to removePart on node.
    void runThenRemove(engine::Node* node, engine::Ref<engine::FiniteTimeAction> action);
    void settleHousesHome();
};
