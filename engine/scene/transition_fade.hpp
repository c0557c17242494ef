// A scene change through black: the old scene fades out over the first half, the new
// one fades in over the second. The new scene enters when the transition starts and
// gets onEnterTransitionDidFinish() when it ends; the director then runs it alone.
#pragma once

#include "engine/scene/scene.hpp"

namespace engine {

class TransitionFade : public Scene {
public:
    static Ref<TransitionFade> create(float duration, Scene* next);
    std::string mainLayerName() const override;
    Scene* inScene() const { return m_in.get(); }
    // ... implementation details are the engine's
protected:
    Ref<Scene> m_in;
    Ref<Scene> m_out;
    float m_duration = 0;
};

}  // namespace engine
