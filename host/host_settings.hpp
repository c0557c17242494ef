// Addresses the game reaches outside itself. They default to the build's settings;
// the host may override them at start (the desktop host does from its command line).
#pragma once

#include <string>

struct HostSettings {
    std::string adServer;
    std::string termsUrl;
    std::string moreGamesUrl;
};

HostSettings& hostSettings();
