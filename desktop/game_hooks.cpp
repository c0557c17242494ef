/*
 * Fills the runtime's hooks with the game's functions. configureHost() copies the command-line
 * options into the shared host settings and into a new DesktopHost, then registers that host as
 * the host activity and, when asked, puts the ad overlay on the director.
 */
#include "desktop/game_hooks.hpp"

#include <memory>

#include "app/app_init.hpp"
#include "app/preview_application.hpp"
#include "desktop/ad_slots_overlay.hpp"
#include "desktop/desktop_host.hpp"
#include "engine/scene/director.hpp"
#include "game/autoplay.hpp"
#include "host/host_settings.hpp"
#include "host/native_home.hpp"

namespace {
// Owns the host. setHostActivity() and the overlay get only its raw pointer, so it has to stay
// alive as long as either can use it.
std::unique_ptr<DesktopHost> g_host;

void configureHost(const engine::Options& options) {
    HostSettings& settings = hostSettings();
    settings.adServer = options.adServer;
    settings.termsUrl = options.termsUrl;
    settings.moreGamesUrl = options.moreGamesUrl;

    DesktopHostOptions host;
    host.leaderboardOn = options.leaderboard;
    host.showAdSlots = options.showAdSlots;
    host.headless = options.headless;
    host.moreGamesUrl = options.moreGamesUrl;
    g_host = std::make_unique<DesktopHost>(host);
    setHostActivity(g_host.get());
    if (options.showAdSlots) engine::Director::instance().setOverlay(AdSlotsOverlay::create(g_host.get()));
}
}  // namespace

engine::RuntimeHooks makeGameHooks() {
    engine::RuntimeHooks hooks;
    hooks.configure = configureHost;
    hooks.appInit = [] { mewlchime_app_init(nullptr, nullptr); };
    // A JNI entry point called straight from C++, with null for the Java environment and object.
    hooks.home = [] { Java_com_trevix_mewlchime_AppActivity_home(nullptr, nullptr); };
    hooks.previewInit = [](const engine::PreviewFile& file) { new PreviewApplication(file.path, file.frame); };
    hooks.autoplay = makeAutoplay;
    return hooks;
}
