// Particle-file text (an XML property list, docs/formats.md) to emitter settings, with
// every key's type and range checked. Pure: no files, no log lines; the caller names the
// file and logs. Safe on any input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/particle_settings.hpp"

namespace engine {

struct ParticleParseResult {
    /// The settings; empty when the text breaks a rule.
    std::optional<ParticleSettings> settings;
    /// When settings is empty: where and what, e.g. "life: expected a number" or
    /// "line 4: XML error: ...".
    std::string error;
};

class ParticleFileParser {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static ParticleParseResult parse(std::string_view text);
};

}  // namespace engine
