// Feeds arbitrary bytes to the scene-file parser: it must answer a record or an error,
// never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scenefile/scene_file_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SceneParseResult result = engine::SceneFileParser::parse(text);
    // Exactly one of the two is set.
    if (!result.file == result.error.empty()) __builtin_trap();
    return 0;
}
