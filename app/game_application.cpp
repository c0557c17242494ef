/*
 * Chooses the GL surface format, prepares the view and runs the loading scene, then stops and
 * restarts the frame loop and the music together as the app leaves and returns. The surface format
 * has to be set before the view is created, as the GL context is made from it.
 */
#include "app/game_application.hpp"

#include "app/scene_loading.hpp"
#include "engine/app/view.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::Application::setGLContextAttrs(attrs);
}

void GameApplication::setUpView() {
    engine::Director& director = engine::Director::instance();
    // A view that is already set is kept and merely gets the settings below.
    if (!director.view())
        director.setView(engine::View::createWithRect("Mewlchime", engine::Rect(0, 0, 540, 960), 1.0f));
    // Fixed width keeps 1080 units across and lets the height follow the window: 540 x 1170 gives
    // 1080 x 2340.
    director.view()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
}

bool GameApplication::applicationDidFinishLaunching() {
    // Must come first, since the loading scene places its picture by the visible size.
    setUpView();
    engine::Director::instance().runWithScene(Scene_Loading::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::log::info("main", "entered the background: frame loop stopped, music paused");
    engine::AudioEngine::instance().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::log::info("main", "back in the foreground: frame loop started, music resumed");
    engine::AudioEngine::instance().resumeBackgroundMusic();
}
