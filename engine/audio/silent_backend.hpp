// The backend with no device (headless runs, --mute, or a device that would not open):
// it plays nothing but answers like the mixer does, so the game runs the same. A file
// counts as loaded when it can be opened for reading; it is not decoded.
#pragma once

#include <set>
#include <string>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class SilentBackend : public AudioEngine::Backend {
public:
    bool isSilent() const override { return true; }

    bool loadMusic(const std::string& file) override;
    bool playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    bool isMusicOn() const override { return true; }
    void setMusicVolume(float) override {}

    bool loadEffect(const std::string& file) override;
    bool playEffect(const std::string& file, const EffectPlay& play) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    bool check(const std::string& file, const char* what);
    std::set<std::string> m_loaded;
};

}  // namespace engine
