/*
 * Turns emitter settings into moving squares. Settings read from a file are parsed once into a
 * cache, and init() copies them into the node, so a setter changes one system and not the cached
 * entry. After that update() drives the state: ageParticles() frees places in m_particles,
 * emitOne() fills them from a single sequence of random draws, and draw() just reads the result.
 * Rates of change are fixed at birth, so a new life or emission setting leaves the particles
 * already alive as they are.
 */
#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"
#include "engine/particles/particle_file_parser.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scenefile/content_file.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180;

// The wrapper separates two cases: no entry means the file was not tried yet, an entry holding
// null means it was tried and failed.
struct CachedFile {
    std::shared_ptr<const ParticleSettings> settings;   // null: the file is broken
};

// Built on the first call, so it does not depend on the order in which static objects are set up.
std::map<std::string, CachedFile>& fileCache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

// The first system gets 0x5EED0000, the second 0x5EED0001. The order in which systems are
// initialised therefore decides what each one looks like.
std::uint32_t nextSeed() {
    static std::uint32_t systems = 0;
    return 0x5EED0000u + systems++;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping comes first so the rounded value fits a byte: 0.5 gives 127.5 and so 128, and 1.7 gives
// 255.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

}  // namespace

Ref<ParticleSystem> ParticleSystem::create() { return makeObject<ParticleSystem>(); }

Ref<ParticleSystem> ParticleSystem::create(const std::string& particleFile) {
    std::shared_ptr<const ParticleSettings> settings = loadSettings(particleFile);
    if (!settings) return nullptr;
    Ref<ParticleSystem> system = createWithSettings(*settings);
    // Set after creation, so a system made straight from settings keeps an empty name and
    // describe() leaves the file out.
    if (system) system->m_file = particleFile;
    return system;
}

Ref<ParticleSystem> ParticleSystem::createWithSettings(const ParticleSettings& settings) {
    return makeObject<ParticleSystem>(settings);
}

bool ParticleSystem::init() { return init(ParticleSettings{}); }

bool ParticleSystem::init(const ParticleSettings& settings) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_settings = settings;
    // Settings made in code have not been through the parser's checks, so the total is limited
    // here too: 0 becomes 1, and 50000 becomes kMaxParticles.
    m_settings.totalParticles = std::clamp(m_settings.totalParticles, 1, ParticleSettings::kMaxParticles);
    // update() stops emitting at the total, so with this space set aside the vector does not
    // reallocate while it runs.
    m_particles.reserve(static_cast<std::size_t>(m_settings.totalParticles));
    m_random.seed(nextSeed());
    // With an empty path m_texture stays null, and draw() takes the untextured branch.
    if (!m_settings.texture.empty()) setTexture(TextureCache::instance().addImage(m_settings.texture));
    scheduleUpdate();
    return true;
}

std::shared_ptr<const ParticleSettings> ParticleSystem::loadSettings(const std::string& particleFile) {
    auto& cache = fileCache();
    // A hit may be a null entry, so a broken file is not read or logged again until purgeCache()
    // is called.
    if (auto it = cache.find(particleFile); it != cache.end()) return it->second.settings;
    CachedFile entry;
    ContentFileText text = readContentFile(particleFile, ParticleFileParser::kMaxFileBytes);
    // Holds the read error at first; if the text could be read but not parsed, the parser's
    // message replaces it.
    std::string error = text.error;
    if (text.text) {
        ParticleParseResult parsed = ParticleFileParser::parse(*text.text);
        if (parsed.settings) entry.settings = std::make_shared<const ParticleSettings>(*parsed.settings);
        else error = parsed.error;
    }
    if (!entry.settings) log::warn("particles", formatText("%s: %s", particleFile.c_str(), error.c_str()));
    cache.emplace(particleFile, entry);
    return entry.settings;
}

// Systems already made are not affected, since they hold their own copy, and a caller's shared
// pointer keeps its settings alive.
void ParticleSystem::purgeCache() { fileCache().clear(); }

// A smaller total cuts from the back of the vector. With 80 alive and a new total of 30, the last
// 50 go; these need not be the youngest, because ageParticles() reorders the vector.
void ParticleSystem::setTotalParticles(int total) {
    m_settings.totalParticles = std::clamp(total, 1, ParticleSettings::kMaxParticles);
    if (m_particles.size() > static_cast<std::size_t>(m_settings.totalParticles))
        m_particles.resize(static_cast<std::size_t>(m_settings.totalParticles));
    m_particles.reserve(static_cast<std::size_t>(m_settings.totalParticles));
}

void ParticleSystem::setTexture(Texture* texture) { m_texture = texture; }

// The generator is not seeded again, so the new run continues the random sequence instead of
// repeating the first run.
void ParticleSystem::resetSystem() {
    m_particles.clear();
    m_emitDebt = 0;
    m_elapsed = 0;
    m_active = true;
}

float ParticleSystem::spread() {
    // 24 bits of the generator give an exact float in [0, 1).
    const float unit = static_cast<float>(m_random() >> 8) / 16777216.0f;
    // Maps [0, 1) to [-1, 1): a draw of 0x80000000 gives a unit of 0.5 and a result of 0. Each
    // call uses up one draw.
    return unit * 2 - 1;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    ageParticles(dt);
    if (!m_active) return;
    const std::size_t total = static_cast<std::size_t>(m_settings.totalParticles);
    // The fraction carries over between steps. At 100 a second and a dt of 1/60, a step earns
    // about 1.67: the first emits one and keeps 0.67, the second reaches 2.33 and emits two.
    m_emitDebt += static_cast<double>(dt) * m_settings.emissionRate;
    while (m_emitDebt >= 1 && m_particles.size() < total) {
        emitOne();
        // Paid even when emitOne() drops a particle with no life, so the loop ends whatever the
        // life settings are.
        m_emitDebt -= 1;
    }
    // A full system does not save up particles for a burst when room comes.
    if (m_particles.size() >= total) m_emitDebt = std::min(m_emitDebt, 1.0);
    m_elapsed += dt;
    // Tested after emitting, so the step that crosses the duration still emits for its whole dt,
    // and a duration of 0 gets one step of emission.
    if (m_settings.duration >= 0 && m_elapsed >= m_settings.duration) m_active = false;
}

void ParticleSystem::ageParticles(float dt) {
    const Vec2 gravity = m_settings.gravity;
    std::size_t i = 0;
    while (i < m_particles.size()) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter to the picture: fill the hole with the last one.
            p = m_particles.back();
            m_particles.pop_back();
            // The index stays put because the particle moved into this place has not been aged in
            // this step yet.
            continue;
        }
        // Velocity changes before position, so gravity already affects the movement of the same
        // step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Held at zero because the last step can overshoot. Colours may drift past 0..1 here;
        // channel() clamps them when drawing.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// Makes 17 random draws for a particle, or 16 when endSize is negative. Adding, removing or
// reordering a draw changes the look of every seeded run.
void ParticleSystem::emitOne() {
    const ParticleSettings& s = m_settings;
    const float life = s.life + s.lifeVariance * spread();
    // Every draw is made whatever the outcome, so one odd particle shifts no other.
    Particle p;
    p.position = Vec2{s.positionVariance.x * spread(), s.positionVariance.y * spread()};  // braces: draws in order
    const float angle = (s.angle + s.angleVariance * spread()) * kDegrees;
    const float speed = s.speed + s.speedVariance * spread();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // Braces evaluate their items from left to right, so the draws go to r, g, b, a in that order.
    const ParticleColor start{clamp01(s.startColor.r + s.startColorVariance.r * spread()),
                              clamp01(s.startColor.g + s.startColorVariance.g * spread()),
                              clamp01(s.startColor.b + s.startColorVariance.b * spread()),
                              clamp01(s.startColor.a + s.startColorVariance.a * spread())};
    const ParticleColor end{clamp01(s.endColor.r + s.endColorVariance.r * spread()),
                            clamp01(s.endColor.g + s.endColorVariance.g * spread()),
                            clamp01(s.endColor.b + s.endColorVariance.b * spread()),
                            clamp01(s.endColor.a + s.endColorVariance.a * spread())};
    const float startSize = std::max(0.0f, s.startSize + s.startSizeVariance * spread());
    const float endSize = s.endSize < 0 ? startSize : std::max(0.0f, s.endSize + s.endSizeVariance * spread());
    const float startSpin = s.startSpin + s.startSpinVariance * spread();
    const float endSpin = s.endSpin + s.endSpinVariance * spread();
    // A variance larger than the life can bring it to zero or below. Leaving here keeps the
    // divisions below from dividing by zero.
    if (life <= 0) return;
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = ParticleColor{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                                 (end.a - start.a) / life};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    p.timeToLive = life;
    m_particles.push_back(p);
}

void ParticleSystem::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    if (m_particles.empty() || opacity == 0) return;
    const Color3B tint = color();
    const BlendMode blend = m_settings.additive ? BlendMode::Additive : BlendMode::Normal;
    Quad quad;
    // Texture v runs downwards, so the two bottom corners take v = 1.
    quad.uv[0] = Vec2(0, 1);
    quad.uv[1] = Vec2(1, 1);
    quad.uv[2] = Vec2(0, 0);
    quad.uv[3] = Vec2(1, 0);
    for (const Particle& p : m_particles) {
        const float half = p.size / 2;
        if (half <= 0) continue;
        // Clockwise spin, as node rotations.
        const float c = std::cos(p.rotation * kDegrees) * half, s = std::sin(p.rotation * kDegrees) * half;
        // At 90 degrees c is 0 and s is half, so right becomes (0, -half): the right edge now
        // points down, a clockwise quarter turn.
        const Vec2 right(c, -s), up(s, c);
        quad.corners[0] = world.apply(p.position - right - up);
        quad.corners[1] = world.apply(p.position + right - up);
        quad.corners[2] = world.apply(p.position - right + up);
        quad.corners[3] = world.apply(p.position + right + up);
        // The node's colour tints r, g and b, while opacity scales alpha alone: an alpha of 128 at
        // opacity 128 gives 128 * 128 / 255 = 64.
        const Color4B colour{static_cast<std::uint8_t>(channel(p.color.r) * tint.r / 255),
                             static_cast<std::uint8_t>(channel(p.color.g) * tint.g / 255),
                             static_cast<std::uint8_t>(channel(p.color.b) * tint.b / 255),
                             static_cast<std::uint8_t>(channel(p.color.a) * opacity / 255)};
        if (colour.a == 0) continue;
        if (m_texture) context.drawTexturedQuad(*m_texture, quad, colour, blend);
        else context.drawColoredQuad(quad.corners, colour);
    }
}

void ParticleSystem::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["particles"] = m_particles.size();
    if (!m_file.empty()) out["file"] = m_file;
}

}  // namespace engine
