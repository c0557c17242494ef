#include "core/dispatch.hpp"

#include "core/data_game.hpp"
#include "core/music_game.hpp"
#include "engine/app/application.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "host/java_c.hpp"

Dispatch* Dispatch::s_dispatch = nullptr;

Dispatch* Dispatch::createDispatch() {
    if (!s_dispatch) {
        // The constructor asks for the hub itself (the sound player reads the switch),
        // so the pointer is stored before the build steps run.
        s_dispatch = new Dispatch();
    }
    return s_dispatch;
}

Dispatch::Dispatch()
    : propKind(0), soundOn(true), gamePaused(false), firstCatchDone(false), kittySkin(1), backgroundOffset(0.0),
      houseTopY(0.0f), dataGame(nullptr), musicGame(nullptr), language(2), shownHeight(0), lastAdMinute(-15),
      minutesSinceAd(15), currentScreen(0) {
    s_dispatch = this;
    // 1. The layer base; the measured sizes start at zero.
    Layer::init();
    bellSize = engine::Size(0, 0);
    kittySize = engine::Size(0, 0);
    // 2.
    currentScreen = 0;
    gamePaused = false;
    kittySkin = 1;
    backgroundOffset = 0.0;
    houseTopY = 0.0f;
    propKind = 0;
    shownHeight = 0;
    minutesSinceAd = 15;
    lastAdMinute = -15;
    // 3.
    setLanguage();
    // 4.
    dataGame = new Data_Game();
    musicGame = new Music_Game();
    // 5. Digit, bell and saucer frames come from these sheets on every later screen.
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("number/scoreNum.plist");
    frames.addSpriteFramesWithFile("drop/bell.plist");
    frames.addSpriteFramesWithFile("drop/ufo.plist");
    // 6.
    soundOn = true;
    firstCatchDone = false;
    // 7. Loaded once only so that their pictures are in the texture cache; the nodes go.
    for (const char* file : {"background/background.csb", "background/backgroundNode.csb",
                             "background/buildingNode.csb", "overLayer/light.csb", "overLayer/overLayer.csb"}) {
        engine::Ref<engine::Node> warm = engine::SceneReader::createNode(file);
        (void)warm;
    }
    // 8.
    Java_C::initAds();
}

Dispatch::~Dispatch() = default;

void Dispatch::destroyForTests() {
    if (!s_dispatch) return;
    delete s_dispatch->dataGame;
    delete s_dispatch->musicGame;
    s_dispatch->release();
    s_dispatch = nullptr;
}

std::int8_t Dispatch::setLanguage() {
    engine::Application* app = engine::Application::instance();
    bool japanese = app && app->currentLanguage() == engine::LanguageType::Japanese;
    language = japanese ? 1 : 2;
    return language;
}

void Dispatch::setScore(long long height, long long score) { dataGame->addGameScore(height, score); }

long long* Dispatch::getHightestScore() { return dataGame->getHightestScore(); }

Data_Game* Dispatch::getGameScore() { return dataGame->getGameScore(); }

std::int32_t Dispatch::getCrashScore(int combo, KindsOfBell kind) {
    // Plain 32-bit products, as the score table always was; computed unsigned so that a
    // huge combo wraps instead of being undefined.
    auto times = [combo](std::int32_t points) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(points) * static_cast<std::uint32_t>(combo));
    };
    switch (kind) {
        case KindsOfBell::gold: return times(propKind == 1 ? 500 : 100);
        case KindsOfBell::write: return times(300);
        case KindsOfBell::pink: return times(200);
        case KindsOfBell::red: return times(500);
        case KindsOfBell::black: return -500;
        case KindsOfBell::brid: return 0;
    }
    return 0;
}

void Dispatch::modifyGameShopProp(int delta, KindsOfBell kind) { dataGame->modifyGameShopProp(delta, kind); }

int* Dispatch::getGameShopProp() { return dataGame->getGameShopProp(); }
