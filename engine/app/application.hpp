// The application base: the game derives from it and the frame loop calls it at launch
// and when the app goes to the background or comes back. run() is the frame loop: a
// fixed step of 1/60 s (catching up a few steps at most when late), drawing once per
// shown frame, or as fast as it goes when headless (see frame_loop.hpp for one frame's
// steps). The application object is not owned by the engine's loop: whoever makes it
// keeps it (the game never deletes it).
#pragma once

#include <functional>
#include <string>

#include "engine/app/run_settings.hpp"

namespace engine {

enum class LanguageType {
    English, Chinese, French, Italian, German, Spanish, Dutch, Russian, Korean, Japanese,
    Hungarian, Portuguese, Arabic, Norwegian, Polish, Turkish, Ukrainian, Romanian, Bulgarian, Other
};

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The language of a two-letter code ("ja" -> Japanese, "zh" -> Chinese, unknown -> Other).
LanguageType languageFromCode(const std::string& code);

class Application {
public:
    Application();
    virtual ~Application();
    /// The one application object (null before one is made).
    static Application* instance();

    /// Before the window is made: the game sets its GL attributes here.
    virtual void initGLContextAttrs() {}
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs glContextAttrs();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// The device language: the settings' code, else LC_ALL, LC_MESSAGES, LANG.
    LanguageType currentLanguage() const;
    /// Its two-letter code ("en", "ja", ...).
    std::string currentLanguageCode() const;

    /// The frame loop. Answers the process exit code: quit()'s, or 1 when SDL cannot
    /// start, the launch answers false or a frame throws (each logged).
    int run(const RunSettings& settings);
    /// Ends the loop after the current frame with exitCode.
    void quit(int exitCode = 0);
    /// Draws the frame in progress (or the next one) even in a headless run.
    void requestDrawing() { m_drawRequested = true; }
    const RunSettings& settings() const { return m_settings; }
    /// Frames run so far (the frame in progress during a frame; 0 during launch).
    long long frame() const { return m_frame; }

private:
    friend class FrameLoop;
    RunSettings m_settings;
    long long m_frame = 0;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_drawRequested = false;
};

}  // namespace engine
