// Objects made by create() wait in the autorelease pool until the frame ends; a test
// has no frame loop, so the pool is drained after every test (and nothing made by one
// test lives on into the next, or past the leak check at exit).
#include <gtest/gtest.h>

#include "engine/base/ref.hpp"

namespace {
class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};

const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();
}  // namespace
