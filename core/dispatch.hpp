// The hub every screen reaches: the state that outlives a scene (the run's prop, the
// sound switch, the language, the pause flag, the climb offset, sizes measured once,
// the interstitial clock, which screen is up) and the two long-lived services, the
// records and the sound player. Built on the first createDispatch() (by the loading
// scene) and never released. Screens ask createDispatch() each time; none keeps it.
#pragma once

#include <cstdint>

#include "core/kinds_of_bell.hpp"
#include "engine/scene/scene.hpp"

class Data_Game;
class Music_Game;

class Dispatch : public engine::Layer {
public:
    /// The hub, built on the first call.
    static Dispatch* createDispatch();

    /// Japanese device -> 1, any other -> 2; stores and answers the code.
    std::int8_t setLanguage();
    void setScore(long long height, long long score);
    /// New record {best height, best score}; the caller releases it with delete[].
    long long* getHightestScore();
    Data_Game* getGameScore();
    /// Points for catching a bell of kind at the given combo (32-bit products).
    std::int32_t getCrashScore(int combo, KindsOfBell kind);
    void modifyGameShopProp(int delta, KindsOfBell kind);
    /// New array of the five prop counts in slot order; released with delete[].
    int* getGameShopProp();

    /// Whether the hub has been built (the host's notifications may come before it is).
    static bool exists() { return s_dispatch != nullptr; }
    /// Forgets the hub (tests only: the game never releases it).
    static void destroyForTests();

    std::int32_t propKind;
    engine::Size bellSize;
    engine::Size kittySize;
    bool soundOn;
    bool gamePaused;
    bool firstCatchDone;
    std::int8_t kittySkin;
    double backgroundOffset;
    float houseTopY;
    Data_Game* dataGame;
    Music_Game* musicGame;
    std::int8_t language;
    std::int32_t shownHeight;
    std::int32_t lastAdMinute;
    std::int32_t minutesSinceAd;
    std::int32_t currentScreen;

    ~Dispatch() override;

private:
    Dispatch();
    static Dispatch* s_dispatch;
};
