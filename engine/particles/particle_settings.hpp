// The emitter settings of a particle system, as a particle file (docs/formats.md) gives
// them or as code sets them. Plain values; times in seconds, lengths in design units,
// angles in degrees, colours as 0..1 reals.
#pragma once

#include <string>

#include "engine/base/geometry.hpp"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ParticleColor&) const = default;
};

struct ParticleSettings {
    static constexpr int kMaxParticles = 10000;

    int totalParticles = 100;        // most alive at once, 1..kMaxParticles
    float emissionRate = 100;        // particles a second (a file without the key: total / life)
    float duration = -1;             // seconds of emitting; -1 endless
    float life = 1, lifeVariance = 0;
    float startSize = 10, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;   // endSize -1: keep the start size
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;        // 0 to the right, counter-clockwise
    Vec2 gravity;
    Vec2 positionVariance;
    float startSpin = 0, startSpinVariance = 0; // clockwise, as node rotations
    float endSpin = 0, endSpinVariance = 0;
    std::string texture;                        // resource path; empty: untextured squares
    bool additive = false;
};

}  // namespace engine
