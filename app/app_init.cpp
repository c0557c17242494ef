#include "app/app_init.hpp"

#include "app/game_application.hpp"
#include "engine/base/log.hpp"

extern "C" void mewlchime_app_init(void* /*env*/, void* /*caller*/) {
    engine::log::info("main", "app init: creating the application");
    new GameApplication();   // the one application object; never deleted by the game
}
