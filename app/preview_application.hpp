// An application that shows one scene file as the game's screens place it, instead of
// running the game (--preview-file PATH@FRAME).
#pragma once

#include <string>

#include "app/game_application.hpp"

class PreviewApplication : public GameApplication {
public:
    PreviewApplication(std::string path, int frame) : m_path(std::move(path)), m_frame(frame) {}
    bool applicationDidFinishLaunching() override;

private:
    std::string m_path;
    int m_frame;
};
