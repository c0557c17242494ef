/*
 * Logs the host's home event, then stops the music only if a Dispatch already exists, so none is
 * created here.
 */
#include "host/native_home.hpp"

#include "core/dispatch.hpp"
#include "core/music_game.hpp"
#include "engine/base/event_log.hpp"

extern "C" void Java_com_trevix_mewlchime_AppActivity_home(void* /*env*/, void* /*activity*/) {
    engine::EventLog::instance().emit("host", "home", {{"args", nlohmann::json::array()}});
    if (Dispatch::exists()) Dispatch::createDispatch()->musicGame->stopMusic();
}
