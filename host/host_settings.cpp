/*
 * Holds the one shared settings object, filled from the build's constants on first use.
 */
#include "host/host_settings.hpp"

#include "build_settings.hpp"

HostSettings& hostSettings() {
    static HostSettings settings{build_settings::kAdServer, build_settings::kTermsUrl, build_settings::kMoreGamesUrl};
    return settings;
}
