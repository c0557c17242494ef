// Feeds arbitrary bytes to the particle-file parser: it must answer settings or an
// error, never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/particles/particle_file_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ParticleParseResult result = engine::ParticleFileParser::parse(text);
    if (!result.settings == result.error.empty()) __builtin_trap();
    if (result.settings && (result.settings->totalParticles < 1 ||
                            result.settings->totalParticles > engine::ParticleSettings::kMaxParticles))
        __builtin_trap();
    return 0;
}
