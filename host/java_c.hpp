// The game's calls into the host activity: ads, the leaderboard, web pages and the
// more-games page. Stateless; every call is on the frame loop's thread. A failed
// lookup does nothing (getGooglePlay then answers false); showing or closing twice
// is harmless (the host keeps the state).
#pragma once

#include <string>

class Java_C {
public:
    static void initAds();
    static void showBannerTopAds();
    static void closeBannerTopAds();
    static void showBannerBottomAds();
    static void closeBannerBottomAds();
    static void showInterstitialAds();
    static void closeInterstitialAds();
    /// Whether the leaderboard is usable.
    static bool getGooglePlay();
    static void showRank();
    /// board 0: the run's height, 1: its score; value in decimal.
    static void saveGameData(int board, const std::string& value);
    static void openUrl(const std::string& url);
    static void openMoreGame();
};
