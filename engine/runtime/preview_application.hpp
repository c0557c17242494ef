// --preview-file: an application that shows one scene file alone, on the game's view
// (540 x 960 window, design width 1080, fixed width), its timeline held at one frame.
// For checking content through the engine without running the game.
#pragma once

#include "engine/app/application.hpp"
#include "engine/runtime/options.hpp"

namespace engine {

class PreviewApplication : public Application {
public:
    explicit PreviewApplication(PreviewFile file) : m_file(std::move(file)) {}

    /// Sets up the view and runs a scene holding the file's tree: at the origin when it
    /// spreads up and right from there (a screen), else in the middle of the screen (a
    /// figure drawn around its origin). A file that does not load logs why and leaves
    /// the scene empty.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    PreviewFile m_file;
};

}  // namespace engine
