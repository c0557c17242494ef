// The program's whole run, for the desktop host's main(): parse the command line, set
// up files, clock, audio and the events trail, make the application through the
// host's hooks, run the frame loop with the script and the captures, and answer the
// exit code (0 done; 2 bad command line or script, before the first frame; 3 a script
// step, screenshot or dump could not be carried out; 1 a fault).
#pragma once

#include <functional>
#include <memory>

#include "engine/app/run_settings.hpp"
#include "engine/runtime/options.hpp"

namespace engine {

class InputDelivery;

/// What the desktop host plugs in. Only appInit is required.
struct RuntimeHooks {
    /// Makes the game's Application object (the engine keeps it as Application::instance()).
    std::function<void()> appInit;
    /// The host's "home" notification (a script's "home"; the window's minimise, before
    /// the background notification).
    std::function<void()> home;
    /// Called once the options are known and files, clock and audio are set up, before
    /// appInit: the host reads what it needs (addresses, leaderboard, ad slots).
    std::function<void(const Options&)> configure;
    /// For --preview-file: makes an application that shows the file (e.g. placed as the
    /// game's screens place it). Empty: the runtime's PreviewApplication shows it plainly.
    std::function<void(const PreviewFile&)> previewInit;
    /// For --autoplay: a player that follows the runtime's observer in every frame and
    /// hands its input to the InputDelivery (so that --record sees it). Empty: the
    /// option is refused.
    std::function<std::unique_ptr<FrameObserver>(const Options&, InputDelivery&)> autoplay;
};

/// Everything main() does. Never throws.
int runProgram(int argc, char** argv, const RuntimeHooks& hooks);

}  // namespace engine
