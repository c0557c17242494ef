// The game's application object: display settings, the first scene, and what happens
// when the app goes to the background and comes back.
#pragma once

#include "engine/app/application.hpp"

class GameApplication : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The window "Mewlchime" (540 x 960 unless the command line says otherwise), the
    /// design resolution 1080 x 1920 with the fixed-width policy, 60 frames a second.
    static void setUpView();
};
