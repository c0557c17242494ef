#include "engine/base/ref.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/ref_vector.hpp"

using namespace engine;

namespace {

/// Counts the live objects of its kind; init() answers what it is told.
class Counted : public Object {
public:
    Counted() { ++live; }
    ~Counted() override {
        --live;
        if (onDestroy) onDestroy();
    }
    bool init(bool ok) { return ok; }
    std::function<void()> onDestroy;
    static inline int live = 0;
};
class Derived : public Counted {};

class PoolTest : public testing::Test {
protected:
    void SetUp() override { AutoreleasePool::current().drain(); Counted::live = 0; }
    void TearDown() override { AutoreleasePool::current().drain(); }
};

}  // namespace

// Upcasts convert; a downcast has to be spelled out.
static_assert(std::is_convertible_v<Ref<Derived>, Ref<Counted>>);
static_assert(!std::is_convertible_v<Ref<Counted>, Ref<Derived>>);
static_assert(!std::is_constructible_v<Ref<Derived>, const Ref<Counted>&>);

TEST_F(PoolTest, AFactoryObjectLivesToTheDrainUnlessSomeoneKeepsIt) {
    Ref<Counted> kept = makeObject<Counted>(true);
    WeakRef<Counted> dropped = makeObject<Counted>(true);
    EXPECT_EQ(Counted::live, 2);
    EXPECT_FALSE(dropped.expired());
    AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::live, 1);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(dropped.get(), nullptr);
    EXPECT_EQ(kept->referenceCount(), 1);
}

TEST_F(PoolTest, AFailedBuildIsFreedAtOnceAndAnswersNull) {
    EXPECT_EQ(makeObject<Counted>(false), nullptr);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(PoolTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    Ref<Counted> first = makeObject<Counted>(true);
    Ref<Counted> late = makeObject<Counted>(true);
    Counted* raw = late.get();
    first->onDestroy = [raw] { raw->retain(); raw->autorelease(); };
    first.reset();
    late.reset();   // now only the pool holds them, once each from their factories
    AutoreleasePool::current().drain();   // `first` goes and hands `late` back to the pool
    EXPECT_EQ(Counted::live, 1);
    AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(PoolTest, RefVectorWalksASnapshotThatKeepsEachElementAliveForItsCall) {
    RefVector<Counted> list;
    for (int i = 0; i < 3; ++i) list.pushBack(makeObject<Counted>(true));
    list.pushBack(nullptr);
    AutoreleasePool::current().drain();
    ASSERT_EQ(list.size(), 3u);

    std::vector<int> livesSeen;
    Counted* last = list.at(2);
    list.forEachSafe([&](Counted* c) {
        livesSeen.push_back(Counted::live);
        list.eraseObject(last);   // the walk still visits it, alive
        list.eraseObject(c);
        list.pushBack(makeObject<Counted>(true));   // not visited by this walk
    });
    EXPECT_EQ(livesSeen.size(), 3u);
    EXPECT_FALSE(list.contains(last));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.eraseObject(last));
}
