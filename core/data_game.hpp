// The records kept between launches (best score and height, whether the terms were
// accepted, the prop stock) in the engine's key-value store, and the last finished run
// for the game-over screen. Owned by the hub for the life of the process; this is the
// only code that reads or writes the store's keys.
#pragma once

#include <cstdint>

#include "core/kinds_of_bell.hpp"

class Data_Game {
public:
    Data_Game();

    /// Remembers the run and raises the stored best values it beats.
    void addGameScore(long long height, long long score);
    /// New record {best height, best score}; the caller releases it with delete[].
    long long* getHightestScore();
    /// This object: lastHeight and lastScore are the last finished run.
    Data_Game* getGameScore() { return this; }
    /// Adds delta to the stock of a prop kind (1, 2, 3, 4 or 6); other kinds do nothing.
    void modifyGameShopProp(int delta, KindsOfBell kind);
    /// New array of the five stock counts in slot order; released with delete[].
    int* getGameShopProp();
    int getPlayGameCount();
    void setPlayGameCount();

    /// Reads a stored best: null -1, a stray character -2, else the signed decimal value.
    static std::int64_t readNumber(const char* text);

    std::int64_t lastHeight;
    std::int64_t lastScore;
};
