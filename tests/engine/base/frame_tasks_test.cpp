#include "engine/base/frame_tasks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(FrameTasks, RunInOrderAndChangesMadeByATaskAreSafe) {
    std::vector<std::string> ran;
    FrameTasks::add("a", [&] {
        ran.push_back("a");
        FrameTasks::remove("c");   // its service has gone: it must not run this frame either
        FrameTasks::add("d", [&] { ran.push_back("d"); });
    });
    FrameTasks::add("b", [&] {
        ran.push_back("b");
        FrameTasks::remove("b");   // removes itself while running
    });
    FrameTasks::add("c", [&] { ran.push_back("c"); });
    FrameTasks::runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    ran.clear();
    FrameTasks::add("a", [&] { ran.push_back("a2"); });   // same name: replaced, keeps its place
    FrameTasks::runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "d"}));
    FrameTasks::remove("a");
    FrameTasks::remove("d");
}
