// The game's built-in player for --autoplay: each frame it looks at the running scene and
// hands touches to the runtime's input delivery, as a player's finger would. It agrees to
// the terms, starts runs from the start menu and the prop selection, steers the kitty
// toward the best bell within reach and, after each game over, plays again.
// It only reads the scene tree; everything it does goes through the InputDelivery, so a
// --record of an autoplayed run replays the same game.
#pragma once

#include <memory>

#include "engine/app/run_settings.hpp"
#include "engine/runtime/input_delivery.hpp"
#include "engine/runtime/options.hpp"

/// A new player that delivers through input (which must outlive it).
std::unique_ptr<engine::FrameObserver> makeAutoplay(const engine::Options& options, engine::InputDelivery& input);
