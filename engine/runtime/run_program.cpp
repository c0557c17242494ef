/*
 * Carries a run from command line to exit code as a chain of steps that share the members of one
 * ProgramRun. A step answers an exit code to end the run there, or nothing to pass control on:
 * parse() first, then readInput(), setUpFiles(), runTool() and prepareRun(), and at last the frame
 * loop. The order matters: the store is opened under the writable path set by setUpFiles(), and
 * the clock and records must be settled before the application is made. However the run ends, the
 * destructor calls finish(), which undoes what was set up.
 */
#include "engine/runtime/run_program.hpp"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/app/application.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/clock.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"
#include "engine/base/ref.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/net/http_client.hpp"
#include "engine/runtime/frame_capture.hpp"
#include "engine/runtime/input_delivery.hpp"
#include "engine/runtime/input_recorder.hpp"
#include "engine/runtime/preview_application.hpp"
#include "engine/runtime/recording_header.hpp"
#include "engine/runtime/run_observer.hpp"
#include "engine/runtime/runtime_paths.hpp"
#include "engine/runtime/scene_file_dump.hpp"
#include "engine/runtime/script.hpp"
#include "engine/runtime/store_snapshot.hpp"
#include "engine/runtime/window_input_watch.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/store/key_value_store.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kFault = 1;
constexpr int kBadCommandLine = 2;
constexpr WindowSize kDefaultWindow{540, 960};
const char* const kTag = "runtime";

/// An exit code when the run stops here, nothing when it goes on.
using Outcome = std::optional<int>;

// Logs the message and answers 2, so a step can return the result as it is. Steps also use it for
// failures in the files and folders the options name.
Outcome badCommandLine(const std::string& message) {
    log::error("cli", message);
    return kBadCommandLine;
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

/// The whole run, one step a method, in the order the steps must happen.
class ProgramRun {
public:
    // The hooks are held by reference and must outlive this object. InputDelivery is given the
    // home hook here, before the options are known.
    explicit ProgramRun(const RuntimeHooks& hooks) : m_hooks(hooks), m_input(hooks.home) {}
    // Cleanup hangs on the destructor so that early returns and exceptions pass through it too.
    ~ProgramRun() { finish(); }

    /// Reads the command line; answers an exit code when the program ends here (--help, errors).
    Outcome parse(int argc, char** argv);
    /// Everything after parse(); answers the exit code.
    int run() {
        // The array fixes the order of the steps. The first one to answer a code ends the run, and
        // those after it are not called.
        for (Outcome (ProgramRun::*step)() : {&ProgramRun::readInput, &ProgramRun::setUpFiles,
                                              &ProgramRun::runTool, &ProgramRun::prepareRun})
            if (Outcome outcome = (this->*step)()) return *outcome;
        return runFrameLoop();
    }

private:
    Outcome readInput();
    Outcome setUpFiles();
    Outcome runTool();
    Outcome prepareRun();
    int runFrameLoop();

    void takeReplayHeader(const RecordingHeader& header);
    Outcome restoreReplayStore();
    Outcome checkCaptureFolders() const;
    Outcome openRecording();
    void finish();

    const RuntimeHooks& m_hooks;
    Options m_options;
    std::vector<ScriptEvent> m_events;
    // Filled from a recording's header and used by restoreReplayStore(), once the files are set
    // up.
    std::optional<nlohmann::json> m_replayStore;
    // Taken in prepareRun() when recording, before the application exists, and written to the
    // header later by openRecording().
    nlohmann::json m_storeAtStart;
    // Stays empty unless this run made the folder itself; finish() deletes whatever it names.
    std::string m_temporaryDataDir;
    InputRecorder m_recorder;
    InputDelivery m_input;
    bool m_filesSetUp = false;
    bool m_ranFrameLoop = false;
    bool m_finished = false;
};

Outcome ProgramRun::parse(int argc, char** argv) {
    OptionsResult parsed = parseOptions(argc, argv);
    // Help is tested before the parse error, so when both are set the help is printed and the
    // answer is 0.
    if (parsed.options.help) {
        std::cout << optionsHelp();
        return kDone;
    }
    if (!parsed.ok()) return badCommandLine(parsed.error);
    m_options = std::move(parsed.options);
    if (m_options.verbose) log::setMinimumLevel(log::Level::Debug);
    // runFrameLoop() calls the autoplay hook without testing it and relies on this refusal.
    if (m_options.autoplay && !m_hooks.autoplay) return badCommandLine("--autoplay is not available in this program");
    return std::nullopt;
}

Outcome ProgramRun::readInput() {
    // A replay path wins over a script path. Both go through the same script parser, which skips
    // the header's '#' lines.
    const std::string& path = !m_options.replayPath.empty() ? m_options.replayPath : m_options.scriptPath;
    if (path.empty()) return std::nullopt;
    ScriptResult script = loadScript(path);
    if (!script.ok()) return badCommandLine(script.error);
    m_events = std::move(script.events);
    if (m_options.replayPath.empty()) return std::nullopt;

    // The file is read a second time because loadScript() hands back events and not the text the
    // header is parsed from. A plain script has returned above, so its '#' lines stay comments.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    RecordingHeaderResult header = parseRecordingHeader(text.str(), path);
    if (!header.ok()) return badCommandLine(header.error);
    takeReplayHeader(header.header);
    return std::nullopt;
}

/// The recording's options apply where the command line gives none.
void ProgramRun::takeReplayHeader(const RecordingHeader& header) {
    auto overridden = [](const char* what) {
        log::info("replay", formatText("%s from the command line, not the recording's", what));
    };
    if (header.clockSeconds) {
        if (m_options.clockSeconds) overridden("--clock");
        else m_options.clockSeconds = header.clockSeconds;
    }
    if (!header.languageCode.empty()) {
        if (!m_options.languageCode.empty()) overridden("--language");
        else m_options.languageCode = header.languageCode;
    }
    if (header.window) {
        if (m_options.window) overridden("--window");
        else m_options.window = header.window;
    }
    // The store has no option that could override it, so it is taken as it is, even when absent.
    m_replayStore = header.store;
}

Outcome ProgramRun::setUpFiles() {
    const std::string resources = m_options.resourcesDir.empty() ? builtInResourceDir() : m_options.resourcesDir;
    if (!isDirectory(resources))
        return badCommandLine(m_options.resourcesDir.empty()
                                  ? "cannot find the game's resources (looked in '" + resources + "'): use --resources DIR"
                                  : "--resources: '" + resources + "' is not a folder");
    // Made absolute so that a later change of the working folder cannot alter what a relative path
    // means.
    FileUtils::instance().setResourceRoot(fs::absolute(resources).lexically_normal().string());

    std::string dataDir = m_options.dataDir;
    // Applies to a replay without --data-dir. A folder the user names is used as given, and is not
    // deleted afterwards.
    if (dataDir.empty() && !m_options.replayPath.empty()) {
        // A replay starts from the recording's store, never from (or into) the player's own.
        std::error_code error;
        // mkdtemp() replaces the six X's in place, so pattern holds the real folder name after the
        // call. The error is tested first: when there is no temporary folder to use, mkdtemp() is
        // not reached.
        std::string pattern = (fs::temp_directory_path(error) / "mewlchime-replay-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return badCommandLine("--replay: cannot make a temporary data dir: give --data-dir DIR");
        dataDir = m_temporaryDataDir = pattern;
    }
    if (dataDir.empty()) dataDir = defaultDataDir();
    if (dataDir.empty()) return badCommandLine("no data dir: give --data-dir DIR (neither XDG_DATA_HOME nor HOME is set)");
    std::error_code error;
    fs::create_directories(dataDir, error);
    // The test is whether the folder exists now, not what create_directories() answered; its error
    // only adds detail to the message.
    if (!isDirectory(dataDir))
        return badCommandLine("--data-dir: cannot make the folder '" + dataDir + "'" +
                              (error ? " (" + error.message() + ")" : ""));
    FileUtils::instance().setWritablePath(fs::absolute(dataDir).lexically_normal().string());
    // From here on finish() resets the store. It is set last, so a run that failed earlier in this
    // method leaves the store alone.
    m_filesSetUp = true;
    return std::nullopt;
}

// Handles the options that print something and end without an application or a frame. With both
// given, --print-store wins and the scene file is not read.
Outcome ProgramRun::runTool() {
    if (m_options.printStore) {
        // An indent of -1 puts the whole store on one line. With the replace handler, invalid
        // UTF-8 in a stored string prints as a replacement character, where the library's default
        // would throw.
        std::cout << storeSnapshot(KeyValueStore::instance()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
        return kDone;
    }
    if (!m_options.dumpFilePath.empty()) {
        std::string error;
        std::optional<std::string> text = sceneFileDump(m_options.dumpFilePath, error);
        if (!text) return badCommandLine("--dump-file: " + error);
        std::cout << *text;
        return kDone;
    }
    return std::nullopt;
}

Outcome ProgramRun::prepareRun() {
    // Loaded here just to find errors: a bad file then ends the run before the store, the clock or
    // the application is touched.
    if (m_options.preview && !SceneReader::loadFile(m_options.preview->path))
        return badCommandLine("--preview-file: " + SceneReader::lastError());
    if (Outcome outcome = checkCaptureFolders()) return outcome;
    // Must come before the snapshot on the next line, so that recording a replay stores the
    // restored records, and before the application is made, so that it starts from them.
    if (Outcome outcome = restoreReplayStore()) return outcome;
    if (!m_options.recordPath.empty()) m_storeAtStart = storeSnapshot(KeyValueStore::instance());

    // Fixed before configure and the application hooks run, so that they see the same time as the
    // replay will. When recording without --clock the time is cut to whole seconds: 1700000000.75
    // becomes 1700000000.
    if (m_options.clockSeconds) Clock::fix(*m_options.clockSeconds);
    else if (!m_options.recordPath.empty()) Clock::fix(std::floor(Clock::nowSeconds()));   // so the replay can match
    if (m_options.mute || m_options.headless) AudioEngine::setSilent(true);
    if (!m_options.eventsPath.empty() && !EventLog::instance().openFile(m_options.eventsPath))
        return badCommandLine("--events: cannot write '" + m_options.eventsPath + "'");

    if (m_hooks.configure) m_hooks.configure(m_options);
    // Preview comes first: with a preview file the game's own appInit is not called, whichever of
    // the two preview branches is taken.
    if (m_options.preview && m_hooks.previewInit) {
        m_hooks.previewInit(*m_options.preview);
    } else if (m_options.preview) {
        new PreviewApplication(*m_options.preview);   // kept by the engine as Application::instance()
    } else if (m_hooks.appInit) {
        m_hooks.appInit();
    }
    if (!Application::instance()) {
        log::error(kTag, "the host made no application object");
        return kFault;
    }
    // Left to the end because the header may need the application's current language.
    return openRecording();
}

// Finds a missing folder before the first frame, so that it ends the run with 2 at once rather
// than with 3 when the capture falls due. A bare name such as "shot.png" has an empty parent,
// meaning the current folder, and passes.
Outcome ProgramRun::checkCaptureFolders() const {
    for (const auto& [option, list] : {std::pair{"--screenshot", &m_options.screenshots},
                                       std::pair{"--dump", &m_options.dumps}}) {
        for (const FrameFile& file : *list) {
            const fs::path folder = fs::path(file.path).parent_path();
            if (!folder.empty() && !isDirectory(folder.string()))
                return badCommandLine(formatText("%s %lld:%s: the folder '%s' does not exist", option, file.frame,
                                                 file.path.c_str(), folder.c_str()));
        }
    }
    return std::nullopt;
}

// Three cases, shown with a recorded store of {"gameCount":3}: a data dir that already holds
// exactly that is kept, an empty one is filled from the recording, and one holding {"gameCount":4}
// is refused, so existing records are not overwritten or mixed.
Outcome ProgramRun::restoreReplayStore() {
    if (!m_replayStore) return std::nullopt;
    KeyValueStore& store = KeyValueStore::instance();
    const nlohmann::json current = storeSnapshot(store);
    if (current == *m_replayStore) return std::nullopt;
    if (!current.empty())
        return badCommandLine("--replay: the data dir '" + FileUtils::instance().writablePath() +
                              "' already holds other records; replay into an empty --data-dir");
    restoreStore(store, *m_replayStore);
    return std::nullopt;
}

Outcome ProgramRun::openRecording() {
    if (m_options.recordPath.empty()) return std::nullopt;
    RecordingHeader header;
    header.clockSeconds = Clock::nowSeconds();
    // The --language choice is preferred; without one, the language the application reports is
    // written, so the replay does not depend on the settings of its own machine.
    header.languageCode = !m_options.languageCode.empty() ? m_options.languageCode
                                                          : Application::instance()->currentLanguageCode();
    header.window = m_options.window.value_or(kDefaultWindow);
    header.store = m_storeAtStart;
    std::string error = m_recorder.open(m_options.recordPath, header);
    if (!error.empty()) return badCommandLine(error);
    // Attached after a successful open, so input is not handed to a recorder that has no file.
    m_input.setRecorder(&m_recorder);
    return std::nullopt;
}

int ProgramRun::runFrameLoop() {
    RunPlan plan{m_events, m_options.screenshots, m_options.dumps, m_options.frames};
    // The observer, the watch and the autoplay player are locals, linked by borrowed pointers.
    // They must stay alive until app->run() returns.
    RunObserver observer(std::move(plan), m_input, &saveFramePng);
    WindowInputWatch watch(m_input);
    // Window input is watched just when recording. It is added before the autoplay player, so it
    // is called first in each frame.
    if (m_recorder.isOpen()) observer.addFollower(&watch);
    std::unique_ptr<FrameObserver> autoplay;
    if (m_options.autoplay) autoplay = m_hooks.autoplay(m_options, m_input);
    observer.addFollower(autoplay.get());

    RunSettings settings;
    settings.headless = m_options.headless;
    settings.realtime = m_options.realtime;
    settings.renderAll = m_options.renderAll;
    // Without a chosen window the sizes in RunSettings keep their own defaults.
    if (m_options.window) {
        settings.windowWidth = m_options.window->width;
        settings.windowHeight = m_options.window->height;
    }
    settings.languageCode = m_options.languageCode;
    settings.observer = &observer;
    settings.beforeBackground = m_hooks.home;

    Application* app = Application::instance();
    // Set before the loop starts, so that finish() shuts the HTTP client down even when run()
    // throws.
    m_ranFrameLoop = true;
    const int code = app->run(settings);
    observer.reportUnreached(app->frame());
    // A failed script step or capture outranks the application's own code: 3 is answered even if
    // the loop ended with 0.
    return observer.exitCode() != 0 ? observer.exitCode() : code;
}

// The m_finished flag makes a second call do nothing. The recording and the event log are closed
// first, and the store is reset before the temporary folder it may use is deleted.
void ProgramRun::finish() {
    if (m_finished) return;
    m_finished = true;
    m_recorder.close();
    EventLog::instance().close();
    AutoreleasePool::current().drain();   // what a tool run made outside the frame loop
    if (m_ranFrameLoop) HttpClient::instance().shutdown();
    if (m_filesSetUp) KeyValueStore::resetInstance();
    if (!m_temporaryDataDir.empty()) {
        std::error_code error;
        fs::remove_all(m_temporaryDataDir, error);
    }
}

}  // namespace

// The ProgramRun lives inside the try block, so its cleanup is done before a handler logs the
// failure. Both handlers lead to the fault code 1.
int runProgram(int argc, char** argv, const RuntimeHooks& hooks) {
    try {
        ProgramRun program(hooks);
        if (Outcome outcome = program.parse(argc, argv)) return *outcome;
        return program.run();
    } catch (const std::exception& e) {
        log::error(kTag, std::string("unexpected failure: ") + e.what());
    } catch (...) {
        log::error(kTag, "unexpected failure");
    }
    return kFault;
}

}  // namespace engine
