/*
 * Keeps the player's records in the key-value store and the last run in memory. Best values are
 * stored as decimal text and parsed by readNumber(), which gives them 64 bits; prop counts and the
 * game count are stored as integers. A finished run passes through addGameScore(), which writes
 * only what it beats.
 */
#include "core/data_game.hpp"

#include <cstdio>
#include <string>

#include "engine/store/key_value_store.hpp"

namespace {
const char* const kBestScore = "BestScore";
const char* const kBestHeight = "BestHeight";
const char* const kGameCount = "gameCount";
// The position here is the slot number: propKey() and getGameShopProp() both depend on this order.
const char* const kPropKeys[5] = {"goldPropNum", "writePropNum", "pinkPropNum", "redPropNum", "bridPropNum"};

// Returns null for a kind without a stock, such as black; modifyGameShopProp() then leaves the
// store alone.
const char* propKey(KindsOfBell kind) {
    switch (kind) {
        case KindsOfBell::gold: return kPropKeys[0];
        case KindsOfBell::write: return kPropKeys[1];
        case KindsOfBell::pink: return kPropKeys[2];
        case KindsOfBell::red: return kPropKeys[3];
        case KindsOfBell::brid: return kPropKeys[4];
        default: return nullptr;
    }
}

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

void storeNumber(const char* key, long long value) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "%lld", value);
    store().setStringForKey(key, text);
}
}  // namespace

Data_Game::Data_Game() : lastHeight(0), lastScore(0) {}

// One optional sign, then digits up to the end: "-42" gives -42, while "12a" or a leading space
// gives -2. Text without any digits, even a lone sign, gives 0.
std::int64_t Data_Game::readNumber(const char* text) {
    if (!text) return -1;
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Stored bests are plain decimals; a damaged one may overflow, which wraps as the
    // 64-bit accumulation always has (unsigned here, so the wrap is well defined).
    std::uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    if (*p != '\0') return -2;
    return static_cast<std::int64_t>(negative ? 0u - value : value);
}

void Data_Game::addGameScore(long long height, long long score) {
    lastHeight = height;
    lastScore = score;
    std::string bestScoreText = store().getStringForKey(kBestScore, "");
    std::string bestHeightText = store().getStringForKey(kBestHeight, "");
    std::int64_t bestScore = readNumber(bestScoreText.c_str());
    std::int64_t bestHeight = readNumber(bestHeightText.c_str());
    // Height and score are judged separately, so a run may raise just one. An equal value is not
    // written again, and a damaged entry, read as -2, gives way to any run from 0 up.
    if (bestHeight < height) storeNumber(kBestHeight, height);
    if (bestScore < score) storeNumber(kBestScore, score);
}

long long* Data_Game::getHightestScore() {
    long long* record = new long long[2];
    // Height comes first and score second; callers rely on the index.
    record[0] = readNumber(store().getStringForKey(kBestHeight, "").c_str());
    record[1] = readNumber(store().getStringForKey(kBestScore, "").c_str());
    return record;
}

void Data_Game::modifyGameShopProp(int delta, KindsOfBell kind) {
    const char* key = propKey(kind);
    if (!key) return;
    // 32-bit sum as stored; a hand-edited count near the limit wraps instead of overflowing.
    unsigned sum = static_cast<unsigned>(store().getIntegerForKey(key, 0)) + static_cast<unsigned>(delta);
    // Negative deltas work through the same wrap: 3 plus -1 is 2 after the conversion back.
    store().setIntegerForKey(key, static_cast<int>(sum));
}

int* Data_Game::getGameShopProp() {
    int* counts = new int[5];
    for (int slot = 0; slot < 5; ++slot) counts[slot] = store().getIntegerForKey(kPropKeys[slot], 0);
    return counts;
}

int Data_Game::getPlayGameCount() { return store().getIntegerForKey(kGameCount, 0); }

// Stores the constant 1 rather than adding to the value, so repeated calls change nothing.
void Data_Game::setPlayGameCount() { store().setIntegerForKey(kGameCount, 1); }
