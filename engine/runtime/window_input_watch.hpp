// For --record: sees the window's mouse, key and window events as the frame loop
// handles them and writes them to the recording through InputDelivery, each with the
// frame it was handled in. It only watches: the frame loop still handles every event.
#pragma once

#include "engine/app/run_settings.hpp"

union SDL_Event;

namespace engine {

class InputDelivery;

class WindowInputWatch : public FrameObserver {
public:
    /// input is borrowed and must outlive the watch.
    explicit WindowInputWatch(InputDelivery& input);
    ~WindowInputWatch() override;
    WindowInputWatch(const WindowInputWatch&) = delete;
    WindowInputWatch& operator=(const WindowInputWatch&) = delete;

    /// Starts watching (done by the first frameBegan; harmless twice).
    void start();
    void stop();

    void frameBegan(long long frame) override;

private:
    static int onEvent(void* self, SDL_Event* event);
    void note(const SDL_Event& event);
    long long handlingFrame() const;

    InputDelivery& m_input;
    bool m_watching = false;
    long long m_frame = 0;
    bool m_polled = false;
    bool m_buttonDown = false;
    bool m_minimized = false;
    bool m_quit = false;
};

}  // namespace engine
