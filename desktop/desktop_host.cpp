/*
 * Answers the game's host calls on the desktop. call() routes by class name, then by method name:
 * class A sets the ad flags, class B serves the leaderboard and web pages. Pages end in
 * openInBrowser(), which starts a child process or, when headless, only logs. call() returns false
 * just for a class or method it does not know; a refused argument still counts as handled.
 */
#include "desktop/desktop_host.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "desktop/leaderboard.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"

extern char** environ;

namespace {
const char* const kTag = "host";
}

DesktopHost::DesktopHost(DesktopHostOptions options) : m_options(std::move(options)) {}
DesktopHost::~DesktopHost() = default;

bool DesktopHost::isOpenableUrl(const std::string& url) {
    std::string lower;
    // Only the first 8 characters are lowered, the length of the longer scheme, so an upper-case
    // scheme passes too while the address itself stays unchanged.
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    // A host must follow the scheme: a bare scheme, or one followed at once by a path, query or
    // fragment, is refused.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and fail
    // the comparison with the space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool DesktopHost::call(const HostCall& call, bool* boolResult) {
    const std::string& m = call.method;
    if (call.className == "A") {
        if (m == "initAds") engine::log::info(kTag, "ads ready (the desktop shows none)");
        else if (m == "showBannerTopAds") m_ads.bannerTop = true;
        else if (m == "closeBannerTopAds") m_ads.bannerTop = false;
        else if (m == "showBannerBottomAds") m_ads.bannerBottom = true;
        else if (m == "closeBannerBottomAds") m_ads.bannerBottom = false;
        else if (m == "showInterstitialAds") m_ads.interstitial = true;
        else if (m == "closeInterstitialAds") m_ads.interstitial = false;
        else return false;
        engine::log::debug(kTag, m);
        return true;
    }
    if (call.className != "B") return false;
    if (m == "getGooglePlay") {
        if (boolResult) *boolResult = m_options.leaderboardOn;
        return true;
    }
    if (m == "showRank") {
        showLeaderboard();
        return true;
    }
    if (m == "saveGameData") {
        // The types are tested first because std::get throws on a mismatch; a call of another
        // shape records nothing.
        if (call.args.size() == 2 && std::holds_alternative<int>(call.args[0]) &&
            std::holds_alternative<std::string>(call.args[1]))
            submitScore(std::get<int>(call.args[0]), std::get<std::string>(call.args[1]));
        return true;
    }
    if (m == "openUrl") {
        const std::string* url = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
        if (!url || !isOpenableUrl(*url)) {
            engine::log::warn(kTag, "refused to open an address that is not a plain http or https URL");
            return true;
        }
        openInBrowser(*url);
        return true;
    }
    if (m == "openMoreGame") {
        if (isOpenableUrl(m_options.moreGamesUrl)) openInBrowser(m_options.moreGamesUrl);
        else engine::log::warn(kTag, "the more-games address is not an http or https URL");
        return true;
    }
    return false;
}

void DesktopHost::openInBrowser(const std::string& target) {
    if (m_options.headless) {
        engine::log::info(kTag, "would open " + target);
        return;
    }
    // An argument vector, never a shell: the address may have come from a server.
    std::string program = "xdg-open";
    // posix_spawnp takes a non-const argument vector, so the address is copied into a writable
    // string that lives until the call returns.
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The result is an error number, with 0 for success; success means that the child was started,
    // not that the page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::log::warn(kTag, "cannot start xdg-open to open " + target);
        return;
    }
    // xdg-open hands the page to the browser and returns soon; reap it off the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void DesktopHost::submitScore(int board, const std::string& value) {
    Leaderboard(Leaderboard::defaultPath()).submit(board, value);
}

void DesktopHost::showLeaderboard() {
    Leaderboard board(Leaderboard::defaultPath());
    std::string page = engine::FileUtils::instance().writablePath() + "leaderboard.html";
    if (!board.writePage(page)) return;
    // This address is built here and goes straight to openInBrowser(); isOpenableUrl() would
    // refuse it, since it accepts only http and https.
    openInBrowser("file://" + page);
}
