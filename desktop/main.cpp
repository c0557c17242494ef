// The desktop host program: the engine's runtime does the command line and the frame
// loop; the game's hooks make the application and the desktop host.
#include "desktop/game_hooks.hpp"

int main(int argc, char** argv) { return engine::runProgram(argc, argv, makeGameHooks()); }
