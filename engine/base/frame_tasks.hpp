// Work that services outside the scene tree hand to the frame loop: the HTTP client
// delivers its replies from here. Every registered task runs once at the start of each
// frame, on the frame loop's thread, in the order registered.
#pragma once

#include <functional>
#include <string>

namespace engine {

class FrameTasks {
public:
    /// Registers fn under name (a name registered again replaces its task).
    static void add(const std::string& name, std::function<void()> fn);
    static void remove(const std::string& name);
    /// Runs every task once (called by the frame loop).
    static void runAll();
};

}  // namespace engine
