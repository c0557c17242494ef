// Fixtures for the game's tests: a store in a fresh temporary data dir, and a headless
// engine with the game's resources, a silent audio engine and a recording host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/recording_host.hpp"

/// A fresh, empty data dir for each test; the shared store opens in it.
class StoreFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path m_dataDir;
};

/// The engine as the game runs it headless, at a window of the given size, with the
/// device language given by code. The hub is rebuilt for every test.
class GameFixture : public StoreFixture {
protected:
    void SetUp() override { startEngine(540, 960, "en"); }
    void TearDown() override;
    void startEngine(int width, int height, const std::string& languageCode);
    /// Runs n frames of the director (actions, schedules, scene changes).
    void stepFrames(int n);

    RecordingHost m_host;
};
