// The key-value store as one JSON object (integers as numbers, strings as strings):
// what --print-store prints, what a --record file keeps of the store as the run began,
// and what --replay writes back into a fresh data dir.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore;

/// Every key and value of store, keys in order.
nlohmann::json storeSnapshot(KeyValueStore& store);
/// Sets every key of snapshot (an object of integers and strings) in store. Integers
/// beyond the store's int range are kept as text, with one warning each.
void restoreStore(KeyValueStore& store, const nlohmann::json& snapshot);

}  // namespace engine
