// The in-place callable of timed calls: what it captures is copied, moved and destroyed exactly
// as often as a std::function would do it, small captures stay inside, and empty sources make
// empty actions.
#include "engine/core/inline_action.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

using engine::InlineAction;

TEST(InlineActionTest, CapturesLiveAsLongAsTheActionsThatHoldThem) {
    struct Case {
        const char* what;
        bool large;  // a capture past the in-place room goes to the heap
    };
    for (const Case c : {Case{"in place", false}, Case{"on the heap", true}}) {
        SCOPED_TRACE(c.what);
        auto token = std::make_shared<int>(0);
        std::array<char, InlineAction::kCapacity> padding{};
        InlineAction a = c.large ? InlineAction([token, padding] { *token += 1 + padding[0]; })
                                 : InlineAction([token] { *token += 1; });
        EXPECT_EQ(a.isInline(), !c.large);
        EXPECT_EQ(token.use_count(), 2);

        InlineAction copy = a;
        EXPECT_EQ(token.use_count(), 3);
        InlineAction moved = std::move(a);
        EXPECT_FALSE(a) << "a moved-from action is empty";
        EXPECT_EQ(token.use_count(), 3);
        copy();
        moved();
        EXPECT_EQ(*token, 2);

        copy = moved;  // assigning over a held callable lets it go
        EXPECT_EQ(token.use_count(), 3);
        moved = nullptr;
        EXPECT_EQ(token.use_count(), 2);
        copy();
        EXPECT_EQ(*token, 3);
    }
}

TEST(InlineActionTest, EmptySourcesMakeEmptyActions) {
    std::function<void()> none;
    void (*nothing)() = nullptr;
    EXPECT_FALSE(InlineAction());
    EXPECT_FALSE(InlineAction(nullptr));
    EXPECT_FALSE(InlineAction(none));
    EXPECT_FALSE(InlineAction(nothing));
    int calls = 0;
    std::function<void()> some = [&] { ++calls; };
    InlineAction wrapped(some);
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
