// The house ad of the start scene: one per process, asked of the ad server, shown with
// a close button, opening its link when tapped.
#pragma once

#include "engine/scene/scene.hpp"

class JAds : public engine::Layer {
public:
    static engine::Ref<JAds> create();
    bool init() override;
    /// Adds this layer to host at z-order 50 and sends the ad request.
    void loadAd(engine::Layer* host);
};
