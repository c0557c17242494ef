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
};
