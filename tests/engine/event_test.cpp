// Multicast events: order, removal and addition while raising, owner removal, copies.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"

namespace {

// Subscribes lambdas that append to a vector or bump a counter, raises the event and compares what
// ran. The difficult cases change the handler list from inside a handler: a removal counts at
// once, while an addition waits for the next raise. Handlers can be dropped by id, by owner
// pointer or all together, and a copy takes none of them along.
TEST(Event, RaisesInSubscriptionOrder) {
    engine::Event<int> e;
    std::vector<int> seen;
    e += [&](int v) { seen.push_back(v); };
    e += [&](int v) { seen.push_back(v * 10); };
    e(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    EXPECT_EQ(e.size(), 2u);
}

TEST(Event, RemovalDuringRaiseIsSafeAndTakesEffectAtOnce) {
    engine::Event<> e;
    std::vector<int> seen;
    engine::Event<>::Id second = 0;
    engine::Event<>::Id self = 0;
    // The lambda captures self and second by reference, as both ids are assigned only after it has
    // been added.
    self = e.add([&] {
        seen.push_back(1);
        e.remove(self);
        e.remove(second);
    });
    second = e.add([&] { seen.push_back(2); });
    e.add([&] { seen.push_back(3); });
    e();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    e();
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, HandlersAddedDuringRaiseRunFromTheNextRaise) {
    engine::Event<> e;
    int added = 0;
    e += [&] { e += [&] { ++added; }; };
    e();
    EXPECT_EQ(added, 0);
    // This raise runs the handler added by the first one and adds another, which waits in turn, so
    // the count is 1 and not 2.
    e();
    EXPECT_EQ(added, 1);
}

TEST(Event, NestedRaiseAndClearInsideAHandler) {
    engine::Event<int> e;
    std::vector<int> seen;
    e += [&](int depth) {
        seen.push_back(depth);
        // The nested raise logs 1 and clears the list. The second handler is then gone for the
        // inner and the outer raise alike, so neither 101 nor 100 appears.
        if (depth == 0) e(1);
        if (depth == 1) e.clear();
    };
    e += [&](int depth) { seen.push_back(100 + depth); };
    e(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_TRUE(e.empty());
}

TEST(Event, OwnerRemovalAndCopiesStartEmpty) {
    engine::Event<> e;
    int a = 0, b = 0;
    // Only the address serves, as a key for removeOwner; the value is not used.
    int ownerTag = 0;
    e.add([&] { ++a; }, &ownerTag);
    e.add([&] { ++a; }, &ownerTag);
    e.add([&] { ++b; });
    engine::Event<> copy(e);
    EXPECT_TRUE(copy.empty());
    e.removeOwner(&ownerTag);
    e();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(e.remove(12345));
}

}  // namespace

namespace {

TEST(Event, MoveHandsTheHandlersOver) {
    engine::Event<> a;
    int n = 0;
    a += [&] { ++n; };
    engine::Event<> b(std::move(a));
    b();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b.size(), 1u);
}

}  // namespace
