/*
 * Turns the command line into an Options value, driven by one table whose rows hold an option's
 * name, value placeholder, help text and an apply function that checks the text and stores it.
 * parseOptions walks the arguments from left to right, finds the row, gathers the value and calls
 * apply, stopping at the first error text. Rules that span several options run in checkTogether
 * after the loop, when the single values are known to be good. optionsHelp prints from the same
 * table, so a new row is parsed and listed without further code. Errors travel as strings, with
 * empty meaning success.
 */
#include "engine/runtime/options.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>

#include "build_settings.hpp"
#include "engine/runtime/value_text.hpp"

namespace engine {
namespace {

constexpr long long kMostFrames = 1'000'000'000'000LL;
constexpr int kSmallestWindow = 16;
constexpr int kLargestWindow = 8192;
constexpr int kLastPreviewFrame = 1'000'000;
constexpr double kLatestClock = 1e11;   // some 3000 years from now
// Column where the meanings start in the help text; kHelpWidth is the full line width, which
// leaves 72 characters for the meaning beside a name that fits its column.
constexpr std::size_t kHelpIndent = 28;
constexpr std::size_t kHelpWidth = 100;

/// Answers an error text (empty: accepted).
using Apply = std::function<std::string(Options&, const std::string& value)>;

// One row of the option table. Whether value is null decides if the parser consumes a value, and
// repeatable lifts the check against giving an option twice.
struct OptionSpec {
    const char* name;
    const char* value;   // placeholder in --help; null: a switch that takes no value
    const char* meaning;
    bool repeatable;
    Apply apply;
};

std::string expected(const char* option, const char* what, const std::string& got) {
    return std::string(option) + " expects " + what + ", got '" + got + "'";
}

// The pointer to member is captured by the returned function, so one helper serves every plain
// switch. The value is ignored because the parser has already refused one for a switch.
Apply setFlag(bool Options::*flag) {
    return [flag](Options& options, const std::string&) {
        options.*flag = true;
        return std::string();
    };
}

Apply setPath(const char* option, std::string Options::*field) {
    return [option, field](Options& options, const std::string& value) {
        // An empty value can arrive as "--script=". It is refused because an empty path in Options
        // stands for an option that was not given.
        if (value.empty()) return expected(option, "a file or directory name", value);
        options.*field = value;
        return std::string();
    };
}

Apply setUrl(const char* option, std::string Options::*field) {
    return [option, field](Options& options, const std::string& value) {
        // 7 and 8 are the lengths of the two prefixes, so a bare scheme with nothing after it is
        // refused. The comparison is case-sensitive.
        const bool http = value.rfind("http://", 0) == 0 && value.size() > 7;
        const bool https = value.rfind("https://", 0) == 0 && value.size() > 8;
        if (!http && !https) return expected(option, "an http:// or https:// address", value);
        options.*field = value;
        return std::string();
    };
}

/// "N:PATH" with N >= 1.
Apply addFrameFile(const char* option, std::vector<FrameFile> Options::*list) {
    return [option, list](Options& options, const std::string& value) {
        // Splits at the first colon, so the path may hold more of them: "12:a:b.png" is frame 12
        // and path "a:b.png". A missing colon or an empty path is refused below.
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos || colon + 1 == value.size())
            return expected(option, "FRAME:PATH (a frame from 1, a colon, a file name)", value);
        // The lower bound of 1 refuses frame 0, as frames are counted from 1. The view into value
        // is cut before the colon and copies nothing.
        std::optional<long long> frame = parseWholeNumber(std::string_view(value).substr(0, colon), 1, kMostFrames);
        if (!frame) return expected(option, "FRAME:PATH with a whole frame number from 1", value);
        (options.*list).push_back({*frame, value.substr(colon + 1)});
        return std::string();
    };
}

std::string applyFrames(Options& options, const std::string& value) {
    std::optional<long long> frames = parseWholeNumber(value, 1, kMostFrames);
    if (!frames) return expected("--frames", "a whole number of frames from 1", value);
    options.frames = *frames;
    return {};
}

std::string applyWindow(Options& options, const std::string& value) {
    // Either case of the separator works: "540X960" splits at index 3 into 540 and 960.
    const std::size_t x = value.find_first_of("xX");
    const char* what = "WIDTHxHEIGHT in pixels, each from 16 to 8192 (e.g. 540x960)";
    if (x == std::string::npos) return expected("--window", what, value);
    std::optional<long long> w = parseWholeNumber(std::string_view(value).substr(0, x), kSmallestWindow, kLargestWindow);
    std::optional<long long> h = parseWholeNumber(std::string_view(value).substr(x + 1), kSmallestWindow, kLargestWindow);
    if (!w || !h) return expected("--window", what, value);
    // Both numbers lie between 16 and 8192 here, so the narrowing to int loses nothing. The option
    // is stored after both halves have passed, so a bad height leaves no half-set window.
    options.window = WindowSize{static_cast<int>(*w), static_cast<int>(*h)};
    return {};
}

std::string applyLanguage(Options& options, const std::string& value) {
    // The unsigned char parameter matters: isalpha is undefined for negative values, which bytes
    // above 127 would give where char is signed.
    const bool letters = value.size() == 2 && std::all_of(value.begin(), value.end(), [](unsigned char c) {
        return std::isalpha(c) != 0;
    });
    if (!letters) return expected("--language", "a two-letter language code (ja, en, fr, zh, ...)", value);
    options.languageCode = value;
    // Stores lower case whatever was typed, so "JA" becomes "ja" and code that compares the field
    // need not fold case.
    for (char& c : options.languageCode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {};
}

std::string applyClock(Options& options, const std::string& value) {
    std::optional<double> seconds = parseDecimal(value);
    if (!seconds || *seconds < 0 || *seconds > kLatestClock)
        return expected("--clock", "seconds since the epoch (a number from 0)", value);
    options.clockSeconds = *seconds;
    return {};
}

std::string applyLeaderboard(Options& options, const std::string& value) {
    if (value != "on" && value != "off") return expected("--leaderboard", "on or off", value);
    options.leaderboard = value == "on";
    return {};
}

std::string applyPreview(Options& options, const std::string& value) {
    // Splits at the last '@', so "a@b@12" is path "a@b" at frame 12. A file name that itself holds
    // an '@' therefore needs an explicit @FRAME after it.
    const std::size_t at = value.rfind('@');
    // Without an '@' the whole value is the path and the timeline is held at frame 0.
    PreviewFile preview{value, 0};
    if (at != std::string::npos) {
        std::optional<long long> frame = parseWholeNumber(std::string_view(value).substr(at + 1), 0, kLastPreviewFrame);
        if (!frame) return expected("--preview-file", "PATH@FRAME with a timeline frame from 0", value);
        preview = {value.substr(0, at), static_cast<int>(*frame)};
    }
    // Catches both an empty value and one such as "@5", whose path part is empty.
    if (preview.path.empty()) return expected("--preview-file", "a scene file, optionally with @FRAME", value);
    options.preview = preview;
    return {};
}

// Built on the first call and constant afterwards, so pointers to its rows stay valid. The order
// of the rows is the order in the help text.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = {
        {"--headless", nullptr, "no window and no audio device; the fixed 1/60 s step, run as fast as it goes", false,
         setFlag(&Options::headless)},
        {"--frames", "N", "stop after frame N (exit code 0)", false, applyFrames},
        {"--realtime", nullptr, "pace a headless run at 60 frames a second of wall-clock time", false,
         setFlag(&Options::realtime)},
        {"--render-all", nullptr, "draw every frame of a headless run (for benchmarks)", false,
         setFlag(&Options::renderAll)},
        {"--window", "WxH", "window size in pixels (default 540x960); the design width stays 1080", false, applyWindow},
        {"--data-dir", "DIR",
         "where the key-value store and the writable directory live; created when missing "
         "(default $XDG_DATA_HOME/mewlchime, else ~/.local/share/mewlchime)",
         false, setPath("--data-dir", &Options::dataDir)},
        {"--resources", "DIR", "read the game's resources from DIR instead of the built-in location", false,
         setPath("--resources", &Options::resourcesDir)},
        {"--language", "CODE", "the device language as a two-letter code (ja, en, fr, zh, ...)", false, applyLanguage},
        {"--clock", "SECONDS",
         "start the game's clock at this many seconds since the epoch (local time by TZ); it then "
         "advances exactly 1/60 s a frame",
         false, applyClock},
        {"--ad-server", "URL", "base address of the house-ad server", false, setUrl("--ad-server", &Options::adServer)},
        {"--terms-url", "URL", "the terms-of-use page", false, setUrl("--terms-url", &Options::termsUrl)},
        {"--more-games-url", "URL", "the more-games page", false, setUrl("--more-games-url", &Options::moreGamesUrl)},
        {"--leaderboard", "on|off", "whether the host's leaderboard reports itself usable (default on)", false,
         applyLeaderboard},
        {"--show-ad-slots", nullptr, "draw the places where the host's ads would be", false,
         setFlag(&Options::showAdSlots)},
        {"--mute", nullptr, "start with the audio engine silent (the game's sound switch is untouched)", false,
         setFlag(&Options::mute)},
        {"--script", "FILE", "read input events from FILE: lines 'FRAME EVENT ARGS...'", false,
         setPath("--script", &Options::scriptPath)},
        {"--autoplay", nullptr, "a built-in player takes the touches", false, setFlag(&Options::autoplay)},
        {"--record", "FILE", "write every input event of the run to FILE, replayable with --replay", false,
         setPath("--record", &Options::recordPath)},
        {"--replay", "FILE", "play back a --record file with the options it was made with", false,
         setPath("--replay", &Options::replayPath)},
        {"--screenshot", "N:PATH", "write frame N, as shown, to a PNG of the window size (repeatable)", true,
         addFrameFile("--screenshot", &Options::screenshots)},
        {"--dump", "N:PATH", "write the running scene's node tree at the end of frame N as JSON (repeatable)", true,
         addFrameFile("--dump", &Options::dumps)},
        {"--events", "FILE", "write every call the game makes to the outside world to FILE, one JSON object a line",
         false, setPath("--events", &Options::eventsPath)},
        {"--print-store", nullptr, "print the key-value store as one JSON object and exit", false,
         setFlag(&Options::printStore)},
        {"--dump-file", "PATH", "load one scene file, print its node tree and timeline length as JSON, and exit",
         false, setPath("--dump-file", &Options::dumpFilePath)},
        {"--preview-file", "PATH[@F]", "show one scene file alone, its timeline held at frame F (default 0)", false,
         applyPreview},
        {"--verbose", nullptr, "also log debug lines", false, setFlag(&Options::verbose)},
        {"--help", nullptr, "list the options and exit", false, setFlag(&Options::help)},
    };
    return table;
}

// Needs the full name including the dashes; abbreviations do not match. Null means there is no
// such option.
const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : optionTable())
        if (name == spec.name) return &spec;
    return nullptr;
}

// Compares files rather than spellings, so "a.txt" and "./a.txt" count as the same.
// weakly_canonical resolves links in the part that exists and accepts a missing tail, which a
// recording not yet created has. If resolving reports an error, the plain texts are compared.
bool samePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea);
    fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return ea || eb ? a == b : pa == pb;
}

/// Rules between options, once each one is known to be good on its own.
std::string checkTogether(const Options& options) {
    if (!options.scriptPath.empty() && !options.replayPath.empty())
        return "--script and --replay both give the run's input: use one of them";
    if (options.printStore && !options.dumpFilePath.empty())
        return "--print-store and --dump-file each print and exit: use one of them";
    // Opening a recording truncates its file, which would destroy a script or replay of the same
    // name. An empty path means the option was not given and is passed over.
    for (const std::string& input : {options.scriptPath, options.replayPath})
        if (!options.recordPath.empty() && !input.empty() && samePath(options.recordPath, input))
            return "--record would overwrite its own input '" + input + "': record to another file";
    // Without --frames there is no known last frame to compare with. The last frame itself is
    // allowed: with --frames 100, 100:PATH passes and 101:PATH is refused.
    if (options.frames) {
        // Pairs each list with its option name so the message can say which one is at fault; the
        // lists are reached by pointer and not copied.
        for (const auto& [option, list] : {std::pair{"--screenshot", &options.screenshots},
                                           std::pair{"--dump", &options.dumps}})
            for (const FrameFile& file : *list)
                if (file.frame > *options.frames)
                    return std::string(option) + " " + std::to_string(file.frame) + ":" + file.path +
                           " comes after the last frame (--frames " + std::to_string(*options.frames) + ")";
    }
    return {};
}

}  // namespace

// Presets the three addresses, so an option that is not given leaves the build setting in place.
Options::Options()
    : adServer(build_settings::kAdServer),
      termsUrl(build_settings::kTermsUrl),
      moreGamesUrl(build_settings::kMoreGamesUrl) {}

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    // Looks for the exact argument before anything else is parsed, even where it stands in the
    // place of another option's value. "--help=x" does not match and is refused in the loop as a
    // switch given a value.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        result.options.help = true;
        return result;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Cuts at the first '=', so "--script=a=b" has the name "--script" and the value "a=b".
        // With no '=' equals is npos and substr keeps the whole argument. An argument without
        // leading dashes stays whole for the error message.
        const std::string name = arg.rfind("--", 0) == 0 ? arg.substr(0, equals) : arg;
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            result.error = arg.rfind("-", 0) == 0 ? "unknown option '" + name + "' (see --help)"
                                                  : "unexpected argument '" + arg + "' (options start with --; see --help)";
            return result;
        }
        // insert answers false in second when the name is already there. Repeatable options skip
        // the set, and their values add up in a list.
        if (!spec->repeatable && !seen.insert(spec->name).second) {
            result.error = std::string(spec->name) + " is given twice";
            return result;
        }
        std::string value;
        if (spec->value) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Takes the next argument as it stands, even one that starts with dashes, and
                // moves i past it so the loop does not read it as an option.
                value = args[++i];
            } else {
                result.error = std::string(spec->name) + " expects " + spec->value + " after it";
                return result;
            }
        } else if (equals != std::string::npos) {
            result.error = std::string(spec->name) + " takes no value, got '" + arg + "'";
            return result;
        }
        // Apply answers an empty string on success, which is what ok tests.
        result.error = spec->apply(result.options, value);
        if (!result.ok()) return result;
    }
    result.error = checkTogether(result.options);
    return result;
}

OptionsResult parseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

std::string optionsHelp() {
    std::string text =
        "Usage: mewlchime [OPTION]...\n"
        "Mewlchime: a kitty climbs the sky from bell to bell.\n\n"
        "Options (a value may also follow as --option=VALUE):\n";
    for (const OptionSpec& spec : optionTable()) {
        std::string line = std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
        // Pads to column 28, with at least two spaces after the name: "  --mute" has 8 characters
        // and gets 20 spaces.
        line.resize(std::max<std::size_t>(line.size() + 2, kHelpIndent), ' ');
        // Word-wrapped under its own column.
        std::string_view meaning = spec.meaning;
        while (!meaning.empty()) {
            std::size_t room = kHelpWidth - line.size();
            // Breaks at the last space that still fits. With 72 characters of room a space at
            // index 72 qualifies too, since the 72 characters before it fill the line exactly.
            std::size_t cut = meaning.size() <= room ? meaning.size() : meaning.rfind(' ', room);
            // With no usable space the text is cut in mid-word, so every pass removes something
            // and the loop ends.
            if (cut == std::string_view::npos || cut == 0) cut = std::min(room, meaning.size());
            text += line + std::string(meaning.substr(0, cut)) + "\n";
            meaning.remove_prefix(cut);
            while (!meaning.empty() && meaning.front() == ' ') meaning.remove_prefix(1);
            // Later lines of the same meaning carry blanks in place of the option name.
            line = std::string(kHelpIndent, ' ');
        }
    }
    text +=
        "\nScript events (FRAME EVENT ARGS..., frames from 1; blank and '#' lines skipped):\n"
        "  down X Y, move X Y, up X Y, tap X Y   one finger, in design units (origin bottom left)\n"
        "  tap-node TAG                          tap the centre of the first visible node with TAG\n"
        "  key NAME                              escape, space, enter, left, right, up, down, p, m, f11\n"
        "  background, foreground, home, quit\n"
        "\nExit codes: 0 done; 2 bad command line or script; 3 a script step could not be carried out.\n";
    return text;
}

}  // namespace engine
