// The game's sound player: one background track and seven effects through the engine's
// audio engine. Every play looks at the hub's sound switch first and does nothing when
// it is off. Owned by the hub for the life of the process.
#pragma once

class Music_Game {
public:
    /// Preloads every sound and sets the effects volume to 0.1 (the switch is not read).
    Music_Game();

    void playBackgroundSound();
    void playButtonSound();
    void playGoldSound();
    void playColorSound();
    void playBirdSound();
    void playBlackSound();
    void playEndGameSound();
    /// The fall whoosh at the end of a run.
    void playDownSound();
    /// Pauses the music so that a later resume continues it; ignores the switch.
    void stopMusic();
};
