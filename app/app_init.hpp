// The library's entry point: the host calls it once when it loads the game.
#pragma once

/// Logs a line under "main" and creates the application object (the engine keeps it).
extern "C" void mewlchime_app_init(void* env, void* caller);
