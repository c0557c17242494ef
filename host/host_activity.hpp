// The host activity as the game sees it: the program that loads the game and shows
// ads, runs the leaderboard and opens web pages. The host installs one; until then
// (and for any method the host does not have) every call finds nothing.
#pragma once

#include <string>
#include <variant>
#include <vector>

/// A call into the host: the class ("A" the game's activity class, "B" the activity
/// base class), the method's name and signature, whether it is called on the base
/// class's instance, and the arguments.
struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    bool onInstance = false;
    std::vector<std::variant<int, std::string>> args;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    /// Looks the method up and calls it. Answers false when the class or method is not
    /// found (then nothing happened). A "()Z" method writes its answer to boolResult.
    virtual bool call(const HostCall& call, bool* boolResult) = 0;
};

/// The installed host (null: none). The host owns it and keeps it alive while installed.
HostActivity* hostActivity();
void setHostActivity(HostActivity* host);
