// The desktop program's host activity: what a phone's host app does for the game, done
// on the desktop. No third-party ads: the banner and interstitial state is kept and
// logged (and drawn as translucent slots with --show-ad-slots); a local leaderboard in
// the store's database; web pages in the user's browser through xdg-open.
#pragma once

#include <memory>
#include <string>

#include "host/host_activity.hpp"

struct DesktopHostOptions {
    bool leaderboardOn = true;
    bool showAdSlots = false;
    /// Headless runs open no browser (the page is only logged).
    bool headless = false;
    std::string moreGamesUrl;
};

struct AdSlots {
    bool bannerTop = false;
    bool bannerBottom = false;
    bool interstitial = false;
};

class DesktopHost : public HostActivity {
public:
    explicit DesktopHost(DesktopHostOptions options);
    ~DesktopHost() override;
    bool call(const HostCall& call, bool* boolResult) override;

    const AdSlots& adSlots() const { return m_ads; }
    const DesktopHostOptions& options() const { return m_options; }

    /// Only http and https addresses with a host part, free of spaces and control characters.
    static bool isOpenableUrl(const std::string& url);

private:
    void openInBrowser(const std::string& target);
    void submitScore(int board, const std::string& value);
    void showLeaderboard();

    DesktopHostOptions m_options;
    AdSlots m_ads;
};
