/*
 * Copies the key-value store into a JSON object and writes such an object back. Both directions go
 * key by key through the store's own interface, so restoring leaves a key the snapshot lacks as it
 * was. Booleans, fractions, nulls and nested values in a snapshot are passed over.
 */
#include "engine/runtime/store_snapshot.hpp"

#include <limits>
#include <cstdint>
#include <variant>

#include "engine/base/log.hpp"
#include "engine/store/key_value_store.hpp"

namespace engine {

nlohmann::json storeSnapshot(KeyValueStore& store) {
    nlohmann::json snapshot = nlohmann::json::object();
    for (const auto& [key, value] : store.all()) {
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) snapshot[key] = *number;
        else snapshot[key] = std::get<std::string>(value);
    }
    return snapshot;
}

void restoreStore(KeyValueStore& store, const nlohmann::json& snapshot) {
    if (!snapshot.is_object()) return;
    for (const auto& [key, value] : snapshot.items()) {
        if (value.is_string()) {
            store.setStringForKey(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // The JSON library keeps unsigned and signed integers apart, so each is compared in
            // its own type before the narrowing to int. 3000000000 is above 2147483647, so it is
            // stored as the text "3000000000".
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                store.setIntegerForKey(key, value.get<int>());
            } else {
                log::warn("replay", "'" + key + "' = " + value.dump() + " is beyond the store's integers; kept as text");
                store.setStringForKey(key, value.dump());
            }
        }
    }
}

}  // namespace engine
