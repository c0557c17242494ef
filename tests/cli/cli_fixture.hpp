// Runs the built program through its command line, in a fresh folder per test.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace cli {
namespace fs = std::filesystem;


struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// A fresh folder for each test, holding the data dir and whatever the run writes.
class Cli : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mewlchime-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path file(const std::string& name) const { return m_dir / name; }

    fs::path writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }

    /// Runs the program headless in the test's data dir (unless args choose another).
    Outcome run(std::vector<std::string> args, bool ownDataDir = true) const {
        if (ownDataDir) {
            // The house ad is asked of a closed port on this machine, never of the network.
            args.insert(args.begin(), {"--headless", "--data-dir", file("data").string(), "--ad-server",
                                       "http://127.0.0.1:9"});
        }
        std::string command = std::string("SDL_AUDIODRIVER=dummy ") + quoted(MEWLCHIME_BINARY);
        for (const std::string& arg : args) command += " " + quoted(arg);
        command += " >" + quoted(file("stdout").string()) + " 2>" + quoted(file("stderr").string());
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = readText(file("stdout"));
        outcome.err = readText(file("stderr"));
        return outcome;
    }

    fs::path m_dir;
};

/// The --events trail written to path, one object a line.
inline std::vector<nlohmann::json> readEvents(const fs::path& path) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(readText(path));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line, nullptr, false));
    return events;
}

}  // namespace cli
