// The resource initialiser's per-frame action queue and keyed actions, its single
// instance, and the analytics facade's local event file.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "startup/ardenfall_analytics.h"
#include "startup/resources_init.h"

namespace ardenfall {
namespace {

// Steps an engine world frame by frame and counts how often the initialiser's queued callbacks
// run. An action's return value decides its life: false keeps it for the next frame, true finishes
// it and leaves a slot to be cleared away. setAction replaces whatever is pending, while a keyed
// action is handed its strings and then dropped. Each queue case gets its own world and
// initialiser through the fixture. The analytics case needs no world; it writes events to a
// temporary file and reads them back.
class ActionQueue : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        // The world becomes current after the reset, so the reset cannot undo it, and before
        // InitResourceGo, which creates its object in the current world.
        world.makeCurrent();
        ResourcesInit::InitResourceGo();
        ASSERT_NE(ResourcesInit::ins, nullptr);
        init = ResourcesInit::ins;
        ResourcesInit::DataInited = true;  // no music or cache in these cases
    }
    // Runs while `world` still exists, since members are destroyed only after TearDown.
    void TearDown() override { engine::ResetAll(); }
    void frame() { world.step(1.0f / 60.0f); }
    engine::World world;
    ResourcesInit* init = nullptr;
};

TEST_F(ActionQueue, UnfinishedActionsRunEveryFrameAndFinishedOnesOnce) {
    int slow = 0, fast = 0;
    // Returns false in frames one and two and true in frame three. The other three of the six
    // frames would show a finished action being run again.
    init->addAction([&] { return ++slow >= 3; });
    init->addAction([&] { ++fast; return true; });
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(slow, 3);
    EXPECT_EQ(fast, 1);
    EXPECT_TRUE(init->actions.empty());
}

TEST_F(ActionQueue, OneEmptySlotIsRemovedPerFrame) {
    int a = 0, b = 0;
    init->addAction([&] { ++a; return true; });
    init->addAction([&] { ++b; return true; });
    frame();
    // The queue shrinks from 2 to 1 in the first frame and to 0 in the second. Both counters end
    // at 1, so a finished action whose slot is still waiting is not called again.
    EXPECT_EQ(init->actions.size(), 1u);
    frame();
    EXPECT_TRUE(init->actions.empty());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(ActionQueue, SetActionDropsEveryPendingOne) {
    int old = 0, fresh = 0;
    init->addAction([&] { ++old; return false; });
    // Replaces the first action before any frame has run, so `old` stays 0. The new one returns
    // false, so it runs in both frames and remains as the single entry.
    init->setAction([&] { ++fresh; return false; });
    frame();
    frame();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 2);
    ASSERT_EQ(init->actions.size(), 1u);
}

TEST_F(ActionQueue, AnActionAddedDuringThePassRunsInIt) {
    int added = 0;
    init->addAction([&] {
        // This grows the list while it is being walked. One frame has to run the new action as
        // well, so the pass cannot rely on a length taken before it began.
        init->addAction([&] { ++added; return true; });
        return true;
    });
    frame();
    EXPECT_EQ(added, 1);
}

TEST_F(ActionQueue, KeyedActionsRunOnceWithTheirKeys) {
    std::vector<std::string> got;
    init->actionKeys.push_back({[&](const std::vector<std::string>& keys) { got = keys; }, {"a", "b"}});
    frame();
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    // A second call would leave `got` unchanged, so it is the empty list that shows the entry was
    // used up.
    EXPECT_TRUE(init->actionKeys.empty());
}

TEST_F(ActionQueue, ASecondCreationMakesNothing) {
    ResourcesInit::InitResourceGo();
    int count = 0;
    // Counting objects by name shows a second one even if `ins` still points at the first.
    for (auto* o : world.objects()) count += o->name() == "ResourcesInit";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ResourcesInit::ins, init);
}

TEST(Analytics, EventsAreJsonLinesInALocalFileOrNothingWhenOff) {
    const auto file = std::filesystem::temp_directory_path() / "ardenfall-analytics-test.jsonl";
    // A file left by an earlier run would add its lines to the two expected below.
    std::filesystem::remove(file);
    ArdenfallAnalytics::Reset();
    ArdenfallAnalytics::Configure(file.string(), true);
    ArdenfallAnalytics::Init();
    ArdenfallAnalytics::ReportEvent(ArdenfallAnalytics::Event::GameStart);
    ArdenfallAnalytics::ReportEventWithDetail(ArdenfallAnalytics::Event::SkipIntro, "at 3 s");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's events are theirs alone";
    // The same path is kept with reporting switched off, so the GameWin event must leave the file
    // at two lines.
    ArdenfallAnalytics::Configure(file.string(), false);
    ArdenfallAnalytics::ReportEvent(ArdenfallAnalytics::Event::GameWin);
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "GameStart");
    EXPECT_EQ(lines[1]["event"], "SkipIntro");
    EXPECT_EQ(lines[1]["data"], (nlohmann::json{{"detail", "at 3 s"}}));
    EXPECT_STREQ(ArdenfallAnalytics::Name(ArdenfallAnalytics::Event::TransactionPending), "TransactionPending");
    // A path that cannot be written drops the events and the game goes on.
    ArdenfallAnalytics::Configure("/nonexistent-dir/x/analytics.jsonl", true);
    // Reported twice, so that a call made after an earlier failed write is covered too.
    ArdenfallAnalytics::ReportEvent(ArdenfallAnalytics::Event::GameLose);
    ArdenfallAnalytics::ReportEvent(ArdenfallAnalytics::Event::GameLose);
    EXPECT_FALSE(GameLoopTests::IsTesting());
    ArdenfallAnalytics::Reset();
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ardenfall
