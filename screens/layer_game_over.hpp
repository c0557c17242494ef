// The screen after a run: counts the run's height and score up from 0 in one second,
// shows the best of all runs, sends the run to the leaderboard when it is usable, may
// show a full-screen ad (at most one in five minutes of the day), and offers play again
// and exit. The run's values come from the records (set at game over, before this is built).
#pragma once

#include <string>

#include "engine/base/ref_vector.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"

class Layer_GameOver : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    /// Null when the base layer's set-up fails.
    static engine::Ref<Layer_GameOver> create();
    bool init() override;

    /// One tally step (every frame until done; dt is not used). The step whose shown
    /// value passes its target draws the exact values and sends them to the leaderboard.
    void setGameScore(float dt);
    /// Draws the two best values once.
    void setBestScore(long long bestHeight, long long bestScore);
    /// The end of one turn of the rays: starts the next, so they turn for ever.
    void addRotationEvent(engine::Node* node);
    /// The interstitial pacing step, once per screen.
    void showAds();
    void playOnce(engine::Node* sender);
    void exitGame(engine::Node* sender);
    void setLanguageText();

    engine::Node* rootNode = nullptr;
    std::int32_t tallyFrames = 0;
    bool tallyDone = false;
    engine::RefVector<engine::Sprite> tallyDigits;

private:
    /// Draws text right to left as digit sprites of framePattern ("%c" is the character)
    /// under the sprite with targetTag, the first one halfWidthGap of the target's width to
    /// its left (else one digit width). Keeps the sprites in keep when given.
    void drawDigits(int targetTag, const std::string& text, const char* framePattern, bool halfWidthGap,
                    engine::RefVector<engine::Sprite>* keep);
    void clearTallyDigits();
    void drawRun(long long height, long long score);
};
