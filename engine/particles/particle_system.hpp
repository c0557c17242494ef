// A particle system: a node that emits particles by its emitter settings (from a
// particle file, docs/formats.md, or from code) and draws each as a textured square.
//
// Space: particles live in the system's own space and are emitted around its origin,
// so moving the system moves the particles it has already emitted. Opacity: each
// particle's alpha is scaled by the opacity the system is drawn with (a fade-to on a
// cascading parent or on the system fades them all).
// Timing: the system steps from its own per-frame update while it is in the running
// scene. Each step first ages and moves the particles alive (removing those whose life
// is over), then emits: emissionRate particles a second, as many whole ones as the time
// has earned, while fewer than totalParticles are alive. After `duration` seconds of
// emitting (-1: never) the system stops emitting; its particles live on to their end.
// Randomness: from a generator of the system's own, seeded from a counter of systems
// made, so a run is repeatable and the game's own random draws are never touched.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/particles/particle_settings.hpp"
#include "engine/scene/node.hpp"

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    /// A system with the default settings (an untextured puff), emitting at once.
    static Ref<ParticleSystem> create();
    /// From a particle file (each file is read and checked once). A missing or broken file
    /// logs one line naming the file and the fault, and answers null.
    static Ref<ParticleSystem> create(const std::string& particleFile);
    static Ref<ParticleSystem> createWithSettings(const ParticleSettings& settings);
    bool init() override;
    bool init(const ParticleSettings& settings);

    /// The parsed settings of a particle file (cached), or null after logging the fault.
    static std::shared_ptr<const ParticleSettings> loadSettings(const std::string& particleFile);
    /// Forgets the parsed files.
    static void purgeCache();

    const ParticleSettings& settings() const { return m_settings; }
    const std::string& file() const { return m_file; }
    void setLife(float seconds) { m_settings.life = seconds; }
    float life() const { return m_settings.life; }
    void setLifeVar(float seconds) { m_settings.lifeVariance = seconds; }
    float lifeVar() const { return m_settings.lifeVariance; }
    /// Clamped to 1..ParticleSettings::kMaxParticles; the extra particles of a smaller
    /// total go at once.
    void setTotalParticles(int total);
    int totalParticles() const { return m_settings.totalParticles; }
    void setEmissionRate(float perSecond) { m_settings.emissionRate = perSecond > 0 ? perSecond : 0; }
    float emissionRate() const { return m_settings.emissionRate; }
    void setDuration(float seconds) { m_settings.duration = seconds; }
    void setBlendAdditive(bool additive) { m_settings.additive = additive; }
    void setTexture(Texture* texture);
    Texture* texture() const { return m_texture.get(); }

    /// Stops emitting (the particles alive live on).
    void stopSystem() { m_active = false; }
    /// Removes every particle and starts emitting afresh.
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t particleCount() const { return m_particles.size(); }

    void update(float dt) override;
    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    ParticleSystem() = default;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    struct Particle {
        Vec2 position, velocity;
        ParticleColor color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };

    float spread();   // uniform in [-1, 1]
    void emitOne();
    void ageParticles(float dt);

    ParticleSettings m_settings;
    std::string m_file;
    Ref<Texture> m_texture;
    std::vector<Particle> m_particles;
    std::mt19937 m_random;
    double m_emitDebt = 0;
    double m_elapsed = 0;
    bool m_active = true;
};

}  // namespace engine
