/*
 * Turns the game's requests into HostCall records and passes them to the installed host, writing
 * each request to the event log as well. The void calls are logged before the host is asked, so
 * they appear in the log even when no host is installed or the method is not found.
 */
#include "host/java_c.hpp"

#include "engine/base/event_log.hpp"
#include "host/host_activity.hpp"

namespace {
HostActivity* g_host = nullptr;

const char* const kActivity = "A";
const char* const kActivityBase = "B";

// False covers both a missing host and a failed lookup; result is then not to be relied on.
bool callHost(HostCall call, bool* result = nullptr) {
    HostActivity* host = hostActivity();
    return host && host->call(call, result);
}

void logCall(const char* method, nlohmann::json args) {
    engine::EventLog::instance().emit("host", method, {{"args", std::move(args)}});
}

// For methods of the game's activity class that take no arguments, return nothing and are not
// called on an instance.
void activityCall(const char* method) {
    logCall(method, nlohmann::json::array());
    callHost(HostCall{kActivity, method, "()V", false, {}});
}
}  // namespace

HostActivity* hostActivity() { return g_host; }
void setHostActivity(HostActivity* host) { g_host = host; }

void Java_C::initAds() { activityCall("initAds"); }
void Java_C::showBannerTopAds() { activityCall("showBannerTopAds"); }
void Java_C::closeBannerTopAds() { activityCall("closeBannerTopAds"); }
void Java_C::showBannerBottomAds() { activityCall("showBannerBottomAds"); }
void Java_C::closeBannerBottomAds() { activityCall("closeBannerBottomAds"); }
void Java_C::showInterstitialAds() { activityCall("showInterstitialAds"); }
void Java_C::closeInterstitialAds() { activityCall("closeInterstitialAds"); }

bool Java_C::getGooglePlay() {
    bool usable = false;
    // Resets the flag on failure, so that only a completed call can answer true. The log entry
    // follows the call because it includes the result.
    if (!callHost(HostCall{kActivityBase, "getGooglePlay", "()Z", true, {}}, &usable)) usable = false;
    engine::EventLog::instance().emit("host", "getGooglePlay", {{"args", nlohmann::json::array()}, {"result", usable}});
    return usable;
}

void Java_C::showRank() {
    logCall("showRank", nlohmann::json::array());
    callHost(HostCall{kActivityBase, "showRank", "()V", true, {}});
}

void Java_C::saveGameData(int board, const std::string& value) {
    logCall("saveGameData", nlohmann::json::array({board, value}));
    callHost(HostCall{kActivityBase, "saveGameData", "(ILjava/lang/String;)V", true, {board, value}});
}

void Java_C::openUrl(const std::string& url) {
    logCall("openUrl", nlohmann::json::array({url}));
    callHost(HostCall{kActivityBase, "openUrl", "(Ljava/lang/String;)V", false, {url}});
}

void Java_C::openMoreGame() {
    logCall("openMoreGame", nlohmann::json::array());
    callHost(HostCall{kActivityBase, "openMoreGame", "()V", false, {}});
}
