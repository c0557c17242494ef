// A host activity for tests: remembers every call and answers getGooglePlay as told.
#pragma once

#include <string>
#include <vector>

#include "host/host_activity.hpp"

class RecordingHost : public HostActivity {
public:
    RecordingHost() { setHostActivity(this); }
    ~RecordingHost() override { setHostActivity(nullptr); }

    bool call(const HostCall& call, bool* boolResult) override {
        calls.push_back(call);
        if (call.method == "getGooglePlay" && boolResult) *boolResult = leaderboardUsable;
        return true;
    }
    /// How many calls of this method were made.
    int count(const std::string& method) const {
        int n = 0;
        for (const HostCall& c : calls) n += c.method == method;
        return n;
    }

    std::vector<HostCall> calls;
    bool leaderboardUsable = true;
};
