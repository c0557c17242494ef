/*
 * Plays a fixed set of sounds through the shared audio engine. The constructor preloads them and
 * sets one effects volume; after that each effect method passes its path to playEffect(), which
 * asks the hub for the sound switch at that moment, so a change of the switch counts from the next
 * play.
 */
#include "core/music_game.hpp"

#include "core/dispatch.hpp"
#include "engine/audio/audio_engine.hpp"

namespace {
const char* const kMusic = "music/backGround.mp3";
const char* const kButton = "music/button.wav";
const char* const kGold = "music/gold.mp3";
const char* const kColor = "music/color.wav";
const char* const kBird = "music/bird.wav";
const char* const kBlack = "music/black.wav";
const char* const kGameOver = "music/gameOver.wav";
const char* const kDown = "music/down.wav";

engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }

bool soundOn() { return Dispatch::createDispatch()->soundOn; }

void playEffect(const char* path) {
    if (soundOn()) audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

Music_Game::Music_Game() {
    audio().preloadBackgroundMusic(kMusic);
    for (const char* effect : {kColor, kGold, kButton, kBird, kGameOver, kBlack, kDown}) audio().preloadEffect(effect);
    audio().setEffectsVolume(0.1f);
}

void Music_Game::playBackgroundSound() {
    // The switch is tested only at the start: turning it off later does not silence a track that
    // is already playing, which is what stopMusic() is for.
    if (soundOn()) audio().playBackgroundMusic(kMusic, true);
}

void Music_Game::playButtonSound() { playEffect(kButton); }
void Music_Game::playGoldSound() { playEffect(kGold); }
void Music_Game::playColorSound() { playEffect(kColor); }
void Music_Game::playBirdSound() { playEffect(kBird); }
void Music_Game::playBlackSound() { playEffect(kBlack); }
void Music_Game::playEndGameSound() { playEffect(kGameOver); }
// The whoosh was made for the fall, and a silent fall feels broken: it plays.
void Music_Game::playDownSound() { playEffect(kDown); }

void Music_Game::stopMusic() { audio().pauseBackgroundMusic(); }
