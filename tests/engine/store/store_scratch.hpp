// A fresh folder for one test's database files, removed afterwards, and a log capture
// that keeps the store's warnings and errors.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.hpp"

class StoreScratch : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mewlchime-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

public:
    std::string path(const std::string& name = "store.sqlite3") const { return (m_dir / name).string(); }

    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// Files of the folder whose names start with prefix.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::filesystem::path m_dir;
};

/// Collects the lines logged at warn level or above while alive.
class ProblemLines {
public:
    ProblemLines()
        : m_capture([this](engine::log::Level level, std::string_view tag, std::string_view message) {
              if (level >= engine::log::Level::Warn) m_lines.push_back(std::string(tag) + ": " + std::string(message));
          }) {}
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    engine::log::Capture m_capture;
};
