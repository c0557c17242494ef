// A scene change through black: the old scene fades out over the first half, the new
// one fades in over the second. The new scene enters when the transition starts and
// gets onEnterTransitionDidFinish() when it ends; the director then runs it alone.
//
// The director drives it: it hands over the outgoing scene when the transition starts
// (setOutgoing), and the transition tells the director when its time is up. The
// outgoing scene keeps running under the black until the end, then exits (and is
// cleaned up when it left the scene stack). Neither scene is a child of the transition.
#pragma once

#include "engine/scene/scene.hpp"

namespace engine {

class TransitionFade : public Scene {
public:
    /// Null (logged) when next is null.
    static Ref<TransitionFade> create(float duration, Scene* next);
    using Scene::init;
    bool init(float duration, Scene* next);
    std::string mainLayerName() const override;
    Scene* inScene() const { return m_in.get(); }
    Scene* outScene() const { return m_out.get(); }
    float duration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    /// Set by the director just before the transition enters.
    void setOutgoing(Scene* out, bool cleanupOut);
    /// Ends the transition now: the outgoing scene exits, the incoming one has finished
    /// entering. Called at the end of the duration, or early by the director when the
    /// scene changes again meanwhile. Does nothing the second time.
    void complete();

    void onEnter() override;
    void visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity) override;

protected:
    Ref<Scene> m_in;
    Ref<Scene> m_out;
    float m_duration = 0;

private:
    void advance(float dt);
    /// Opacity of the black quad now (0..255).
    std::uint8_t blackness() const;

    double m_elapsed = 0;
    bool m_cleanupOut = false;
    bool m_finished = false;
};

}  // namespace engine
