// The program's command line as one struct: what the frame loop, the script player,
// the dumps and the desktop host need to know. Parsing checks every value before the
// first frame; it never exits by itself, the caller decides (runProgram exits 2).
// Not for the game's own settings: the game has none beyond the key-value store.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// "N:PATH" of --screenshot and --dump: a frame and the file to write at that frame.
struct FrameFile {
    long long frame = 0;
    std::string path;
};

struct WindowSize {
    int width = 0, height = 0;
};

/// "PATH@F" of --preview-file: a scene file shown at timeline frame F.
struct PreviewFile {
    std::string path;
    int frame = 0;
};

struct Options {
    // --- running ------------------------------------------------------------
    bool headless = false;
    bool realtime = false;
    bool renderAll = false;
    bool mute = false;
    bool verbose = false;
    /// Stop after this frame (none: run until quit).
    std::optional<long long> frames;
    std::optional<WindowSize> window;
    /// Empty: the default data dir ($XDG_DATA_HOME/mewlchime, else ~/.local/share/mewlchime).
    std::string dataDir;
    /// Empty: the built-in resource location.
    std::string resourcesDir;
    /// Two lower-case letters; empty: from the environment.
    std::string languageCode;
    /// Seconds since the epoch the game's clock starts at (none: the real time).
    std::optional<double> clockSeconds;

    // --- read by the desktop host -------------------------------------------
    std::string adServer;       // preset to the build setting
    std::string termsUrl;       // preset to the build setting
    std::string moreGamesUrl;   // preset to the build setting
    bool leaderboard = true;
    bool showAdSlots = false;

    // --- driving ------------------------------------------------------------
    std::string scriptPath;
    std::string recordPath;
    std::string replayPath;
    bool autoplay = false;

    // --- looking inside -----------------------------------------------------
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> dumps;
    std::string eventsPath;
    bool printStore = false;
    std::string dumpFilePath;
    std::optional<PreviewFile> preview;

    bool help = false;

    Options();
};

struct OptionsResult {
    Options options;
    /// Empty when the command line is good; else one line naming the option and what it expects.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments that follow the program name. Accepts "--name value" and
/// "--name=value". "--help" anywhere wins over every error (options.help is set and
/// the rest is not checked).
OptionsResult parseOptions(const std::vector<std::string>& args);
OptionsResult parseOptions(int argc, char** argv);

/// The text --help prints: every option with its value and meaning.
std::string optionsHelp();

}  // namespace engine
