// What the desktop program plugs into the engine's runtime: the game's entry, its
// "home" notification, and the desktop host made from the command line.
#pragma once

#include "engine/runtime/run_program.hpp"

/// The hooks for runProgram(); the desktop host they make lives until the process ends.
engine::RuntimeHooks makeGameHooks();
